#pragma once

#include "ui/panels/ControlAction.h"

#include "ui/panels/DrawnLook.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class KarvexAudioProcessor;
class GroupClass;
class ParameterTable;

/** The control of one program parameter (0-233) on a section panel. Its
    place, size and behaviour come from the parameter's row of the table: a
    value box, knob, effect-type selector, selector box, oscillator-type box,
    switch, two-LED four-state switch or the arpeggiator's step switches.

    Every edit made with it ends in setParameterValue, the one setter of the
    sound editor, which hands the value to the processor (synthesizer, edit
    buffer and host) and restarts the model's edit timer. It paints the
    model's value, never a value of its own, so it always shows what the
    synthesizer has. A change message with changeCode magnifyRequest asks the
    section panel to magnify its section. Message thread only. */
class ZysCont : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    ZysCont (KarvexAudioProcessor* owner, GroupClass* section);
    ~ZysCont() override;

    /** Binds the control to a row: copies its section, size, kind and
        display type and takes the row's bounds. */
    void setParameterId (int id);

    /** Bounds = the row's x, y and the control's size times s, truncated. */
    void setScale (float s);

    /** The shared setter: clamps, repaints when the value changes, and always
        tells the processor, counts the edit and restarts the edit timer. */
    void setParameterValue (int value);

    /** A value reached by dragging: clamped, kept, and set only when it
        differs from the model's value. */
    void dragToValue (int value);

    /** Opens the value menu at the control; a chosen value goes to the
        setter, a dismissal changes nothing. */
    void showValueMenu();

    /** The row's value clamped to its range (its maximum truncated). */
    int clampToRange (int value) const;

    /** Step k (0 = the first step on screen) of the arpeggiator pattern value:
        bit 7 - k. Steps outside 0-7 read as off. */
    static bool stepBit (int pattern, int step) noexcept;

    /** The pattern with the bit of step k (0-7) set or cleared; other steps
        leave it as it is. */
    static int withStepBit (int pattern, int step, bool on) noexcept;

    /** The model's current value of the row. */
    int getModelValue() const;

    /** How many step switches show: the arpeggiator's last step, 0-8. */
    int drawnSteps() const;

    /** Where the effect-type selector's pointer points at value v (0-5):
        0-2 up the left side from the bottom, 3-5 down the right side from the
        top. A caption is placed by this, so each value's name sits where the
        pointer shows it. */
    static constexpr int effectPointerPlace (int v) noexcept   { return v < 3 ? 2 - v : v; }

    /** The rectangle (in the control's own pixels) of the caption at a
        pointer place (0-5) of an effect-type selector of scale s. */
    static juce::Rectangle<int> effectCaptionArea (int place, float s) noexcept;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    /** Pixels of drag per step of a knob of this kind and maximum. */
    static float dragPixelsPerStep (int kind, float maximum) noexcept;

    // The painters of each kind, after the background.
    void paintValueBox (juce::Graphics& g);
    void paintKnob (juce::Graphics& g);
    void paintEffectSelector (juce::Graphics& g);
    void paintSelectorBox (juce::Graphics& g);
    void paintOscTypeBox (juce::Graphics& g);
    void paintSwitch (juce::Graphics& g);
    void paintFourStateSwitch (juce::Graphics& g);
    void paintStepSwitches (juce::Graphics& g);

    /** The oscillator category of a type on a model variant ("ANALOG",
        "HARMOS", "PCM", "MIC IN"); empty for a type in none of them. */
    static juce::String oscCategory (int type, int variant);

    /** The most steps the step switches draw. */
    static constexpr int maxSteps = 8;

    KarvexAudioProcessor* processor;
    int parameterId = -1;
    int shownValue = 0;
    int dragStartValue = 0;
    int sectionId = 0;
    bool sectionLinked = false;
    int changeCode = 0;
    GroupClass* owner;
    int displayType = 0;
    int width = 0, height = 0;
    int controlKind = -1;
    bool dragging = false, menuArmed = false;
    int mouseDownY = 0, mouseDownX = 0;
    float scale = 1.0f;

    /** How many times paint ran, for the tests and benchmarks of repainting. */
    int paintCount = 0;

    /** The look the control's last paint drew; a new program repaints the
        control only when its look now differs. */
    ControlLook drawnLook;

    /** True when a paint now would draw something other than the last one. */
    bool looksStale() const;

private:
    ParameterTable& table() const;
    void askForMagnify();
    void paintBackground (juce::Graphics& g);
    void paintBoxFrame (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZysCont)
};

} // namespace karvex
