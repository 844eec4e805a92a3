#include "ui/editor/AppBar.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

AppBar::AppBar (int height, KarvexAudioProcessor* owner)
    : processor (owner), barHeight (height), sectionPanel (owner, 0)
{
    channelLabel.setTextAndFont ("Channel: 1", "Arial", 14.0f);
    channelLabel.setFill (juce::Colour (0xff000000), juce::Colour (0xff9f9f9f));
    addAndMakeVisible (channelLabel);
    addAndMakeVisible (viewButton);
}

AppBar::~AppBar() = default;

void AppBar::showEffectTypes()
{
    calls.add ("showEffectTypes");
    sectionPanel.refreshAllControls();
}

void AppBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    // The bar shows the window's background behind it: its own piece of it.
    if (auto& skin = processor->model.skin; skin != nullptr && skin->mainBackground.isValid())
        g.drawImageAt (skin->mainBackground, -getX(), -getY());

    // Engraved into the metal: dark letters over a light edge, legible on
    // both textures.
    g.setFont (juce::Font (22.0f, juce::Font::bold));
    g.setColour (juce::Colour (0x90ffffff));
    g.drawText ("Vespiral Karvex", 17, 15, 260, 30, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xff1c1c1c));
    g.drawText ("Vespiral Karvex", 16, 14, 260, 30, juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0x60000000));
    g.drawHorizontalLine (getHeight() - 1, 0.0f, (float) getWidth());
}

void AppBar::resized()
{
    channelLabel.setBounds (16, 56, 110, 22);
    viewButton.setButtonBounds (580, 60, 60, 22, true);
}

} // namespace karvex
