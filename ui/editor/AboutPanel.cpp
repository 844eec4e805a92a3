#include "ui/editor/AboutPanel.h"

#include "ui/widgets/SkinPictures.h"

namespace karvex
{

AboutPanel::AboutPanel (const juce::String& versionText, int closeAfterMs)
    : version (versionText), timeoutMs (closeAfterMs)
{
    artwork = SkinPictures::load (SkinPicture::aboutArtwork);

    if (timeoutMs > 0)
    {
        closeTimerRunning = true;
        startTimer (juce::jmax (1, timeoutMs));
    }
}

AboutPanel::~AboutPanel()
{
    stopTimer();
}

void AboutPanel::fitToParent (int width, int height)
{
    contentX = (width - contentWidth) / 2;
    contentY = juce::jmax (0, (height - contentHeight) / 3);
    setBounds (0, 0, width, height);
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
}

juce::String AboutPanel::getVersionLine() const
{
    return "Version " + version + " " + " - March 25, 2025" + " *";
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xcc000000));

    if (artwork.isValid())
        g.drawImageAt (artwork, contentX, contentY);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 13.0f, juce::Font::plain));
    g.drawText (getVersionLine(), contentX + 400, contentY + 210, 300, 30, juce::Justification::centred, true);
}

void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

void AboutPanel::timerCallback()
{
    closeTimerRunning = false;
    stopTimer();
    sendChangeMessage();
}

} // namespace karvex
