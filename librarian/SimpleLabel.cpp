/*
 * Draws one line of text over a filled background; setNumber goes through setText, which asks for
 * the repaint.
 */
#include "librarian/SimpleLabel.h"

namespace karvex
{

SimpleLabel::SimpleLabel (float height, juce::Colour background, int style, juce::Justification just)
    : backgroundColour (background), fontHeight (height), styleFlags (style), justification (just)
{
    setSize (100, 20);
}

SimpleLabel::~SimpleLabel() = default;

void SimpleLabel::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void SimpleLabel::setNumber (int n)
{
    setText (n >= 1 ? juce::String (n) : juce::String());
}

void SimpleLabel::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    if (text.isEmpty())
        return;

    g.setColour (textColour);
    g.setFont (juce::Font ("Arial", fontHeight, styleFlags));
    // The strip stays 20 high whatever the label's height, so vertical centring works within the
    // strip.
    g.drawText (text, juce::Rectangle<int> (0, 0, getWidth(), 20), justification, true);
}

} // namespace karvex
