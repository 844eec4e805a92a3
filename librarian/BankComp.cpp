#include "librarian/BankComp.h"

namespace karvex
{

BankComp::BankComp (KarvexAudioProcessor* owner)
    : processor (owner), grid (owner)
{
    grid.setRowHeight (ZysGrid::defaultRowHeight);
    grid.setDefaultColours();
    grid.setRowFilter (0, 0);
    addAndMakeVisible (grid);
    addAndMakeVisible (okButton);
}

BankComp::~BankComp() = default;

void BankComp::layoutForHeight (int panelHeight)
{
    ++layouts;
    setBounds (0, 100, viewWidth, panelHeight);
    grid.setBounds (5, 5, viewWidth - 10, juce::jmax (0, panelHeight - 40));
    okButton.setButtonBounds (viewWidth - 70, juce::jmax (0, panelHeight - 30), 60, 22, true);
}

void BankComp::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff181818));
}

} // namespace karvex
