#include "ui/editor/AboutPanel.h"

#include "ui/widgets/SkinPictures.h"

#include <cmath>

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
    // The artwork is wider than the content area it is placed by: in a
    // narrower window it would be cut at the right, and in one narrower or
    // lower than itself on both sides or at the foot.
    contentScale = juce::jmin (1.0f, (float) width / (float) artworkWidth, (float) height / (float) artworkHeight);
    const int room = (int) std::floor ((float) width / contentScale);
    const int roomHeight = (int) std::floor ((float) height / contentScale);

    contentX = juce::jlimit (0, juce::jmax (0, room - artworkWidth), (room - contentWidth) / 2);
    contentY = juce::jmin (juce::jmax (0, (roomHeight - contentHeight) / 3), juce::jmax (0, roomHeight - artworkHeight));
    setBounds (0, 0, width, height);
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
}

juce::String AboutPanel::getVersionLine() const
{
    return "Version " + version + " " + " - March 25, 2025" + " *";
}

juce::Rectangle<float> AboutPanel::artworkArea() const
{
    return juce::Rectangle<int> (contentX, contentY, artworkWidth, artworkHeight).toFloat()
               .transformedBy (juce::AffineTransform::scale (contentScale));
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xcc000000));

    if (artwork.isValid())
        g.drawImage (artwork, artworkArea(), juce::RectanglePlacement::stretchToFit);

    // The version line is placed in the artwork, scaled with it.
    if (contentScale < 1.0f)
        g.addTransform (juce::AffineTransform::scale (contentScale));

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
