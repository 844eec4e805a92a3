/*
 * Turns presses, drags and held arrows into a limited integer value and draws the bar from it.
 * mouseDown decides what a press is: an arrow starts the timer, the track or thumb starts a drag,
 * and mouseUp ends both. setValue, stepValue and moveToX each limit the new value and call
 * notifyValueChanged only when it differs from the old one. Thumb position and pointer position
 * are converted through the same pixels-per-unit factor, so the two directions must be changed
 * together.
 */
#include "ui/widgets/HorScrollClass.h"

#include "ui/widgets/SkinPictures.h"

namespace karvex
{

namespace
{
    // Only this 2 x 14 strip of the bar picture is drawn, stretched sideways.
    const juce::Rectangle<int> skinStrip { 5, 0, 2, HorScrollClass::barHeight };

    const juce::Colour trackFill { 0xff808080 };
    const juce::Colour trackOutline { 0xff616161 };
    const juce::Colour edgeLine { 0xff808080 };

    constexpr int initialWidth = 40;
}

HorScrollClass::HorScrollClass (int maximumValue)
    : maximum (juce::jmax (1, maximumValue))
{
    skinImage = SkinPictures::load (SkinPicture::scrollBar);
    setSize (initialWidth, barHeight);
}

HorScrollClass::~HorScrollClass()
{
    stopTimer();
}

//==============================================================================
void HorScrollClass::setValue (int v)
{
    if (v == value)
        return;

    // The maximum is a public field that an owner can change after construction, so the lower
    // limit of 1 is applied again here.
    const auto limited = juce::jlimit (0, juce::jmax (1, maximum), v);

    if (limited != value)
    {
        value = limited;
        notifyValueChanged();
    }
}

void HorScrollClass::stepValue (int delta)
{
    const auto top = juce::jmax (1, maximum);
    // Added in 64 bits, so a large delta cannot overflow before the limits are applied.
    const auto n = (juce::int64) value + delta;
    int next = value;

    if (n < 0)
        next = 0;
    else if (n > top)
        next = top;
    else
        next = (int) n;

    if (next != value)
    {
        value = next;
        notifyValueChanged();
    }
}

void HorScrollClass::notifyValueChanged()
{
    // JUCE delivers this message later, not inside the call, so several quick changes may reach
    // the owner as one; the value it then reads is the latest.
    sendChangeMessage();
    repaint();
}

//==============================================================================
float HorScrollClass::getPixelsPerUnit() const
{
    // With a width of 388 and a thumb of 60 the travel is 388 - 60 - 28 = 300 pixels; a maximum of
    // 600 then gives 0.5 pixels per unit.
    return (float) getTravel() / (float) juce::jmax (1, maximum);
}

int HorScrollClass::getThumbX() const
{
    // At 0.5 pixels per unit, value 100 puts the left edge at 50 + 14 = 64.
    return (int) ((float) value * getPixelsPerUnit() + (float) arrowWidth);
}

int HorScrollClass::getValueForX (int x) const
{
    if (! hasTrack())
        return value;

    // The inverse of getThumbX, measured from the thumb's centre: x 94 gives (94 - 30 - 14) / 0.5
    // = 100. The hasTrack test above keeps the divisor positive.
    const auto centred = (float) (x - thumbWidth / 2 - arrowWidth) / getPixelsPerUnit();

    // Far outside the bar the quotient can leave int's range; the caller
    // limits the result to 0..maximum anyway.
    return (int) juce::jlimit (-1.0e9f, 1.0e9f, centred);
}

void HorScrollClass::moveToX (int x)
{
    const auto t = getValueForX (x);

    if (t == value)
        return;

    const auto limited = juce::jlimit (0, juce::jmax (1, maximum), t);

    if (limited != value)
    {
        value = limited;
        notifyValueChanged();
    }
}

void HorScrollClass::stopRepeat()
{
    if (repeating)
    {
        repeating = false;
        stopTimer();
    }
}

//==============================================================================
void HorScrollClass::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    stopRepeat();

