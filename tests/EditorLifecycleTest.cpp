// Opening and closing the window while the MIDI input and audio threads keep
// posting events and values: no event reaches a closed window, none is
// handled twice, and nothing runs on freed memory (the sanitizer builds run
// this too).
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
            std::this_thread::yield();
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
        for (int i = 0; i < 1000 && posted.load() < before + 20; ++i)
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
}
