// Opening and closing the window while the MIDI input and audio threads keep
// posting events and values: every window opens and takes what was posted
// meanwhile, a closed window is no longer woken (its state listener is gone
// and the processor holds no editor), and nothing runs on freed memory (the
// sanitizer builds run this too, which is what would see it).
#include "support/EditorTestBed.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace karvex;

TEST (EditorLifecycle, OpenAndCloseFiftyTimesWhileTwoThreadsPost)
{
    EditorTestBed bed;
    auto& model = bed.model();
    std::atomic<bool> stop { false };
    std::atomic<int> posted { 0 };

    auto poster = [&] (int firstId)
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            const int id = firstId + (i % 20);
            model.postEvent (EventCode::make (EventCode::ParameterChanged, (juce::uint32) id));
            model.queueHostValue (id, i % 100);

            if (i % 50 == 0)
                model.postEvent (EventCode::make (EventCode::BankChanged));

            ++posted;

            // About the rate of a knob turned on the synthesizer: the values
            // go out to it again, and a flood would only fill its cable.
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    };

    std::thread midiInput (poster, 40);
    std::thread audio (poster, 100);

    for (int round = 0; round < 50; ++round)
    {
        const int before = posted.load();
        auto& editor = bed.openEditor();
        ASSERT_EQ (model.getNumStateListeners(), 1);

        // Some events of the posting threads arrive while the window is open.
        while (posted.load() < before + 20)
            std::this_thread::yield();

        bed.drain();
        EXPECT_GT (editor.getWidth(), 0);

        bed.closeEditor();
        EXPECT_EQ (model.getNumStateListeners(), 0) << "a closed window is never woken";
        EXPECT_EQ (bed.processor->getActiveEditor(), nullptr);
    }

    stop = true;
    midiInput.join();
    audio.join();
    bed.drain();

    // What the host's values sent out is written before the model shuts down.
    auto pendingOut = [&]
    {
        auto& ports = *model.ports;
        auto* entry = ports.outputEntries[ports.selectedOutput].get();
        return entry != nullptr && entry->openOutput != nullptr ? entry->openOutput->getNumPending() : 0;
    };

    for (int last = -1; pendingOut() > 0 && pendingOut() != last;)
    {
        last = pendingOut();
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
    }
}

// On Linux a plug-in's messages run on a thread of its own until the host
// attaches the window to its run loop, while the host's thread builds the
// view and reads its size. A size change that arrives on that other thread
// before the window is attached must wait, and be taken when it is.
TEST (EditorLifecycle, ASizeChangeFromAnotherThreadWaitsUntilTheWindowIsAttached)
{
    EditorTestBed bed;
    auto& editor = bed.openEditor();
    auto& main = bed.main();
    const auto opened = editor.getBounds();

    main.setSize (main.getWidth(), main.getHeight() + 40);
    std::thread ([&] { editor.changeListenerCallback (&main); }).join();
    EXPECT_EQ (editor.getBounds(), opened) << "changed off the window's thread before it was attached";

    editor.addToDesktop (0);
    EXPECT_EQ (editor.getHeight(), main.getHeight()) << "the waiting size is taken once attached";
    EXPECT_EQ (editor.getWidth(), main.getWidth());

    // Attached, a change on the window's own thread is taken at once.
    main.setSize (main.getWidth(), main.getHeight() - 20);
    editor.changeListenerCallback (&main);
    EXPECT_EQ (editor.getHeight(), main.getHeight());

    editor.removeFromDesktop();
    bed.closeEditor();
}
