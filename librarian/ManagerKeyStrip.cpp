/*
 * Turns key presses on a focusable strip into small integer codes and offers each to the listeners
 * until one uses it. A key goes from keyPressed through commandCodeOf to sendKeyCommand, which
 * other code may also call directly with a code of its own. Mouse events go to every listener, and
 * none can claim them.
 */
#include "librarian/ManagerKeyStrip.h"

namespace karvex
{

ManagerKeyStrip::ManagerKeyStrip (int source)
    : sourceId (source)
{
    setWantsKeyboardFocus (true);
}

// Named keys are tested first, then F1 to F12, then the character, because Return or Tab may carry
// a character as well. F3 gives 202. Only the low byte of a character counts, so U+0141 gives
// 0x41, or 65, the same as a capital A.
int ManagerKeyStrip::commandCodeOf (const juce::KeyPress& key)
{
    const int k = key.getKeyCode();

    struct Named { int keyCode; int code; };
    // JUCE's key codes differ between platforms, so they are compared by name and never used as
    // command codes themselves.
    const Named named[] = {
        { juce::KeyPress::homeKey, 1 },     { juce::KeyPress::endKey, 4 },        { juce::KeyPress::insertKey, 5 },
        { juce::KeyPress::backspaceKey, 8 }, { juce::KeyPress::tabKey, 9 },       { juce::KeyPress::pageUpKey, 11 },
        { juce::KeyPress::pageDownKey, 12 }, { juce::KeyPress::returnKey, 13 },   { juce::KeyPress::escapeKey, 27 },
        { juce::KeyPress::leftKey, 28 },     { juce::KeyPress::rightKey, 29 },    { juce::KeyPress::upKey, 30 },
        { juce::KeyPress::downKey, 31 },     { juce::KeyPress::spaceKey, 32 },    { juce::KeyPress::deleteKey, 127 },
    };

    for (auto& n : named)
        if (k == n.keyCode)
            return n.code;

    const int functionKeys[] = { juce::KeyPress::F1Key, juce::KeyPress::F2Key, juce::KeyPress::F3Key, juce::KeyPress::F4Key,
                                 juce::KeyPress::F5Key, juce::KeyPress::F6Key, juce::KeyPress::F7Key, juce::KeyPress::F8Key,
                                 juce::KeyPress::F9Key, juce::KeyPress::F10Key, juce::KeyPress::F11Key, juce::KeyPress::F12Key };

    for (int i = 0; i < 12; ++i)
        if (k == functionKeys[i])
            return 200 + i;

    const auto c = key.getTextCharacter();
    return c != 0 ? (int) (c & 0xff) : (k & 0xff);
}

bool ManagerKeyStrip::sendKeyCommand (int code, juce::ModifierKeys mods)
{
    bool used = false;
    // Copied before the walk, so each listener gets the same id even if one changes the public
    // field.
    const int source = sourceId;

    listeners.callLastFirst ([&] (Listener& l)
    {
        if (! used)
            used = l.keyCommand (source, code, mods.isShiftDown(), mods.isAltDown(), mods.isCtrlDown(), mods.isCommandDown());
    });

    return used;
}

bool ManagerKeyStrip::keyPressed (const juce::KeyPress& key)
{
    const int code = commandCodeOf (key);
    // Code 0 reaches no listener, and a false result lets JUCE offer the key to the parent
    // components.
    return code != 0 && sendKeyCommand (code, key.getModifiers());
}

juce::Point<int> ManagerKeyStrip::inParent (const juce::MouseEvent& e) const
{
    // With the strip at (10, 5), a press at (3, 2) inside it is reported as (13, 7).
    return e.getPosition() + getPosition();
}

void ManagerKeyStrip::mouseDown (const juce::MouseEvent& e)
{
    // The focus is taken before the listeners run, so a listener that moves it elsewhere has the
    // last word.
    if (isShowing())
        grabKeyboardFocus();

    const auto p = inParent (e);
    listeners.callLastFirst ([p] (Listener& l) { l.keyPlayMouseDown (p.x, p.y); });
}

void ManagerKeyStrip::mouseUp (const juce::MouseEvent& e)
{
    const auto p = inParent (e);
    listeners.callLastFirst ([p] (Listener& l) { l.keyPlayMouseUp (p.x, p.y); });
}

void ManagerKeyStrip::mouseDrag (const juce::MouseEvent& e)
{
    const auto p = inParent (e);
    listeners.callLastFirst ([p] (Listener& l) { l.keyPlayMouseDrag (p.x, p.y); });
}

void ManagerKeyStrip::paint (juce::Graphics& g)
{
    // The default colour has zero alpha, so nothing is painted until a more opaque one is set.
    g.fillAll (backgroundColour);
}

} // namespace karvex
