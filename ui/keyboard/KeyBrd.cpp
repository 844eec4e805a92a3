/*
 * Shows the on-screen keyboard panel and turns mouse gestures on it into settings, MIDI messages
 * and panel moves. The velocity bar and octave strip write their values as settings bytes of the
 * shared model, while a wheel moved by the user sends straight to the synthesizer on the model's
 * channel. The panel lays its children out at scale 1, reads both bytes once, and lays most of
 * them out again when the width changes. Presses on its title bar and on the key-play strip run
 * through the same start, drag and end steps. Notes still held are ended when the panel loses the
 * focus, is hidden or is destroyed.
 */
#include "ui/keyboard/KeyBrd.h"

#include "model/MidiCntrState.h"
#include "ui/keyboard/ComputerKeys.h"
#include "ui/widgets/SkinPictures.h"

namespace karvex
{

// Whole octaves take 25 pixels and the table gives the place inside one: note 65 is 5 * 25 + 11 =
// 136. Negative notes count as 0, since a negative remainder would index before the table.
int noteToStripX (int note)
{
    static constexpr int offset[12] = { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 };
    const int n = juce::jmax (0, note);
    return (n / 12) * 25 + offset[n % 12];
}

// Counts white keys of 3.573 pixels, seven to the octave, then adds the black keys passed: add[c]
// inside the octave and 5 for each whole one. For p = 130, w is 36.4, so octave 5 and c = 1,
// giving 37 + 25 = 62. The result is a white key's note for p from 0 up; a negative p can give a
// negative note, which setBaseNote turns into 0.
int stripXToNote (float p)
{
    static constexpr int add[7] = { 0, 1, 2, 2, 3, 4, 5 };
    const float w = p / 3.573f;
    const int octave = (int) (w / 7.0f);
    const int c = juce::jlimit (0, 6, (int) (w - 7.0f * (float) octave));
    return (int) (w + (float) add[c]) + 5 * octave;
}

//==============================================================================
VelIndClass::VelIndClass (MidiCntrState* model)
    : state (model), labelImage (SkinPictures::load (SkinPicture::velocityLabel))
{
}

// The starting velocity of -1 equals no limited value, so the first call gets past the test below
// and writes the byte.
void VelIndClass::setVelocity (int v)
{
    v = juce::jlimit (0, 127, v);

    if (v == velocity)
        return;

    // Stored before the byte is written, so a call that comes back with the same value ends at the
    // test above.
    velocity = v;

    if (state != nullptr)
        state->setSettingByte (SettingsBlock::keyboardVelocityByte, v);

    // The bar, its outline and the figure beside it: the whole indicator.
    repaint();
}

void VelIndClass::paint (juce::Graphics& g)
{
    const float s = scale;
    const float b = 103.0f * s;

    if (labelImage.isValid())
        g.drawImage (labelImage, (int) (26 * s), (int) (16 * s), (int) (27 * s), (int) (13 * s), 0, 0, 27, 13);

    const juce::Rectangle<float> bar (0.0f, 16.0f * s, 15.0f * s, b);
    g.setColour (juce::Colour (0x66374c53));
    g.fillRoundedRectangle (bar, 3.0f * s);
    g.setColour (juce::Colour (0xff101010));
    // The dark part covers the bar from the top down and leaves the velocity's share visible: at
    // 100 and scale 1 it is 27 * 103 / 127, about 22 pixels. A velocity still at -1 counts as 0,
    // or the cover would outgrow the bar.
    g.fillRoundedRectangle (bar.withHeight ((float) (127 - juce::jmax (0, velocity)) * b / 127.0f), 3.0f * s);
    g.setColour (juce::Colour (0xff4d5051));
    g.drawRoundedRectangle (bar, 3.0f * s, 1.6f * s);

    g.setColour (juce::Colour (0xff76bdd2));
    g.setFont (juce::Font ("Arial", 11.0f * s, juce::Font::plain));
    g.drawText (juce::String (velocity), (int) (26 * s), (int) (16 * s), (int) (25 * s), (int) (13 * s),
                juce::Justification::centred, false);

    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 10.0f * s, juce::Font::plain));
    g.drawText ("Note Velocity", 0, 0, (int) (80 * s), (int) (13 * s), juce::Justification::centredLeft, false);
}

void VelIndClass::mouseDown (const juce::MouseEvent& e)
{
    // Decided anew at each press, which is why no mouse-up handler has to clear it. The press
    // itself leaves the velocity alone.
    dragging = (float) e.x < 40.0f * scale;
}

