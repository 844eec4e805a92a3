// A host that holds one lock (not recursive) around each of its calls into
// the processor and takes the same lock when the processor tells it
// something, on a thread that also runs the plug-in's messages (a window is
// attached). Telling the host from inside its call would freeze such a host:
// here the lock notices and the test fails instead. What the calls changed
// must still reach the host, once, after each call returned.
#include "model/SettingsBlock.h"
#include "plugin/KarvexAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/SynthProcessorTestBed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace karvex;

namespace
{
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

/** The host's lock, and what the processor tells the host taken under it. */
struct HostCallLockHost : public juce::AudioProcessorListener
{
    /** A host call: the lock held around it. */
    void call (const std::function<void()>& c)
    {
        take();
        c();
        give();
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override     { told (false); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { told (false); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override   { told (false); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        told (details.parameterInfoChanged);
    }

    void told (bool manyValues)
    {
        // Only what the host's thread tells counts here: the values a block
        // reports on the audio thread take no lock in a real host.
        if (std::this_thread::get_id() != hostThread)
            return;

        if (! take())
            return;

        if (manyValues)
            ++valuesChanged;

        give();
    }

    bool take()
    {
        if (held)
        {
            ++calledBackInside;
            return false;
        }

        held = true;
        return true;
    }

    void give()   { held = false; }

    const std::thread::id hostThread = std::this_thread::get_id();
    bool held = false;
    std::atomic<int> calledBackInside { 0 }, valuesChanged { 0 };
};
} // namespace

TEST (HostCallLock, NoHostCallIsToldInsideItAndEachChangeOfManyValuesIsToldOnceAfterwards)
{
    getSettingsFolder().deleteRecursively();

    for (const auto variant : { BuildVariant::instrument, BuildVariant::control })
    {
        SCOPED_TRACE (variant == BuildVariant::instrument ? "instrument" : "control");
        auto processor = std::make_unique<KarvexAudioProcessor> (variant);
        HostCallLockHost host;
        processor->addListener (&host);

        juce::MemoryBlock state, programChunk;
        host.call ([&] { processor->getStateInformation (state); });
        host.call ([&] { processor->getCurrentProgramStateInformation (programChunk); });

        struct Case { const char* what; std::function<void()> make; };
        const Case cases[] =
        {
            { "host program",           [&] { processor->setCurrentProgram (9); } },
            { "PROGRAM at index 0",     [&] { processor->setParameter (0, 42.0f / 299.0f); } },
            { "PROGRAM at index 994",   [&] { processor->setParameter (994, 77.0f / 299.0f); } },
            { "state restored",         [&] { processor->setStateInformation (state.getData(), (int) state.getSize()); } },
            { "program chunk restored", [&] { processor->setCurrentProgramStateInformation (programChunk.getData(), (int) programChunk.getSize()); } },
            { "program renamed",        [&] { processor->changeProgramName (4, "Renamed"); } },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.what);
            // What the last case left is told first.
            ASSERT_TRUE (runMessageLoopForTimerTicks (HostValueRefresh::pollIntervalMs, 2));
            host.valuesChanged = 0;

            host.call (c.make);
            EXPECT_EQ (host.valuesChanged.load(), 0);

            EXPECT_TRUE (runMessageLoopUntil ([&] { return host.valuesChanged.load() > 0; }));
            // A second telling would come from the refresh's timer: it has
            // had its turns when a timer of its interval started now has.
            ASSERT_TRUE (runMessageLoopForTimerTicks (HostValueRefresh::pollIntervalMs, 2));
            EXPECT_EQ (host.valuesChanged.load(), 1) << "once for the whole call";
        }

        // Saving tells nothing.
        ASSERT_TRUE (runMessageLoopForTimerTicks (HostValueRefresh::pollIntervalMs, 2));
        host.valuesChanged = 0;
        host.call ([&] { juce::MemoryBlock again; processor->getStateInformation (again); });
        ASSERT_TRUE (runMessageLoopForTimerTicks (HostValueRefresh::pollIntervalMs, 3));
        EXPECT_EQ (host.valuesChanged.load(), 0);

        EXPECT_EQ (host.calledBackInside.load(), 0) << "the processor told the host inside one of its calls";
        processor->removeListener (&host);
    }

    getSettingsFolder().deleteRecursively();
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
