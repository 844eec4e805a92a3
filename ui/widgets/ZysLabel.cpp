/*
 * Paints one line of text over an optional background and sends a change message when it is
 * pressed. The setters store public fields that paint reads, so an owner who writes a field
 * directly has to repaint the label itself.
 */
#include "ui/widgets/ZysLabel.h"

namespace karvex
{

ZysLabel::ZysLabel() = default;

ZysLabel::~ZysLabel() = default;

void ZysLabel::setTextAndFont (const juce::String& newText, const juce::String& newFontName, float newFontHeight)
{
    text = newText;
    fontName = newFontName;
    fontHeight = newFontHeight;
    textColour = juce::Colour (0xffffffff);
    justification = juce::Justification::centred;
    fontStyleFlags = juce::Font::plain;
}

void ZysLabel::setText (const juce::String& newText)
{
    if (newText == text)   // juce::String's == is case-sensitive
        return;

    text = newText;
    repaint();
}

void ZysLabel::setFill (juce::Colour fill, juce::Colour border)
{
    backgroundStyle = borderedBackground;
    fillColour = fill;
    borderColour = border;
    // An opaque component must cover its whole area, as JUCE may skip what lies behind it. The
    // fill colour should therefore have no transparency, and going back to noBackground also needs
    // setOpaque (false).
    setOpaque (true);
}

void ZysLabel::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    if (backgroundStyle > noBackground)
    {
        g.setColour (fillColour);
        g.fillRect (0, 0, w, h);
    }

    if (backgroundStyle > filledBackground)
    {
        g.setColour (borderColour);
        g.drawRect (0, 0, w, h, 1);
    }

    // A label painted before setTextAndFont has no typeface yet: all text is Arial.
    g.setFont (juce::Font (fontName.isNotEmpty() ? fontName : juce::String ("Arial"), fontHeight, fontStyleFlags));
    g.setColour (textColour);
    g.drawText (text, 0, 0, w, h, juce::Justification (justification), false);
}

void ZysLabel::mouseDown (const juce::MouseEvent& e)
{
    // The first column and row do not react.
    const auto p = e.getPosition();

    // JUCE delivers the message later, and presses made before then may arrive as one callback.
    if (p.x > 0 && p.x < getWidth() && p.y > 0 && p.y < getHeight())
        sendChangeMessage();
}

} // namespace karvex
