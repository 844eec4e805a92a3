// Test main shared by the test programs: isolates the settings folder and
// brings up JUCE's message manager before any test runs.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/VirtualMidiBackend.h"
#include "support/DisplayAtoms.h"

#include <csignal>
#include <cstdlib>
#include <string>

int main (int argc, char** argv)
{
    // JUCE finds the user's settings folder through HOME (~/.config on Linux).
    // Every test program gets a fresh HOME of its own so that no test reads or
    // writes the real one.
    char homeTemplate[] = "/tmp/karvex-test-home-XXXXXX";
    if (const char* home = ::mkdtemp (homeTemplate))
        ::setenv ("HOME", home, 1);

    // JUCE's message queue wakes its loop by writing a byte into a socket
    // pair, without MSG_NOSIGNAL, after it let go of its lock; its destructor
    // closes the reading end first. A thread that posts just as the queue is
    // torn down at the end of a test program can get SIGPIPE, and the
    // process dies with no test failed. A write to a closed socket is taken
    // here as a failed write, not as a signal.
    std::signal (SIGPIPE, SIG_IGN);

    ::testing::InitGoogleTest (&argc, argv);

    // No test talks to the machine's MIDI devices: port objects see an empty
    // in-memory system unless a test installs devices of its own.
    karvex::setDefaultMidiBackend (std::make_shared<karvex::VirtualMidiBackend>());

    // Windows (popups, hosted editors) open on any display, with or without
    // a window manager.
    karvex::prepareDisplayAtoms();

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    juce::File (homeTemplate).deleteRecursively();
    return result;
}
