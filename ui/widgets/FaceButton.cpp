/*
 * Keeps the state and drawing shared by the buttons derived from it. setButtonBounds picks the
 * face picture and nominal height that paintFace works with, so it has to run first for a face to
 * show. press and the hover handlers set flags that paintFace turns into tints and a caption
 * colour, and releaseInside tells the derived button whether the click counts.
 */
#include "ui/widgets/FaceButton.h"

#include "ui/widgets/ButtonFace.h"
#include "ui/widgets/SkinPictures.h"

namespace karvex
{

namespace
{
    const juce::Colour hoverTint { 0x11000000 };
    const juce::Colour pressTint { 0x22000000 };
    constexpr float defaultFontHeight = 12.0f;
}

FaceButton::FaceButton (const juce::String& captionText, int id, SkinPicture (*faceForHeight) (int) noexcept)
    : caption (captionText), buttonId (id), faceFor (faceForHeight)
{
}

FaceButton::~FaceButton() = default;

void FaceButton::setButtonBounds (int x, int y, int width, int height, bool apply)
{
    buttonBounds = { x, y, width, height };
    nominalHeight = height;
    backgroundImage = SkinPictures::load (faceFor (height));
    textColour = juce::Colour (0xff000000);
    pressedTextColour = juce::Colour (0xffffffff);
    fontHeight = defaultFontHeight;

    if (apply)
        setBounds (x, y, width, height);
}

void FaceButton::setPosition (int x, int y)
{
    // Until setButtonBounds has run the stored size is 0 x 0, and the component takes that size
    // here.
    buttonBounds.setPosition (x, y);
    setBounds (buttonBounds);
}

void FaceButton::paintFace (juce::Graphics& g, int sourceHeight)
{
    const int w = getWidth();
    const int h = getHeight();

    ButtonFace::draw (g, backgroundImage, sourceHeight, w, h, ButtonFace::faceOffset (h, nominalHeight));

    if (isHovered)
        g.fillAll (hoverTint);

    // The tints add up: a press under the mouse lays 0x22 black over 0x11 black, about 19 percent
    // darker in all.
    if (isPressed)
        g.fillAll (pressTint);

    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.setColour (isPressed ? pressedTextColour : textColour);
    g.drawText (caption, 0, 0, w, h, juce::Justification::centred, false);
}

void FaceButton::press()
{
    isPressed = true;
    repaint();
}

bool FaceButton::releaseInside (const juce::MouseEvent& e)
{
    if (! isPressed)
        return false;

    // Cleared before the position test, so a release outside ends the press too.
    isPressed = false;

    const auto p = e.getPosition();
    if (p.x < 0 || p.x > getWidth() || p.y < 0 || p.y > getHeight())
        return false;

    repaint();
    return true;
}

void FaceButton::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void FaceButton::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

} // namespace karvex
