// Main of the host-level check: brings up JUCE's message manager, as a host
// has one running before it loads a plug-in, and runs the checks.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#if ! JUCE_WINDOWS
 #include <cstdlib>
#endif

int main (int argc, char** argv)
{
   #if ! JUCE_WINDOWS
    // The plug-ins write their settings folder at start-up. On Linux JUCE puts
    // it under HOME: give the run a fresh HOME so that the real one is never
    // touched. Under Wine the prefix belongs to the run already, and the check
    // is that the folder lands in the user's real roaming application data.
    char homeTemplate[] = "/tmp/karvex-host-check-XXXXXX";
    if (const char* home = ::mkdtemp (homeTemplate))
        ::setenv ("HOME", home, 1);
   #endif

    ::testing::InitGoogleTest (&argc, argv);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

   #if ! JUCE_WINDOWS
    juce::File (homeTemplate).deleteRecursively();
   #endif
    return result;
}
