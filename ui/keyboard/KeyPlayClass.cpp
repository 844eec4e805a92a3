#include "ui/keyboard/KeyPlayClass.h"

#include "model/MidiCntrState.h"
#include "ui/editor/FocusAfterAWindowGoes.h"

namespace karvex
{

namespace
{
    constexpr int quickFocusMs = 50;
    constexpr int quickFocusTries = 40;
    constexpr int focusWatchMs = 250;

    /** The top-level window of another of this program's windows that holds
        the keys (the library manager, a menu), or nullptr. Read from JUCE's
        own record of the focus, never asked of the window system: the window
        it would name may be gone by then, and a GTK host ends at the X error
        of such a question. */
    juce::Component* keyPlayOtherWindowWithKeys (const juce::Component& strip)
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        if (focused == nullptr || ! focused->isShowing()
            || focused->getTopLevelComponent() == strip.getTopLevelComponent())
            return nullptr;

        return focused->getTopLevelComponent();
    }
}

KeyPlayClass::KeyPlayClass (MidiCntrState* model, int id)
    : state (model), sourceId (id)
{
    setWantsKeyboardFocus (true);
    setSize (10, 10);
}

KeyPlayClass::~KeyPlayClass()
{
    focusKeeper.stopTimer();
    stopTimer();

    if (state != nullptr)
        releaseAllComputerKeyNotes (*state);
}

bool KeyPlayClass::sendKeyCommand (int code, bool shift, bool alt, bool ctrl, bool command)
{
    const int id = sourceId;
    const int keyCode = code & 0xFF;
    bool used = false;

    listeners.callLastFirst ([&] (KeyPlayListener& l)
    {
        if (l.keyCommand (id, keyCode, shift, alt, ctrl, command))
            used = true;
    });

    return used;
}

namespace
{
    struct KeyPlayCommand { int key; int code; };

    using KP = juce::KeyPress;
    const KeyPlayCommand keyPlayCommands[] = {
        { KP::homeKey, 1 },       { KP::endKey, 4 },        { KP::insertKey, 5 },     { KP::backspaceKey, 8 },
        { KP::tabKey, 9 },        { KP::pageUpKey, 11 },    { KP::pageDownKey, 12 },  { KP::returnKey, 13 },
        { KP::escapeKey, 27 },    { KP::leftKey, 28 },      { KP::rightKey, 29 },     { KP::upKey, 30 },
        { KP::downKey, 31 },      { KP::spaceKey, 32 },     { KP::deleteKey, 127 },
        { KP::F1Key, 200 },       { KP::F2Key, 201 },       { KP::F3Key, 202 },       { KP::F4Key, 203 },
        { KP::F5Key, 204 },       { KP::F6Key, 205 },       { KP::F7Key, 206 },       { KP::F8Key, 207 },
        { KP::F9Key, 208 },       { KP::F10Key, 209 },      { KP::F11Key, 210 },      { KP::F12Key, 211 },
    };
}

int KeyPlayClass::commandCodeOf (int k)
{
    for (const auto& e : keyPlayCommands)
        if (e.key == k)
            return e.code;

    return -1;
}

bool KeyPlayClass::isCommandCode (int code)
{
    return std::any_of (std::begin (keyPlayCommands), std::end (keyPlayCommands),
                        [code] (const KeyPlayCommand& e) { return e.code == code; });
}

bool KeyPlayClass::translateKeyPress (const juce::KeyPress& key)
{
    if (state != nullptr)
        state->setKeyStatusText ({});

    const auto mods = key.getModifiers();
    const bool shift = mods.isShiftDown(), alt = mods.isAltDown(), ctrl = mods.isCtrlDown();
    const int keyCode = key.getKeyCode();
    const int command = commandCodeOf (keyCode);

    if (command >= 0)
        return sendKeyCommand (command, shift, alt, ctrl, ctrl);

    if ((shift || alt || ctrl) && sendKeyCommand (keyCode, shift, alt, ctrl, ctrl))
        return true;

    if (state == nullptr || keyCode > 255 || ! shift
        || state->getSettingByte (SettingsBlock::computerKeysByte) != 1)
        return false;

    // The letters' key codes are upper-case: Shift+Z plays "z".
    const juce::juce_wchar c = (keyCode >= 'a' && keyCode <= 'z') ? (juce::juce_wchar) keyCode
                                                                 : (juce::juce_wchar) (keyCode + 32);
    return playComputerKey (*state, c);
}

