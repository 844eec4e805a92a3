#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** One line of text with an optional filled and bordered background. A click
    inside it sends a change message; the owner tells its labels apart by the
    broadcaster (the menu bar's channel label, the MIDI setup page's size
    label, the latency panel's values). */
class ZysLabel : public juce::Component,
                 public juce::ChangeBroadcaster
{
public:
    ZysLabel();
    ~ZysLabel() override;

    /** Text, typeface and height; the text turns white, centred and plain.
        Does not repaint: owners call it before the label is shown. */
    void setTextAndFont (const juce::String& newText, const juce::String& newFontName, float newFontHeight);

    /** Replaces the text and repaints, only when it differs (case counts). */
    void setText (const juce::String& newText);

    /** A filled background with a one-pixel border; makes the label opaque. */
    void setFill (juce::Colour fill, juce::Colour border);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // Background styles: none, filled, filled with a border.
    static constexpr int noBackground = 0;
    static constexpr int filledBackground = 1;
    static constexpr int borderedBackground = 2;

    // Owners read and set these directly.
    int backgroundStyle = noBackground;
    float fontHeight = 14.0f;
    juce::Colour textColour { 0xffffffff };
    juce::String fontName;
    juce::String text;
    int justification = juce::Justification::centred;
    int fontStyleFlags = juce::Font::plain;
    juce::Colour fillColour { 0xff000000 };
    juce::Colour borderColour { 0xff9f9f9f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZysLabel)
};

} // namespace karvex