void VelIndClass::mouseDrag (const juce::MouseEvent& e)
{
    // The height of the pointer is the value itself, not a distance from the press: y = 27 gives
    // 100. Dragging beyond either end is limited in setVelocity.
    if (dragging)
        setVelocity (127 - e.y);
}

//==============================================================================
WheelCnt::WheelCnt (MidiCntrState* model, int startValue, bool pitch)
    : state (model)
{
    // The start value is set before the wheel knows its kind: nothing is sent.
    setValue (startValue, false);
    isPitch = pitch;
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void WheelCnt::setValue (int v, bool fromUser)
{
    lastFromUser = fromUser;

    if ((float) v < minimum)
        v = (int) minimum;
    else if ((float) v > maximum)
        v = (int) maximum;

    // Tested after limiting, so pushing against an end sends nothing again.
    if ((float) v == value)
        return;

    value = (float) v;
    // Maps 0-127 onto pictures 0-34 of the strip; 64 gives 17, the middle one.
    frame = juce::jlimit (0, 34, (int) ((float) v * frameFactor));

    if (fromUser && state != nullptr)
    {
        // Widens the 7-bit position to the 14-bit range of pitch bend: 64 becomes 8192, the
        // centre, and 127 becomes 16256.
        if (isPitch)
            sendPitchWheel (*state, state->midiChannel, (int) (value * 128.0f));
        else if (! isPitch)
            sendModWheel (*state, state->midiChannel, v);
    }

    repaint();
}

void WheelCnt::paint (juce::Graphics& g)
{
    // The keyboard starts hidden in most windows: its 1888-pixel strip is
    // decoded when a wheel is first drawn, not with every window.
    if (wheelImage.isNull())
        wheelImage = SkinPictures::load (SkinPicture::wheelStrip);

    if (wheelImage.isValid())
        g.drawImage (wheelImage, 0, 0, (int) (31 * scale), (int) (112 * scale), frame * 54, 0, 55, 200);
}

void WheelCnt::mouseDown (const juce::MouseEvent& e)
{
    // Drags are measured from this point and value, so the wheel does not jump to the pointer when
    // grabbed. From 64, ten pixels up gives 74.
    mouseDownY = e.y;
    mouseDownValue = (int) value;
}

void WheelCnt::mouseDrag (const juce::MouseEvent& e)
{
    const int v = mouseDownValue + mouseDownY - e.y;

    if ((float) v != value)
        setValue (v, true);
}

void WheelCnt::mouseUp (const juce::MouseEvent&)
{
    // Passed as a user's move so that the synthesizer gets the centre value too; the modulation
    // wheel stays where it was left.
    if (isPitch)
        setValue (64, true);
}

void WheelCnt::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // One step for each event, whatever the size of the delta; a purely horizontal scroll has a
    // deltaY of 0 and changes nothing.
    if (wheel.deltaY > 0)
        setValue ((int) value + 1, true);
    else if (wheel.deltaY < 0)
        setValue ((int) value - 1, true);
}

