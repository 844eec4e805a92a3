/*
 * Draws a two-state LED with its caption and toggles it on a click. Both setOn and a click change
 * isOn and repaint, but only the click tells listeners.
 */
#include "ui/widgets/SwitchLED.h"

#include "ui/widgets/SkinPictures.h"

namespace karvex
{

namespace
{
    const juce::Rectangle<int> initialBounds { 54, 21, 100, 15 };
    const juce::Rectangle<float> captionArea { 20.0f, 0.0f, 140.0f, 18.0f };
}

SwitchLED::SwitchLED (const juce::String& captionText, float height)
    : caption (captionText), fontHeight (height), ledImage (SkinPictures::load (SkinPicture::ledSwitch))
{
    setBounds (initialBounds);
}

SwitchLED::~SwitchLED() = default;

void SwitchLED::setOn (bool shouldBeOn)
{
    if (isOn == shouldBeOn)
        return;

    isOn = shouldBeOn;
    repaint();
}

void SwitchLED::paint (juce::Graphics& g)
{
    // Picks the source frame: x 0 when off, x 14 when on. Without a picture only the caption
    // appears.
    if (ledImage.isValid())
        g.drawImage (ledImage, 0, frameY, frameWidth, frameHeight, isOn ? frameWidth : 0, 0, frameWidth, frameHeight);

    g.setColour (captionColour);
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.drawText (caption, captionArea, juce::Justification::centredLeft, true);
}

void SwitchLED::mouseDown (const juce::MouseEvent& e)
{
    // Position 19 still toggles, 20 does not.
    if (e.getPosition().x >= clickableWidth)
        return;

    isOn = ! isOn;
    // Sent after isOn has changed, so listeners read the new state.
    sendChangeMessage();
    repaint();
}

} // namespace karvex
