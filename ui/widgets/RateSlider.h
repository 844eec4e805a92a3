#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** A fixed 200 x 18 slider for a whole number of milliseconds, 0 to 1000,
    with a minus arrow at the left (x 0-17), a plus arrow at the right
    (x 182-199) and a 164-pixel track between that fills from the left; the
    value is written over the track with " ms". Holding an arrow steps 1 ms
    every 100 ms; dragging on the track sets the value from the pointer.

    The MIDI sync page of the instrument build uses it. Its two pictures are
    embedded in the instrument bundle only (the control build never builds a
    slider); without them the slider draws white with the dark track. */
class RateSlider : public juce::Component,
                   public juce::ChangeBroadcaster,
                   private juce::Timer
{
public:
    RateSlider();
    ~RateSlider() override;

    /** Limits v to 0..maximum and repaints; no change message. */
    void setValue (int v);

    /** The same, then a change message, also when the value stayed. */
    void setValueAndNotify (int v);

    /** The current value, a whole number; the owner reads it on the change message. */
    float getValue() const noexcept { return value; }

    bool isLeftPressed() const noexcept { return leftPressed; }
    bool isRightPressed() const noexcept { return rightPressed; }
    bool isDragging() const noexcept { return dragging; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void resized() override {}

    /** One arrow step, as the running timer makes every 100 ms. */
    void timerCallback() override;

    static constexpr int sliderWidth = 200, sliderHeight = 18;
    static constexpr int trackX = 18, trackLength = 164, trackY = 1, trackHeight = 16;
    static constexpr int rightArrowX = 182, arrowWidth = 18;
    static constexpr int repeatIntervalMs = 100;

    // Set once by the constructor.
    const float maximum = 1000.0f;
    const float pixelsPerUnit = (float) trackLength / maximum;

    float value = 0.0f;

private:
    bool leftPressed = false;
    bool rightPressed = false;
    bool dragging = false;
    int step = 0;
    juce::Image pressedImage;
    juce::Image backgroundImage;

    float limited (int v) const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RateSlider)
};

} // namespace karvex
