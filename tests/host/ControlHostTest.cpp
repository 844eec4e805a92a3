// The control bundle as a host runs it: its window open while an audio
// thread plays blocks full of host MIDI and the host automates volume, pan
// and program parameters, then the window closed while the blocks go on.
#include "support/DisplayAtoms.h"
#include "support/MessageLoop.h"
#include "HostUnderTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (HostedControl, PlaysAndTakesAutomationWithItsWindowOpenAndClosed)
{
    if (! karvex::prepareDisplayAtoms())
        GTEST_SKIP() << "no display";

    hosttest::Host host (KARVEX_CONTROL_BINARY);
    ASSERT_TRUE (host.found());
    auto plugin = host.instantiate();
    ASSERT_NE (plugin, nullptr);

    // The window opens and takes its place first, as a host attaches a view
    // before it plays; then the blocks start.
    juce::DocumentWindow window ("host", juce::Colours::black, 0);
    window.setUsingNativeTitleBar (false);
    auto* editor = plugin->createEditorIfNeeded();
    ASSERT_NE (editor, nullptr);
    window.setContentNonOwned (editor, true);
    window.setVisible (true);

    std::atomic<bool> quit { false };
    std::atomic<int> blocks { 0 }, hostMidiHeard { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumOutputChannels()), hosttest::blockSize);
        juce::MidiBuffer midi;

        while (! quit)
        {
            buffer.clear();
            midi.clear();
            const int b = blocks.load();
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + b % 12, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, b % 128), 10);
            midi.addEvent (juce::MidiMessage::noteOff (1, 60 + b % 12), hosttest::blockSize - 1);
            plugin->processBlock (buffer, midi);

            // No synthesizer answers here: whatever comes out is the host's own.
            hostMidiHeard += midi.getNumEvents();
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    auto& params = plugin->getParameters();
    const struct { int index; float value; } automated[] =
    {
        { 1, 100.0f / 127.0f },      // volume
        { 14, 0.625f },              // a program parameter
    };

    for (int round = 0; round < 20; ++round)
    {
        for (const auto& a : automated)
            params[a.index]->setValue (round % 2 == 0 ? a.value : 0.25f);

        karvex::runMessageLoopFor (5);
    }

    for (const auto& a : automated)
    {
        params[a.index]->setValue (a.value);
        EXPECT_NEAR (params[a.index]->getValue(), a.value, 1.0f / 127.0f) << a.index;
    }

    const int before = blocks.load();
    EXPECT_TRUE (karvex::runMessageLoopUntil ([&] { return blocks.load() > before + 5; }));

    window.clearContentComponent();
    delete editor;
    EXPECT_EQ (plugin->getActiveEditor(), nullptr);

    const int afterClose = blocks.load();
    EXPECT_TRUE (karvex::runMessageLoopUntil ([&] { return blocks.load() > afterClose + 5; }));

    quit = true;
    audio.join();
    plugin->releaseResources();

    EXPECT_EQ (hostMidiHeard.load(), 0);
    plugin.reset();
    karvex::dispatchPendingMessages();
}