bool KeyPlayClass::keyPressed (const juce::KeyPress& key)
{
    if (! translateKeyPress (key))
        return false;

    text = state != nullptr ? state->keyStatusText : juce::String();
    repaint();
    startTimer (statusTextMs);
    return true;
}

bool KeyPlayClass::keyStateChanged (bool)
{
    return state != nullptr && releaseComputerKeyNotes (*state, keyState);
}

void KeyPlayClass::timerCallback()
{
    stopTimer();
    text.clear();
    repaint();
}

void KeyPlayClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (textColour));
    g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
    g.drawText (text, 0, 0, 400, getHeight(), juce::Justification::centredLeft, true);
}

void KeyPlayClass::mouseDown (const juce::MouseEvent& e)
{
    const int x = getX() + e.x, y = getY() + e.y;
    listeners.callLastFirst ([x, y] (KeyPlayListener& l) { l.keyPlayMouseDown (x, y); });
}

void KeyPlayClass::mouseDrag (const juce::MouseEvent& e)
{
    const int x = getX() + e.x, y = getY() + e.y;
    listeners.callLastFirst ([x, y] (KeyPlayListener& l) { l.keyPlayMouseDrag (x, y); });
}

void KeyPlayClass::mouseUp (const juce::MouseEvent& e)
{
    const int x = getX() + e.x, y = getY() + e.y;
    listeners.callLastFirst ([x, y] (KeyPlayListener& l) { l.keyPlayMouseUp (x, y); });
}

void KeyPlayClass::focusGained (FocusChangeType)
{
    // Asked for and had: the window the user left is no longer to be taken
    // from (a finder opened there takes the keys back for good).
    focusKeeper.quickTries = 0;
    focusKeeper.windowLeft = nullptr;
}

void KeyPlayClass::focusLost (FocusChangeType)
{
    // The key-ups of held letters go elsewhere from now on.
    if (state != nullptr)
        releaseAllComputerKeyNotes (*state);
}

void KeyPlayClass::visibilityChanged()
{
    takeFocusSoon (nullptr);
}

void KeyPlayClass::parentHierarchyChanged()
{
    takeFocusSoon (nullptr);
}

void KeyPlayClass::takeFocusSoon (juce::Component* windowLeft, bool backAfterAWindowWent)
{
    if (! isShowing())
    {
        focusKeeper.stopTimer();
        return;
    }

    // A strip that has the keys already takes them from no other window.
    focusKeeper.quickTries = quickFocusTries;
    focusKeeper.backAfterAWindowWent = backAfterAWindowWent;
    focusKeeper.windowLeft = hasKeyboardFocus (false) ? nullptr : windowLeft;
    grabUnlessAnotherWindowHasKeys();

    focusKeeper.startTimer (quickFocusMs);
}

void KeyPlayClass::grabUnlessAnotherWindowHasKeys()
{
    // A grab moves the window system's focus too: never take it from another
    // of our windows in front (the strip may have been shown again behind
    // it), only from the one the user left for this.
    auto* other = keyPlayOtherWindowWithKeys (*this);

    if (other == nullptr || other == focusKeeper.windowLeft.getComponent())
        grabKeyboardFocus();
}

void KeyPlayClass::keepFocus()
{
    if (! isShowing())
    {
        focusKeeper.stopTimer();
        return;
    }

    if (hasKeyboardFocus (false))
    {
        focusKeeper.quickTries = 0;
        focusKeeper.windowLeft = nullptr;
    }
    else if (focusKeeper.quickTries > 0)
    {
        // The window may not be able to take the focus yet; but once the
        // user turned to another application's window, the keys stay there.
        --focusKeeper.quickTries;

        if (focusKeeper.backAfterAWindowWent && FocusAfterAWindowGoes::userTurnedToAnotherWindow())
            focusKeeper.quickTries = 0;
        else
            grabUnlessAnotherWindowHasKeys();
    }
    else
    {
        // Take the keys back only inside our own window, when JUCE records
        // the focus there and nothing else holds them: never from another
        // program or window. A container of the strip (the window itself,
        // given the focus by the window system) holds them for nobody, nor
        // does a panel that went.
        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        if (focused != nullptr && focused->getTopLevelComponent() == getTopLevelComponent()
            && (! focused->isShowing() || focused->isParentOf (this)))
            grabKeyboardFocus();
    }

    const int interval = focusKeeper.quickTries > 0 ? quickFocusMs : focusWatchMs;

    if (focusKeeper.getTimerInterval() != interval)
        focusKeeper.startTimer (interval);
}

} // namespace karvex