    const auto width = getWidth();

    // The left arrow is tested first, so where the two zones overlap on a very narrow bar the
    // press steps left.
    if (e.x <= arrowWidth || e.x >= width - arrowWidth)
    {
        if (e.x <= arrowWidth)
        {
            stepValue (-1);
            repeatDirection = repeatLeft;
        }
        else
        {
            stepValue (+1);
            repeatDirection = repeatRight;
        }

        repeating = true;
        // The first step has already been made above; the timer adds the next one after a full
        // interval.
        startTimer (repeatIntervalMs);
        return;
    }

    // A bar too narrow for its thumb has no track to press on.
    if (! hasTrack())
        return;

    const auto thumbX = getThumbX();

    // A press on the thumb itself leaves the value alone; the thumb centres on the pointer with
    // the first drag.
    if (e.x < thumbX || e.x > thumbX + thumbWidth)
        moveToX (e.x);

    dragging = true;
}

void HorScrollClass::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        moveToX (e.x);
}

void HorScrollClass::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    stopRepeat();
}

void HorScrollClass::timerCallback()
{
    if (! repeating)
        return;

    // At either end stepValue changes nothing and sends nothing, but the timer runs on until the
    // button is released.
    if (repeatDirection == repeatRight)
        stepValue (+1);
    else if (repeatDirection == repeatLeft)
        stepValue (-1);
}

//==============================================================================
juce::Image HorScrollClass::createThumbImage() const
{
    if (thumbWidth <= 0)
        return {};

    juce::Image thumb (juce::Image::ARGB, thumbWidth, barHeight, true);
    juce::Graphics g (thumb);
    // JUCE draws images with the opacity of the current colour, so an opaque one is set first.
    g.setColour (juce::Colours::black);
    g.drawImage (skinImage, 0, 0, thumbWidth, barHeight,
                 skinStrip.getX(), skinStrip.getY(), skinStrip.getWidth(), skinStrip.getHeight());
    g.setColour (edgeLine);
    g.drawLine (0.0f, 0.0f, 0.0f, (float) barHeight);
    return thumb;
}

juce::Image HorScrollClass::createTrackImage() const
{
    const auto trackWidth = getWidth() - 2 * arrowWidth;

    if (trackWidth <= 0)
        return {};

    juce::Image track (juce::Image::ARGB, trackWidth, barHeight, true);
    juce::Graphics g (track);
    g.fillAll (trackFill);
    g.setColour (trackOutline);
    g.drawRect (0.0f, 0.0f, (float) trackWidth, (float) barHeight, 1.0f);

    // A thumb wider than the track sits at its left end.
    const auto thumbX = juce::jmax (0, (int) ((juce::int64) value * (trackWidth - thumbWidth) / juce::jmax (1, maximum)));
    const auto thumb = createThumbImage();

    if (thumb.isValid())
        g.drawImageAt (thumb, thumbX, 0);

    return track;
}

void HorScrollClass::paint (juce::Graphics& g)
{
    const auto width = getWidth();

    g.setColour (juce::Colours::black);
    // The strip is stretched over the full width, but the opaque track covers the middle, so it
    // stays visible only in the arrow zones.
    g.drawImage (skinImage, 0, 0, width, barHeight,
                 skinStrip.getX(), skinStrip.getY(), skinStrip.getWidth(), skinStrip.getHeight());

    const auto track = createTrackImage();

    // The track image starts after the left arrow, so its own thumb position leaves out
    // arrowWidth: in the 388-pixel example 100 * 300 / 600 = 50, which lands at 64 like getThumbX.
    if (track.isValid())
        g.drawImageAt (track, arrowWidth, 0);

    g.setColour (edgeLine);
    g.drawLine ((float) width, 0.0f, (float) width, (float) barHeight);
}

} // namespace karvex
