/*
 * Shows a check box as one of three pictures loaded at construction, and flips its state on a
 * mouse press. The flag for the held button is kept apart from the checked state.
 */
#include "ui/widgets/Check_But.h"

#include "ui/widgets/SkinPictures.h"

namespace karvex
{

namespace
{
    constexpr int initialSize = 30;
}

Check_But::Check_But()
    : checkedImage (SkinPictures::load (SkinPicture::checkBoxChecked)),
      uncheckedImage (SkinPictures::load (SkinPicture::checkBoxUnchecked)),
      pressedImage (SkinPictures::load (SkinPicture::checkBoxPressed))
{
    setSize (initialSize, initialSize);
}

Check_But::~Check_But() = default;

void Check_But::setCaption (const juce::String& captionText, int y, int width, float fontHeight)
{
    caption = captionText;
    captionFontHeight = fontHeight;
    captionColour = juce::Colour (0xffffffff);
    // Just y and width come from the caller; x and height are fixed. This replaces the
    // constructor's size.
    setBounds (boundsX, y, width, boundsHeight);
}

void Check_But::drawCaption (juce::Graphics& g) const
{
    g.setColour (captionColour);
    g.setFont (juce::Font ("Arial", captionFontHeight, juce::Font::plain));
    // getX and getY are the box's position in its parent, so the graphics context must have the
    // parent's origin.
    g.drawText (caption, getX() + captionOffsetX, getY(), captionWidth, captionHeight,
                juce::Justification::centredLeft, true);
}

void Check_But::setChecked (bool shouldBeChecked)
{
    checked = shouldBeChecked;
    repaint();
}

void Check_But::paint (juce::Graphics& g)
{
    // The pressed look wins over the state, so a flip becomes visible on release.
    const auto& image = isPressed ? pressedImage : (checked ? checkedImage : uncheckedImage);

    if (image.isValid())
        g.drawImage (image, boxX, boxY, boxWidth, boxHeight, 0, 0, image.getWidth(), image.getHeight());
}

void Check_But::mouseDown (const juce::MouseEvent&)
{
    // The state changes on the press, not on the release.
    isPressed = true;
    // Flipped before the message is sent, so listeners that call isChecked read the new state.
    checked = ! checked;
    repaint();
    sendChangeMessage();
}

void Check_But::mouseUp (const juce::MouseEvent&)
{
    isPressed = false;
    repaint();
}

} // namespace karvex
