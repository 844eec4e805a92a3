#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace karvex
{

/** Every text the section panels and their controls draw goes through here,
    in the graphics' current colour and font (the caller sets both), so that what a panel writes can
    be followed as texts with their boxes rather than read from pixels. */
void drawPanelText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box,
                    juce::Justification justification, bool useEllipsis);

/** A one-pixel line of a frame: the outline, 1.0 thick, of a rectangle
    whose height (or width) is 1.0, at float positions. Kept by the log too. */
void drawPanelLine (juce::Graphics& g, juce::Rectangle<float> line);

/** One text as drawn: the text and its box. */
struct DrawnPanelText
{
    juce::String text;
    juce::Rectangle<int> box;
    juce::Justification justification { juce::Justification::centred };
    float fontHeight = 0.0f;
    bool bold = false;
};

/** While one exists, every text drawn through drawPanelText is also kept in
    it, oldest first. Message thread; one at a time. */
class ScopedPanelTextLog
{
public:
    ScopedPanelTextLog();
    ~ScopedPanelTextLog();

    /** The texts kept so far. */
    const juce::Array<DrawnPanelText>& texts() const noexcept   { return drawn; }
    void clear()                                                 { drawn.clear(); lines.clear(); }

    /** The first text with these characters; null when none was drawn. */
    const DrawnPanelText* find (const juce::String& text) const;

    /** How many times this text was drawn. */
    int count (const juce::String& text) const;

    void add (DrawnPanelText t)   { drawn.add (std::move (t)); }

    /** The frame lines drawn so far, oldest first. */
    juce::Array<juce::Rectangle<float>> lines;

private:
    juce::Array<DrawnPanelText> drawn;
    ScopedPanelTextLog* previous;

    ScopedPanelTextLog (const ScopedPanelTextLog&) = delete;
    ScopedPanelTextLog& operator= (const ScopedPanelTextLog&) = delete;
};

} // namespace karvex
