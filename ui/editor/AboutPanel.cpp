#include "ui/editor/AboutPanel.h"

namespace karvex
{

AboutPanel::AboutPanel (int closeAfterMs, std::function<void()> whenDone)
    : timeoutMs (closeAfterMs), onTimeout (std::move (whenDone))
{
    if (timeoutMs > 0)
        startTimer (timeoutMs);
}

AboutPanel::~AboutPanel()
{
    stopTimer();
}

void AboutPanel::fitToParent (int parentWidth, int parentHeight)
{
    ++fits;
    setBounds ((parentWidth - panelWidth) / 2, (parentHeight - panelHeight) / 2, panelWidth, panelHeight);
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xf0101010));
    g.setColour (juce::Colour (0xff9f9f9f));
    g.drawRect (getLocalBounds());
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (26.0f, juce::Font::bold));
    g.drawText ("Vespiral Karvex", getLocalBounds().removeFromTop (getHeight() / 2), juce::Justification::centredBottom);
    g.setFont (juce::Font (14.0f));
    g.drawText ("Editor and librarian", getLocalBounds().removeFromBottom (getHeight() / 2).removeFromTop (40),
                juce::Justification::centred);
}

void AboutPanel::timerCallback()
{
    stopTimer();

    if (onTimeout)
        onTimeout();
}

} // namespace karvex
