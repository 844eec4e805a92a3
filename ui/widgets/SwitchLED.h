#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** A small LED with a caption. A click on the LED (or the gap right of it)
    toggles it and sends a change message; a click on the caption does
    nothing. The owner reads isOn in its change callback, and may set it. */
class SwitchLED : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    SwitchLED (const juce::String& caption, float fontHeight);
    ~SwitchLED() override;

    /** Shows a state the owner holds; sends no change message. */
    void setOn (bool shouldBeOn);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // The LED picture holds two 14 x 9 frames: dark at x 0, lit at x 14.
    static constexpr int frameWidth = 14, frameHeight = 9, frameY = 5;
    static constexpr int clickableWidth = 20;   // the LED and the gap after it

    juce::String caption;
    bool isOn = false;
    juce::Colour captionColour { 0xfffefefe };
    float fontHeight = 10.0f;

private:
    juce::Image ledImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchLED)
};

} // namespace karvex
