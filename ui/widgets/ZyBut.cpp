#include "ui/widgets/ZyBut.h"

#include "ui/widgets/ButtonFace.h"
#include "ui/widgets/SkinPictures.h"

namespace karvex
{

namespace
{
    const juce::Colour hoverTint { 0x11000000 };
    const juce::Colour pressTint { 0x22000000 };
    constexpr float defaultFontHeight = 12.0f;

    /** A release counts as inside with both far edges included. */
    bool releasedInside (const juce::Component& c, juce::Point<int> p) noexcept
    {
        return p.x >= 0 && p.x <= c.getWidth() && p.y >= 0 && p.y <= c.getHeight();
    }
}

ZyBut::ZyBut (const juce::String& captionText, int id)
    : caption (captionText), buttonId (id)
{
}

ZyBut::~ZyBut() = default;

void ZyBut::setButtonBounds (int x, int y, int width, int height, bool apply)
{
    buttonBounds = { x, y, width, height };
    nominalHeight = height;
    backgroundImage = SkinPictures::load (ButtonFace::codedButtonFace (height));
    textColour = juce::Colour (0xff000000);
    pressedTextColour = juce::Colour (0xffffffff);
    fontHeight = defaultFontHeight;

    if (apply)
        setBounds (x, y, width, height);
}

void ZyBut::setPosition (int x, int y)
{
    buttonBounds.setPosition (x, y);
    setBounds (buttonBounds);
}

void ZyBut::addListener (ZyButListener* listener)
{
    listeners.add (listener);
}

void ZyBut::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    // Only the lighter upper half of the gradient, stretched to the full height.
    ButtonFace::draw (g, backgroundImage, backgroundImage.getHeight() / 2, w, h,
                      ButtonFace::faceOffset (h, nominalHeight));

    if (isHovered)
        g.fillAll (hoverTint);

    if (isPressed)
        g.fillAll (pressTint);

    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.setColour (isPressed ? pressedTextColour : textColour);
    g.drawText (caption, 0, 0, w, h, juce::Justification::centred, false);
}

void ZyBut::mouseDown (const juce::MouseEvent&)
{
    // The press code goes out before the pressed look; no listener may delete
    // the button from here, it still has work to do.
    listeners.callLastFirst ([id = buttonId] (ZyButListener& l) { l.zyButChanged (ZyButCode::Pressed, id); });

    isPressed = true;
    repaint();
}

void ZyBut::mouseUp (const juce::MouseEvent& e)
{
    if (! isPressed)
        return;

    isPressed = false;

    if (! releasedInside (*this, e.getPosition()))
        return;

    repaint();
    sendChangeMessage();

    // The release code is the last step: a listener may delete this button.
    listeners.callLastFirst ([id = buttonId] (ZyButListener& l) { l.zyButChanged (ZyButCode::Released, id); });
}

void ZyBut::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void ZyBut::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

} // namespace karvex
