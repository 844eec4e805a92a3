/*
 * Shows the close cross of a window and passes its clicks on. Mouse releases and direct calls both
 * go through sendWinToolClicked, which hands the zone to the registered listeners.
 */
#include "ui/widgets/WinMovCan.h"

#include "ui/widgets/SkinPictures.h"

namespace karvex
{

WinMovCan::WinMovCan()
    : stripImage (SkinPictures::load (SkinPicture::windowTools))
{
    setSize (stripWidth, stripHeight);
}

WinMovCan::~WinMovCan() = default;

void WinMovCan::addListener (winToolListener* listener)
{
    listeners.add (listener);
}

void WinMovCan::sendWinToolClicked (int zone)
{
    listeners.callLastFirst ([self = this, zone] (winToolListener& l) { l.winToolClicked (self, zone); });
}

void WinMovCan::paint (juce::Graphics& g)
{
    // Copies source columns 36 to 52 to the left edge; the cross fills the upper 15 of the strip's
    // 30 rows.
    if (stripImage.isValid())
        g.drawImage (stripImage, 0, 0, crossWidth, crossHeight, crossX, 0, crossWidth, crossHeight);
}

void WinMovCan::mouseDown (const juce::MouseEvent&)
{
    // The strip acts on the release.
}

void WinMovCan::mouseUp (const juce::MouseEvent&)
{
    // Not tested against the strip's area: a press on the strip always closes.
    sendWinToolClicked (WinToolZone::Close);
}

void WinMovCan::mouseMove (const juce::MouseEvent&)
{
    // Further moves cost no repaint until mouseExit clears the flag.
    if (pointerOver)
        return;

    pointerOver = true;
    repaint();
}

void WinMovCan::mouseExit (const juce::MouseEvent&)
{
    pointerOver = false;
    repaint();
}

} // namespace karvex
