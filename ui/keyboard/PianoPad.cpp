/*
 * Draws a row of piano keys and turns mouse presses on them into note-on and note-off messages. A
 * transparent overlay on top takes the mouse, works out which key is hit and calls its press() or
 * release(). The key derives velocity and note from the settings, sends them through the shared
 * MidiCntrState and repaints shortly afterwards from its timer. PianoPad owns the keys and lends
 * the overlay raw pointers; until applyScale() has placed the keys and set the overlay's key
 * count, no key can be hit.
 */
#include "ui/keyboard/PianoPad.h"

#include "model/MidiCntrState.h"
#include "ui/keyboard/ComputerKeys.h"
#include "ui/widgets/ZysResor.h"

namespace karvex
{

//==============================================================================
KeyOverlay::KeyOverlay()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

int KeyOverlay::keyAt (int x, int y) const
{
    if (keyCount <= 1 || keys[1] == nullptr)
        return -1;

    // Key 1 is black, so its height marks the black keys' foot. At scale 1, x = 20 gives key 1 at
    // y = 50 but key 0 at y = 120.
    if (y < keys[1]->getHeight())
    {
        int found = 0;

        for (int j = 0; j < keyCount; ++j)
            if (keys[(size_t) j]->hitLeft <= (float) x)
                found = j;

        return found;
    }

    int found = -1;

    for (int j = 0; j < keyCount; ++j)
        if (keys[(size_t) j]->keyType == 0 && keys[(size_t) j]->getX() <= x)
            found = j;

    return found;
}

void KeyOverlay::mouseDown (const juce::MouseEvent& e)
{
    const int k = keyAt (e.x, e.y);

    if (k >= 0 && k < keyCount)
        keys[(size_t) k]->press (e.y);
}

void KeyOverlay::mouseDrag (const juce::MouseEvent& e)
{
    const int k = keyAt (e.x, e.y);

    if (k < 0 || k >= keyCount || k == currentKey)
        return;

    // The first drag event after mouseDown only records the key, as press() ignores one already
    // down. Moving on takes two events: one releases the current key, the next presses whatever
    // lies under the mouse.
    if (currentKey == -1)
    {
        currentKey = k;
        keys[(size_t) k]->press (e.y);
    }
    else
    {
        keys[(size_t) currentKey]->release();
        currentKey = -1;
    }
}

void KeyOverlay::mouseUp (const juce::MouseEvent&)
{
    // mouseDown leaves currentKey alone, so its key may not be the one recorded there; releasing
    // all of them catches it.
    for (int j = 0; j < keyCount; ++j)
        keys[(size_t) j]->release();
}

//==============================================================================
PianoKey::PianoKey (MidiCntrState* model, int type, int index)
    : state (model), keyType (type), keyIndex (index)
{
    setOpaque (true);
}

PianoKey::~PianoKey()
{
    stopTimer();
}

void PianoKey::press (int y)
{
    if (down || state == nullptr)
        return;

    const int setting = (juce::int8) state->getSettingByte (SettingsBlock::keyboardVelocityByte);
    int v = setting;

    // Settings of 6 and up are the velocity itself; lower ones, including bytes read as negative,
    // take it from the hit position. A white key hit at y = 102 gives 50 * 1.27, cut to 63. The
    // floor of 5 avoids velocity 0, which MIDI treats as a note-off.
    if (setting < 6)
    {
        if (y > 152)
            return;

        int e;

        if (keyType == 1)
        {
            e = y <= 100 ? y : 127;
        }
        else
        {
            const int yy = juce::jmax (y - 52, 0);
            e = yy > 127 ? 254 - yy : yy;
        }

        v = juce::jlimit (5, 127, (int) ((float) e * 1.27f));
    }

    const int n = (juce::int8) state->getSettingByte (SettingsBlock::keyboardOctaveByte) + keyIndex;

    if (n < 0 || n > 127)
        return;

    velocity = v;
    // Kept for release(): the octave or channel setting may change while the key is held, and the
    // note-off must still match.
    note = n;
    channel = state->midiChannel;
    sendKeyboardNoteOn (*state, channel, note, velocity);
    down = true;
    // A release within this delay restarts the same timer, so the pressed picture may never show.
    startTimer (pressPictureMs);
}

void PianoKey::release()
{
    if (! down)
        return;

    velocity = 0;
    down = false;

    if (state != nullptr)
        sendKeyboardNoteOff (*state, channel, note);

    startTimer (releasePictureMs);
}

void PianoKey::timerCallback()
{
    stopTimer();
    repaint();
}

void PianoKey::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);

    if (state == nullptr)
        return;

    auto& skin = state->getSkin();

    if (keyType == 1)
        g.drawImage (down ? skin.blackKeyDownImage : skin.blackKeyImage, 0, 0, (int) (16 * scale), (int) (100 * scale),
                     0, 0, 16, 100);
    else
        g.drawImage (down ? skin.whiteKeyDownImage : skin.whiteKeyImage, 0, 0, (int) (25 * scale), (int) (152 * scale),
                     0, 0, 25, 152);

    shownPressed = down;
}

