#include "ui/widgets/ZysBut.h"

#include "ui/widgets/ButtonFace.h"
#include "ui/widgets/SkinPictures.h"

namespace karvex
{

namespace
{
    const juce::Colour hoverTint { 0x11000000 };
    const juce::Colour pressTint { 0x22000000 };
    const juce::Colour padOnOutline { 0xffdf1a1a };
    const juce::Colour padOffOutline { 0xff000000 };

    // The pad's outline, in float coordinates.
    const juce::Rectangle<float> padOutline { 1.0f, 3.0f, 25.0f, 47.0f };
    constexpr float padCorner = 2.75f;
    constexpr float padLineThickness = 2.05f;

    constexpr float defaultFontHeight = 12.0f;

    /** A release counts as inside with both far edges included. */
    bool releasedInside (const juce::Component& c, juce::Point<int> p) noexcept
    {
        return p.x >= 0 && p.x <= c.getWidth() && p.y >= 0 && p.y <= c.getHeight();
    }
}

ZysBut::ZysBut (const juce::String& captionText, int id)
    : caption (captionText), buttonId (id)
{
}

ZysBut::~ZysBut() = default;

void ZysBut::setButtonBounds (int x, int y, int width, int height, bool apply)
{
    buttonBounds = { x, y, width, height };
    nominalHeight = height;
    backgroundImage = SkinPictures::load (ButtonFace::imageButtonFace (height));
    textColour = juce::Colour (0xff000000);
    pressedTextColour = juce::Colour (0xffffffff);
    fontHeight = defaultFontHeight;

    if (apply)
        setBounds (x, y, width, height);
}

void ZysBut::setPosition (int x, int y)
{
    buttonBounds.setPosition (x, y);
    setBounds (buttonBounds);
}

void ZysBut::setToggleState (bool on)
{
    if (! imageToggleStyle)
        return;

    toggleState = on;
    repaint();
}

void ZysBut::addListener (zysbutListener* listener)
{
    listeners.add (listener);
}

void ZysBut::paint (juce::Graphics& g)
{
    if (imageToggleStyle)
        paintImageToggle (g);
    else
        paintFace (g);
}

void ZysBut::paintImageToggle (juce::Graphics& g)
{
    const auto& pad = toggleState ? onImage : offImage;

    if (pad.isValid())
        g.drawImage (pad, 0, 0, padDrawnWidth, padDrawnHeight, 0, 0, padSourceWidth, padSourceHeight);

    g.setColour (toggleState ? padOnOutline : padOffOutline);
    g.drawRoundedRectangle (padOutline, padCorner, padLineThickness);
}

void ZysBut::paintFace (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    ButtonFace::draw (g, backgroundImage, backgroundImage.getHeight(), w, h,
                      ButtonFace::faceOffset (h, nominalHeight));

    if (isHovered)
        g.fillAll (hoverTint);

    if (isPressed)
        g.fillAll (pressTint);

    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.setColour (isPressed ? pressedTextColour : textColour);
    g.drawText (caption, 0, 0, w, h, juce::Justification::centred, false);
}

void ZysBut::mouseDown (const juce::MouseEvent&)
{
    isPressed = true;
    repaint();
}

void ZysBut::mouseUp (const juce::MouseEvent& e)
{
    if (! isPressed)
        return;

    isPressed = false;

    // Outside: the pressed look goes with the next repaint (the mouse's exit).
    if (! releasedInside (*this, e.getPosition()))
        return;

    repaint();

    // The report is the last step: a listener may delete this button.
    listeners.callLastFirst ([self = this, id = buttonId] (zysbutListener& l) { l.buttonClicked (self, id); });
}

void ZysBut::mouseEnter (const juce::MouseEvent&)
{
    isHovered = true;
    repaint();
}

void ZysBut::mouseExit (const juce::MouseEvent&)
{
    isHovered = false;
    repaint();
}

} // namespace karvex
