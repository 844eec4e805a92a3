#pragma once

// Driving the plug-in window as a user does, for the window's tests: clicks
// at a place of the window, key presses that travel up from the focused
// component, and a look at what the simulated synthesizer heard.
#include "support/EditorTestBed.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace karvex::windowdriving
{

inline juce::MouseEvent mouseEventFor (juce::Component& target, juce::Point<float> pos, juce::Point<float> downAt)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, pos, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                             &target, &target, now, downAt, now, 1, false);
}

/** A press on whatever component lies at p (in root's coordinates) and the
    release at releaseAt (p when not given). Returns the component pressed. */
inline juce::Component* clickAt (juce::Component& root, juce::Point<int> p,
                                 std::optional<juce::Point<int>> releaseAt = {})
{
    auto* target = root.getComponentAt (p);

    if (target == nullptr)
        return nullptr;

    juce::Component::SafePointer<juce::Component> safe (target);
    const auto down = target->getLocalPoint (&root, p).toFloat();
    const auto up = target->getLocalPoint (&root, releaseAt.value_or (p)).toFloat();
    target->mouseDown (mouseEventFor (*target, down, down));

    if (safe != nullptr)
        target->mouseUp (mouseEventFor (*target, up, down));

    return safe.getComponent();
}

/** A key press as a window peer delivers it: to the focused component
    first, then to each parent until one uses it. */
inline bool pressKey (juce::Component& focused, const juce::KeyPress& key)
{
    for (auto* c = &focused; c != nullptr; c = c->getParentComponent())
        if (c->keyPressed (key))
            return true;

    return false;
}

/** Sends a marker SysEx after everything the plug-in sent so far and waits
    for the synthesizer to hear it; returns what it heard before the marker. */
inline SimulatedSynth::Heard heardBeforeMarker (EditorTestBed& bed)
{
    static const juce::uint8 marker[] = { 0xF0, 0x7D, 0x55, 0xF7 };
    bed.model().ports->sendSysEx (marker, (int) sizeof (marker));

    auto isMarker = [] (const juce::MemoryBlock& m) { return m == juce::MemoryBlock (marker, sizeof (marker)); };

    for (int tries = 0; tries < 2000; ++tries)
    {
        auto heard = bed.synth.getHeard();

        if (! heard.sysEx.empty() && isMarker (heard.sysEx.back()))
        {
            heard.sysEx.pop_back();
            return heard;
        }

        if (! bed.synth.waitForHeard (heard.sysEx.size() + heard.channelMessages.size() + 1, 5000))
            break;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    ADD_FAILURE() << "the synthesizer never heard the marker";
    return {};
}

inline juce::MemoryBlock bytes (std::initializer_list<int> b)
{
    juce::MemoryBlock m;
    for (int v : b)
    {
        const auto byte = (juce::uint8) v;
        m.append (&byte, 1);
    }
    return m;
}

inline const juce::MemoryBlock currentProgramRequest = bytes ({ 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x10, 0xF7 });

/** A window over the silent simulated synthesizer (nothing answers, so no
    answer changes the program in the middle of a test), opened, with the
    about panel of the first opening closed and nothing heard yet. */
class OpenWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bed.synth.setFaults ({ true });
        bed.openEditor();
        bed.main().closeAboutPanel();
        bed.drain();
        heardBeforeMarker (bed);
        bed.synth.clearHeard();
    }

    MainComp& main()   { return bed.main(); }

    EditorTestBed bed;
};

} // namespace karvex::windowdriving
