#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** Stand-ins with the open, close and report contract of panels that are
    built elsewhere: the main window opens, lays out, closes and deletes them
    by its own rules. Each shows its name over a dark veil. */
class PanelStandIn : public juce::Component,
                     public juce::ChangeBroadcaster
{
public:
    explicit PanelStandIn (const juce::String& title) : name (title) {}

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xee101010));
        g.setColour (juce::Colours::white);
        g.setFont (juce::Font ("Arial", 16.0f, juce::Font::plain));
        g.drawText (name, getLocalBounds().removeFromTop (60), juce::Justification::centred, true);
    }

    const juce::String name;
};

} // namespace karvex