//==============================================================================
OctaveKeyClass::OctaveKeyClass (MidiCntrState* model)
    : state (model), stripImage (SkinPictures::load (SkinPicture::octaveStrip))
{
    setOpaque (true);
    setSize (269, 18);
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

// Leaves the settings byte alone, so showing a value that came from the model writes nothing back;
// pick does the writing. 65 becomes 60, and negative notes become 0.
void OctaveKeyClass::setBaseNote (int n)
{
    baseNote = n < 12 ? 0 : (n >= 72 ? 72 : n / 12 * 12);
    repaint();
}

void OctaveKeyClass::paint (juce::Graphics& g)
{
    const float s = scale;

    if (stripImage.isValid())
        g.drawImage (stripImage, 0, 0, (int) (269 * s), (int) (18 * s), 0, 0, 269, 18);
    else
        g.fillAll (juce::Colour (0xff202020));

    g.setColour (juce::Colour (0x66000000));
    const int h = (int) (18 * s);
    // Shades what lies outside the piano's range. With base note 36 the clear part runs from x =
    // 75 to note 101 at x = 211, unscaled. The width of 270 overshoots on purpose of reaching the
    // right edge, and the component clips it.
    g.fillRect (juce::jmax (0, (int) ((float) noteToStripX (baseNote + keyCount) * s)), 0, juce::roundToInt (270 * s), h);
    g.fillRect (0, 0, (int) ((float) noteToStripX (baseNote) * s), h);
}

void OctaveKeyClass::pick (int x)
{
    if (x < 0 || x > getWidth())
        return;

    // Undoes the scale, then shifts left so that the range starts below the click. At scale 0.7, x
    // = 100 gives 142.9 - 17.5 = 125.4, which is note 60.
    const float p = (float) x / scale - 25.0f * scale;
    setBaseNote (stripXToNote (p));

    // Taken after setBaseNote, so the byte holds the rounded note and not the one under the
    // pointer.
    if (state != nullptr)
        state->setSettingByte (SettingsBlock::keyboardOctaveByte, baseNote);
}

void OctaveKeyClass::mouseDown (const juce::MouseEvent& e)
{
    pick (e.x);
}

void OctaveKeyClass::mouseDrag (const juce::MouseEvent& e)
{
    pick (e.x);
}

//==============================================================================
KeyBrd::KeyBrd (MidiCntrState* owner)
    : model (owner),
      keyPlayStrip (owner, 0),
      octaveStrip (owner),
      modWheel (owner, 0, false),
      pitchWheel (owner, 64, true),
      velocityIndicator (owner),
      piano (owner),
      wheelWellImage (SkinPictures::load (SkinPicture::wheelWell)),
      titleBarImage (SkinPictures::load (SkinPicture::keyboardTitleBar))
{
    setOpaque (true);

    addAndMakeVisible (velocityIndicator);
    velocityIndicator.setBounds (35, 38, 70, 120);
    pitchWheel.setBasePosition (110);
    addAndMakeVisible (pitchWheel);
    pitchWheel.setBounds (110, 45, 31, 112);
    modWheel.setBasePosition (170);
    addAndMakeVisible (modWheel);
    modWheel.setBounds (170, 45, 31, 112);
    addAndMakeVisible (octaveStrip);
    // Matches the strip's own starting scale of 0.7; applyScale multiplies that factor by the
    // panel's scale.
    octaveStrip.setBounds ((int) (55 * 0.7f), (int) (37 * 0.7f), (int) (269 * 0.7f), (int) (16 * 0.7f));
    addAndMakeVisible (piano);
    piano.applyScale (1.0f);

    // The alpha of 0 lets the title bar show through behind the strip's text.
    keyPlayStrip.backgroundColour = 0x000A0A0A;
    keyPlayStrip.textColour = 0xffffffff;
    keyPlayStrip.fontHeight = 10.0f;
    keyPlayStrip.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    keyPlayStrip.setBounds (400, 4, 200, 12);
    addAndMakeVisible (keyPlayStrip);
    keyPlayStrip.addListener (this);

    if (model != nullptr)
    {
        // Both bytes are read as signed, so 200 arrives as -56 and is shown as 0.
        velocityIndicator.setVelocity ((juce::int8) model->getSettingByte (SettingsBlock::keyboardVelocityByte));
        octaveStrip.setBaseNote ((juce::int8) model->getSettingByte (SettingsBlock::keyboardOctaveByte));
    }
}

KeyBrd::~KeyBrd()
{
    // The strip gives the focus away while every child is still here, so
    // that no focus change reaches the panel while its children go.
    if (keyPlayStrip.hasKeyboardFocus (false))
        keyPlayStrip.giveAwayKeyboardFocus();

    // Needed even when the strip had no focus, since a piano key may be down then.
    releaseHeldKeys();
}

void KeyBrd::applyScale (float newScale, int top, int width, int height)
{
    if (newScale <= 1.0f)
        scale = newScale;

    // Leaving here also keeps a panel that the user dragged where it is, because top is not
    // applied again. The first call always passes, as lastWidth starts at -1.
    if (width == lastWidth)
        return;

    lastWidth = width;
    const float s = scale;
    setBounds (0, top, width, (int) ((float) height * s));

    const float e = 0.7f * s;
    octaveStrip.setScale (e);
    octaveStrip.setBounds ((int) (55 * e), (int) (37 * e), (int) (269 * e), (int) (16 * e));

    for (auto* wheel : { &pitchWheel, &modWheel })
    {
        wheel->setScale (s);
        wheel->setBounds ((int) (wheel->baseX * s), (int) (45 * s), (int) (31 * s), (int) (112 * s));
    }

    piano.applyScale (s);
    velocityIndicator.setScale (s);
    velocityIndicator.setBounds ((int) (35 * s), (int) (38 * s), (int) (70 * s), (int) (120 * s));

    // JUCE ignores a flag that is already set, so it is cleared first; setting it again brings the
    // panel in front of its siblings.
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
}

void KeyBrd::setStatusText (const juce::String& text)
{
    statusText = text;
    repaint (20, 0, 300, 20);
}

void KeyBrd::setVelocity (int v)
{
    velocityIndicator.setVelocity (v);
}

void KeyBrd::setBaseNote (int note)
{
    octaveStrip.setBaseNote (note);
}

void KeyBrd::releaseHeldKeys()
{
    piano.releaseHeldKeys();

    if (model != nullptr)
        releaseAllComputerKeyNotes (*model);
}

void KeyBrd::paint (juce::Graphics& g)
{
    const float s = scale;
    g.fillAll (juce::Colour (0xff111214));

    if (titleBarImage.isValid())
        g.drawImage (titleBarImage, 0, 0, getWidth(), (int) (20 * s), 0, 0, 100, 20);

    if (wheelWellImage.isValid())
    {
        // One picture serves both wells, each starting a pixel left of its wheel and two above it;
        // the wheels are children and draw over it.
        g.drawImage (wheelWellImage, (int) (109 * s), (int) (43 * s), (int) (43 * s), (int) (116 * s), 0, 0, 81, 206);
        g.drawImage (wheelWellImage, (int) (169 * s), (int) (43 * s), (int) (43 * s), (int) (116 * s), 0, 0, 81, 206);
    }

    g.setColour (juce::Colour (0xfff0e5e5));
    g.setFont (juce::Font ("Arial", 12.0f * s, juce::Font::plain));
    g.drawText (statusText, (int) (20 * s), 0, (int) (1000 * s), (int) (20 * s), juce::Justification::centredLeft, true);
}

void KeyBrd::mouseMove (const juce::MouseEvent& e)
{
    const bool onBar = (float) e.y < 20.0f * scale && e.x < getWidth() - rightEdgeMargin;
    setMouseCursor (onBar ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::NormalCursor);
}

// y is in the panel's coordinates. A press on the key-play strip moves the panel wherever it
// lands: applyScale does not shrink that strip, so at scale 0.5 it reaches below the 10-pixel bar.
void KeyBrd::startMove (int y, bool always)
{
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
    moving = always || (float) y < 20.0f * scale;

    if (moving)
        grabY = y;
}

void KeyBrd::dragMove (int x, int y, bool fromStrip)
{
    if (! fromStrip && x > getWidth() - rightEdgeMargin)
    {
        // Ends the move until the next press, even if the pointer comes back, and endMove then
        // sends no message.
        moving = false;
        return;
    }

    if (! moving)
        return;

    // The pointer is measured from the panel, which moves along with it, so grabY stays fixed.
    // Grabbed at 8 and now at 13, the panel goes down 5 and the pointer reads 8 again.
    int top = getY() + (y - grabY);
    const int lowest = (int) ((float) ((model != nullptr ? model->getEditorHeight() : 0) + 18) * scale);

    if (top > lowest)
        top = lowest;

    // Applied last so that it wins: without a model, lowest is at most 18, and the panel still
    // stops at 100.
    if (top < highestTop)
        top = highestTop;

    setBounds (0, top, getWidth(), getHeight());
}

void KeyBrd::endMove()
{
    // Tells the listeners that a move is over, also after a press without a drag. JUCE delivers
    // the message later, not inside this call.
    if (moving)
        sendChangeMessage();
}

void KeyBrd::mouseDown (const juce::MouseEvent& e)    { startMove (e.y, false); }
void KeyBrd::mouseDrag (const juce::MouseEvent& e)    { dragMove (e.x, e.y, false); }
void KeyBrd::mouseUp (const juce::MouseEvent&)        { endMove(); }

void KeyBrd::keyPlayMouseDown (int, int y)            { startMove (y, true); }
void KeyBrd::keyPlayMouseDrag (int x, int y)          { dragMove (x, y, true); }
void KeyBrd::keyPlayMouseUp (int, int)                { endMove(); }

void KeyBrd::focusOfChildComponentChanged (FocusChangeType)
{
    // The keys' releases go elsewhere once the panel no longer has the focus.
    if (! hasKeyboardFocus (true))
        releaseHeldKeys();
}

void KeyBrd::visibilityChanged()
{
    if (! isVisible())
        releaseHeldKeys();
}

} // namespace karvex