//==============================================================================
PianoPad::PianoPad (MidiCntrState* model)
    : state (model)
{
    setOpaque (true);

    static constexpr int types[12] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };
    static constexpr int offsets[12] = { 25, 15, 25, 44, 25, 25, 90, 25, 116, 25, 142, 25 };

    for (size_t i = 0; i < keyTypes.size(); ++i)
    {
        keyTypes[i] = types[i % 12];
        blackKeyOffsets[i] = offsets[i % 12];
    }

    for (int i = 0; i < keyCount; ++i)
    {
        keys[(size_t) i] = std::make_unique<PianoKey> (state, keyTypes[(size_t) i], i);
        addAndMakeVisible (*keys[(size_t) i]);
        overlay.keys[(size_t) i] = keys[(size_t) i].get();
    }

    addAndMakeVisible (overlay);
    setBounds (232, 20, 900, 151);
}

PianoPad::~PianoPad()
{
    // Keys still down end their notes before they go.
    releaseHeldKeys();
}

void PianoPad::releaseHeldKeys()
{
    for (auto& key : keys)
        if (key != nullptr)
            key->release();
}

void PianoPad::applyScale (float x)
{
    scale = x;
    // Truncated before multiplying, so the 38 white keys fill the width exactly: at 0.9 that is 22
    // * 38 = 836.
    const int d = (int) (25.0f * x);
    setBounds ((int) (232 * x), (int) (20 * x), d * 38, (int) (151 * x));

    for (auto& key : keys)
        key->scale = x;

    int sum = 0;

    for (int i = 0; i < keyCount; ++i)
    {
        auto& key = *keys[(size_t) i];

        if (key.keyType == 0)
        {
            key.setBounds (sum, 0, d, (int) (152.0f * x));
            key.baseX = sum;
            key.hitLeft = (float) sum;
            sum += d;
        }
    }

    for (int i = 0; i < keyCount; ++i)
    {
        auto& key = *keys[(size_t) i];

        if (key.keyType != 1)
            continue;

        const int bx = (int) ((float) (d * 7 * (i / 12)) + (float) blackKeyOffsets[(size_t) i] * x);
        const int bw = (int) (16.0f * x);
        key.setBounds (bx, 0, bw, (int) (100.0f * x));
        key.baseX = bx;
        key.hitLeft = (float) bx;

        // Overwrites the white key's value from the first loop, so this loop must run second. At
        // scale 1, key 2 moves from 25 to 15 + 16 + 2 = 33.
        if (i + 1 < keyCount)
            keys[(size_t) i + 1]->hitLeft = (float) bx + (float) bw + 2.0f * x;

        // Setting an unchanged flag does nothing in JUCE, so it is cleared first to force the key
        // to the front. The overlay does the same last and ends up above the black keys.
        key.setAlwaysOnTop (false);
        key.setAlwaysOnTop (true);
    }

    overlay.setBounds (0, 0, getWidth(), (int) (152.0f * x));
    overlay.setAlwaysOnTop (false);
    overlay.setAlwaysOnTop (true);
    overlay.keyCount = keyCount;
}

void PianoPad::paint (juce::Graphics& g)
{
    // The pad is declared opaque, so it must fill its whole area itself.
    g.fillAll (juce::Colour (0xff111111));
}

} // namespace karvex
