#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** The horizontal scroll bar of the program-editing page, 14 pixels high. Its
    value (0 to maximum) is the page's horizontal offset. A 14-pixel arrow zone
    at each end steps the value by one and repeats every 500 ms while held; a
    press on the track jumps the thumb's centre to the press, and the thumb can
    be dragged. Every change of the value is announced with a change message;
    the owner reads `value` in its changeListenerCallback.

    An owner may also write `value` itself (within 0..maximum) and then call
    notifyValueChanged. Message thread only. */
class HorScrollClass : public juce::Component,
                       public juce::Timer,
                       public juce::ChangeBroadcaster,
                       public juce::SettableTooltipClient
{
public:
    /** A maximum below 1 is taken as 1: the value-to-pixel factor divides by it. */
    explicit HorScrollClass (int maximum);
    ~HorScrollClass() override;

    /** Limits v to 0..maximum and announces it when the value changes. */
    void setValue (int v);

    /** Moves the value by delta, stopping at either end; announces each change. */
    void stepValue (int delta);

    /** Sends the change message (when anyone listens) and repaints. */
    void notifyValueChanged();

    /** The thumb's left edge for the current value. */
    int getThumbX() const;

    /** The value whose thumb centre lies at x; the current value when the bar
        has no room for the thumb to travel. */
    int getValueForX (int x) const;

    /** True when the track leaves the thumb room to travel. Narrower bars take
        no track presses. */
    bool hasTrack() const    { return getTravel() > 0; }

    /** The track with the thumb at the current value, (width - 28) x 14; a
        null image when the bar is no wider than its two arrows. */
    juce::Image createTrackImage() const;

    /** The thumb, thumbWidth x 14: the skin's strip stretched, with a grey
        line along its left edge. */
    juce::Image createThumbImage() const;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}   // swallowed
    void paint (juce::Graphics&) override;
    void resized() override {}
    void timerCallback() override;

    //==============================================================================
    static constexpr int arrowWidth = 14;
    static constexpr int barHeight = 14;
    static constexpr int repeatIntervalMs = 500;
    static constexpr int defaultThumbWidth = 60;

    enum RepeatDirection { repeatRight = 1, repeatLeft = 2 };

    int maximum;
    int value = 0;
    int thumbWidth = defaultThumbWidth;
    juce::Image skinImage;
    bool dragging = false;
    bool repeating = false;
    int repeatDirection = 0;

private:
    /** Pixels the thumb can travel along the track; 0 or less when it cannot. */
    int getTravel() const    { return getWidth() - thumbWidth - 2 * arrowWidth; }

    /** Pixels per unit of value; positive only while hasTrack(). */
    float getPixelsPerUnit() const;

    void stopRepeat();

    /** Moves to the value under x (press on the track or drag), limited to
        0..maximum; announces a change. */
    void moveToX (int x);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HorScrollClass)
};

} // namespace karvex
