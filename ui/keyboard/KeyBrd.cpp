#include "ui/keyboard/KeyBrd.h"

#include "model/MidiCntrState.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

KeyBrd::KeyBrd (MidiCntrState* owner)
    : model (owner)
{
    setOpaque (true);
}

KeyBrd::~KeyBrd() = default;

void KeyBrd::applyScale (float newScale, int top, int width, int height)
{
    scale = newScale;

    if (width > 0)
        setBounds (0, top, width, height);
}

void KeyBrd::setStatusText (const juce::String& text)
{
    calls.add ("setStatusText " + text);

    if (text != statusText)
    {
        statusText = text;
        repaint (0, 0, getWidth(), statusStripHeight);
    }
}

void KeyBrd::setVelocity (int v)
{
    velocity = v;
    calls.add ("setVelocity " + juce::String (v));
}

void KeyBrd::setBaseNote (int note)
{
    baseNote = note;
    calls.add ("setBaseNote " + juce::String (note));
}

void KeyBrd::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff101010));

    // The status strip: the only part left in view while the keyboard is hidden.
    g.setColour (juce::Colour (0xff2a2a2a));
    g.fillRect (0, 0, getWidth(), statusStripHeight);
    g.setColour (juce::Colour (0xff4a4a4a));
    g.drawHorizontalLine (0, 0.0f, (float) getWidth());
    g.setColour (statusText.contains ("ON-LINE") ? juce::Colour (0xff7fdf7f) : juce::Colour (0xffdfb04f));
    g.setFont (juce::Font (13.0f, juce::Font::bold));
    g.drawText (statusText, 10, 0, 300, statusStripHeight, juce::Justification::centredLeft, true);

    if (model == nullptr || model->skin == nullptr)
        return;

    // The keys below the strip, from the skin's key pictures.
    const auto& white = model->skin->whiteKeyImage;
    const auto& black = model->skin->blackKeyImage;
    const int keysTop = statusStripHeight;
    const int keysHeight = getHeight() - keysTop;

    if (white.isNull() || keysHeight <= 0)
        return;

    const int whiteWidth = juce::jmax (1, (int) (25 * scale));
    int x = 120;

    for (int key = 0; x + whiteWidth <= getWidth() - 10; ++key, x += whiteWidth)
    {
        g.drawImage (white, x, keysTop, whiteWidth, keysHeight, 0, 0, white.getWidth(), white.getHeight());

        const int step = key % 7;

        if (black.isValid() && step != 2 && step != 6 && x + whiteWidth + whiteWidth <= getWidth() - 10)
        {
            const int blackWidth = (int) (16 * scale);
            g.drawImage (black, x + whiteWidth - blackWidth / 2, keysTop, blackWidth, keysHeight * 100 / 152,
                         0, 0, black.getWidth(), black.getHeight());
        }
    }
}

} // namespace karvex
