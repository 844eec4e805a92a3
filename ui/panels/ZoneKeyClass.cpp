/*
 * Draws a keyboard picture and shades it from the split key's x to the right edge. setSplitKey
 * stores the note as given and repaints; noteToStripX limits it when the shade is placed. A mouse
 * release inside the strip sends a change message.
 */
#include "ui/panels/ZoneKeyClass.h"

#include "ui/widgets/SkinPictures.h"

namespace karvex
{

ZoneKeyClass::ZoneKeyClass()
    : picture (SkinPictures::load (SkinPicture::zoneKeys))
{
    setSize (stripWidth, stripHeight);
}

ZoneKeyClass::~ZoneKeyClass() = default;

void ZoneKeyClass::setSplitKey (int note)
{
    splitKey = note;
    repaint();
}

int ZoneKeyClass::noteToStripX (int note) noexcept
{
    static constexpr int inOctave[12] { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 };
    const int n = juce::jlimit (0, 127, note);
    // Note 64 is five octaves and four keys up: 5 * 25 + 10 = 135.
    return (n / 12) * 25 + inOctave[n % 12];
}

void ZoneKeyClass::paint (juce::Graphics& g)
{
    const int w = (int) ((float) stripWidth * scale), h = (int) ((float) stripHeight * scale);
    g.drawImage (picture, 0, 0, w, h, 0, 0, picture.getWidth(), picture.getHeight());

    const int e = (int) ((float) noteToStripX (splitKey) * scale);
    g.setColour (juce::Colour (shadeColour));
    g.fillRect (e, 0, getWidth() - e, h);
}

void ZoneKeyClass::mouseUp (const juce::MouseEvent& e)
{
    if (e.x >= 0 && e.x <= getWidth() && e.y >= 0 && e.y <= getHeight())
        sendChangeMessage();
}

} // namespace karvex
