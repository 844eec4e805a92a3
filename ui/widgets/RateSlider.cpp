/*
 * Keeps one whole number as a float and lets the pointer change it by dragging or by holding an
 * arrow. mouseDown only picks the mode; mouseDrag and the timer then change the value through
 * setValueAndNotify, and mouseUp ends either mode. limited is applied on both paths, so callers
 * may pass numbers outside the range. paint derives the dark part of the track and the text from
 * the same value.
 */
#include "ui/widgets/RateSlider.h"

#include "ui/widgets/SkinPictures.h"

namespace karvex
{

namespace
{
    const juce::Colour trackDark { 0xff000000 };
    const juce::Colour valueTextColour { 0xfffff2ff };
    const juce::Rectangle<int> valueTextArea { 28, 0, 140, 18 };
    constexpr float valueFontHeight = 13.0f;

    int trunc (float v) noexcept { return static_cast<int> (v); }
}

RateSlider::RateSlider()
    : pressedImage (SkinPictures::load (SkinPicture::rateSliderPressed)),
      backgroundImage (SkinPictures::load (SkinPicture::rateSlider))
{
    setSize (sliderWidth, sliderHeight);
}

RateSlider::~RateSlider()
{
    stopTimer();
}

float RateSlider::limited (int v) const noexcept
{
    if (v < 0)
        return 0.0f;

    return juce::jmin (maximum, (float) v);
}

void RateSlider::setValue (int v)
{
    value = limited (v);
    repaint();
}

void RateSlider::setValueAndNotify (int v)
{
    setValue (v);
    sendChangeMessage();
}

void RateSlider::mouseDown (const juce::MouseEvent& e)
{
    leftPressed = rightPressed = dragging = false;

    const int x = e.getPosition().x;

    // The press itself neither moves nor repaints: the first step, and the
    // pressed arrow with it, comes with the first tick.
    if (x < trackX)
    {
        leftPressed = true;
        // Read by timerCallback on each tick, so it is set before the timer starts.
        step = -1;
        startTimer (repeatIntervalMs);
    }
    else if (x > rightArrowX)
    {
        rightPressed = true;
        step = 1;
        startTimer (repeatIntervalMs);
    }
    else
    {
        dragging = true;
    }
}

void RateSlider::mouseDrag (const juce::MouseEvent& e)
{
    // A press that began on an arrow ignores pointer movement and goes on stepping.
    if (! dragging)
        return;

    // Single precision, truncated toward zero: x 18 gives 0, x 182 gives 1000.
    setValueAndNotify (trunc ((float) (e.getPosition().x - trackX) / pixelsPerUnit));
}

void RateSlider::mouseUp (const juce::MouseEvent&)
{
    leftPressed = rightPressed = dragging = false;
    stopTimer();
    repaint();
}

void RateSlider::timerCallback()
{
    // At 0 a step of -1 gives -1, which is limited back to 0; the change message still goes out on
    // each tick.
    setValueAndNotify (trunc (value + (float) step));
}

void RateSlider::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xffffffff));

    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, 0, 0);

    if (pressedImage.isValid())
    {
        // The pressed picture has the same layout as the background, so the arrow is copied from
        // and to the same place.
        if (leftPressed)
            g.drawImage (pressedImage, 0, 0, arrowWidth, sliderHeight, 0, 0, arrowWidth, sliderHeight);

        if (rightPressed)
            g.drawImage (pressedImage, rightArrowX, 0, arrowWidth, sliderHeight, rightArrowX, 0, arrowWidth, sliderHeight);
    }

    // The track right of the value is dark; left of it the picture shows.
    const int a = trunc (pixelsPerUnit * value);
    g.setColour (trackDark);
    // At value 500, a is 82, so the dark part starts at x 100 and is 82 wide; at 1000 its width is
    // 0.
    g.fillRect (trackX + a, trackY, trackLength - a, trackHeight);

    g.setColour (valueTextColour);
    g.setFont (juce::Font ("Arial", valueFontHeight, juce::Font::plain));
    g.drawText (juce::String (trunc (value)) + " ms", valueTextArea, juce::Justification::centred, true);
}

} // namespace karvex
