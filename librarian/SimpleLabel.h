#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** A plain text label: white "Arial" text of a height and style over a
    background, shortened with an ellipsis when it does not fit. The library
    page's title and the category filter's counts. 100 x 20 when made. */
class SimpleLabel : public juce::Component
{
public:
    SimpleLabel (float fontHeight, juce::Colour background, int styleFlags, juce::Justification justification);
    ~SimpleLabel() override;

    void setText (const juce::String& newText);

    /** n in decimal when n is 1 or more, else nothing. */
    void setNumber (int n);

    const juce::String& getText() const noexcept   { return text; }

    void paint (juce::Graphics& g) override;
    void resized() override {}

    juce::Colour textColour { 0xffffffff };

private:
    juce::String text;
    juce::Colour backgroundColour;
    float fontHeight;
    int styleFlags;
    juce::Justification justification;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleLabel)
};

} // namespace karvex
