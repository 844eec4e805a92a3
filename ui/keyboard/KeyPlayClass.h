#pragma once

#include "ui/keyboard/ComputerKeys.h"
#include "ui/widgets/ListenerList.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class MidiCntrState;

/** Whoever takes the keys and mouse of a key-play strip: the main window, the
    keyboard panel, the library manager window. */
class KeyPlayListener
{
public:
    virtual ~KeyPlayListener() = default;

    /** Never called. */
    virtual void keyPlayReserved() {}

    /** A key arrived on the strip of this source id (the panel in front);
        true when the listener used it. */
    virtual bool keyCommand (int sourceId, int keyCode, bool shift, bool alt, bool ctrl, bool command) = 0;

    /** Mouse on the strip, in the coordinates of the strip's parent. */
    virtual void keyPlayMouseDown (int x, int y) = 0;
    virtual void keyPlayMouseUp (int x, int y) = 0;
    virtual void keyPlayMouseDrag (int x, int y) = 0;
};

/** The small strip that holds the keyboard focus for its window. It turns key
    presses into command codes for its listeners, plays the synthesizer from
    the letter keys (with Shift, while settings byte 220 is 1), shows what it
    played for 750 ms, and hands mouse presses on it to its listeners so that
    they can move their panel or window.

    It takes the keyboard focus once its window shows, and again whenever its
    window has the focus but no component in it holds the keys (a panel that
    had them closed). It ends the notes of its letter keys when it loses the
    focus or goes. */
class KeyPlayClass : public juce::Component,
                     public juce::Timer
{
public:
    KeyPlayClass (MidiCntrState* state, int sourceId);
    ~KeyPlayClass() override;

    void addListener (KeyPlayListener* listener)    { listeners.add (listener); }

    /** Every listener, last added first; true when any used the key. */
    bool sendKeyCommand (int code, bool shift, bool alt, bool ctrl, bool command);

    /** The command code of a key of the translation table, or -1. */
    static int commandCodeOf (int juceKeyCode);

    /** Whether a code given to the listeners is one of the table's (not a
        character). */
    static bool isCommandCode (int code);

    bool translateKeyPress (const juce::KeyPress& key);

    void setSourceId (int id) noexcept   { sourceId = id; }
    int getSourceId() const noexcept     { return sourceId; }

    /** Tests: which keys count as down when a key goes up (the display's answer
        when empty). */
    void setKeyStateFunction (KeyStateFunction f)   { keyState = std::move (f); }

    /** Takes the keyboard focus now, and keeps trying for a while when the
        window cannot give it yet; never from another of this program's
        windows but windowLeft, the one whose keys the user leaves for this
        strip's window (the main window when the manager opens). After
        another window of ours went (backAfterAWindowWent), the tries stop
        once the user has turned to another application's window. */
    void takeFocusSoon (juce::Component* windowLeft = nullptr, bool backAfterAWindowWent = false);

    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    static constexpr int statusTextMs = 750;

    MidiCntrState* state;
    juce::uint32 backgroundColour = 0xff000000;
    juce::uint32 textColour = 0xffffffff;
    float fontHeight = 12.0f;
    juce::String text;

private:
    /** Keeps the focus with the strip: a few quick tries after showing, then a
        slow watch for a window whose keys nobody takes. */
    struct FocusKeeper : public juce::Timer
    {
        explicit FocusKeeper (KeyPlayClass& s) : strip (s) {}
        void timerCallback() override   { strip.keepFocus(); }
        KeyPlayClass& strip;
        int quickTries = 0;
        bool backAfterAWindowWent = false;
        juce::Component::SafePointer<juce::Component> windowLeft;
    };

    void keepFocus();
    void grabUnlessAnotherWindowHasKeys();

    WidgetListenerList<KeyPlayListener> listeners;
    int sourceId;
    KeyStateFunction keyState;
    FocusKeeper focusKeeper { *this };

    JUCE_DECLARE_NON_COPYABLE (KeyPlayClass)
};

} // namespace karvex
