#pragma once

#include "ui/panels/ControlAction.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class KarvexAudioProcessor;
class GroupClass;

/** The knob of a value that is not a program parameter: the volume (1001)
    and the pan (1002) on the application bar's section. Its range is its own
    0..127. An edit goes to the processor only; it counts no edit of the
    program and restarts no timer. Message thread only. */
class ZySOtherCont : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    ZySOtherCont (KarvexAudioProcessor* owner, GroupClass* section);
    ~ZySOtherCont() override;

    /** Binds it to an id at base position (x, 8), 64 x 52, range 0..127. */
    void setup (int id, int section, int x);

    /** Bounds = base x, 8, 64 and 52 times s, truncated. */
    void setScale (float s);

    /** Clamps to 0..127, keeps it and tells the processor when it differs
        from the model's value. */
    void setOtherValue (int value);

    int getModelValue() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    void paintKnob (juce::Graphics& g);

    KarvexAudioProcessor* processor;
    int parameterId = 0;
    int shownValue = 0;
    int sectionId = 0;
    int changeCode = 0;
    GroupClass* owner;
    int displayType = 0;
    int dragStartValue = 0;
    int baseWidth = 64, baseHeight = 52;
    int baseY = 8, baseX = 0;
    int minimum = 0, maximum = 127;
    int controlKind = 3;
    bool dragging = false, menuArmed = false;
    int mouseDownY = 0, mouseDownX = 0;
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZySOtherCont)
};

} // namespace karvex
