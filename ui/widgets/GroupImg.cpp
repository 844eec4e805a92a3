#include "ui/widgets/GroupImg.h"

namespace karvex
{

GroupImg::GroupImg (juce::uint32 fillColourArgb)
    : fillColour (fillColourArgb)
{
    park();
}

GroupImg::~GroupImg()
{
    stopTimer();
}

void GroupImg::park()
{
    setBounds (parkedBounds());
}

void GroupImg::showSnapshot (juce::Rectangle<int> area, const juce::Image& image)
{
    // A timeout left from an earlier show would hide the snapshot under the user.
    stopTimer();
    setBounds (area);

    if (area.isEmpty())
    {
        // Nothing can show in an empty area, and an image of no size is not one.
        snapshot = juce::Image();
    }
    else
    {
        snapshot = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);

        if (image.isValid())
        {
            juce::Graphics g (snapshot);
            g.drawImageAt (image, 0, 0);
        }
    }

    shown = true;
    setVisible (true);
    setBounds (area);
}

void GroupImg::show (int timeoutMs)
{
    shown = true;
    setVisible (true);

    // Switching always-on-top off and on brings the overlay in front of its siblings.
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);

    if (timeoutMs > 0)
        startTimer (timeoutMs);
    else
        stopTimer();   // shown until hide, even after an earlier timed show
}

void GroupImg::hide()
{
    stopTimer();
    shown = false;
    setVisible (false);
    park();
}

void GroupImg::timerCallback()
{
    shown = false;
    setVisible (false);
    park();
    stopTimer();
}

void GroupImg::paint (juce::Graphics& g)
{
    if (! shown)
        return;

    if (fillColour.getARGB() != 0)
        g.fillAll (fillColour);
    else if (snapshot.isValid())
        g.drawImageAt (snapshot, 0, 0);
}

void GroupImg::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

} // namespace karvex
