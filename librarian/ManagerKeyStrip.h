#pragma once

#include "ui/widgets/ListenerList.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

// ---- Stand-in for the key-play strip (KeyPlayClass with KeyPlayListener) ----
// The library manager's strip over its title bar: it takes the keyboard focus,
// turns each key into a command code (Escape 27, the cursor keys 28-31, F1-F12
// 200-211, ...) for its listeners, and hands mouse presses and drags on it to
// them in its parent's coordinates. When the shared key-play strip lands, the
// manager takes that one instead and this file goes.
class ManagerKeyStrip : public juce::Component
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** Returns true when the key was used; later listeners then do not get it. */
        virtual bool keyCommand (int sourceId, int keyCode, bool shift, bool alt, bool ctrl, bool command) = 0;
        virtual void keyPlayMouseDown (int x, int y) = 0;
        virtual void keyPlayMouseUp (int, int) {}
        virtual void keyPlayMouseDrag (int x, int y) = 0;
    };

    explicit ManagerKeyStrip (int sourceId);

    void addListener (Listener* l)      { listeners.add (l); }

    /** The command code of a key press: a named key's code, else the low
        byte of its character; 0 when it has none. */
    static int commandCodeOf (const juce::KeyPress& key);

    /** Reports a command code as a key press on the strip does; returns
        whether a listener used it. */
    bool sendKeyCommand (int code, juce::ModifierKeys mods = {});

    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    int sourceId;
    juce::Colour backgroundColour { 0x000a0a0a }, textColour { 0xffffffff };

private:
    juce::Point<int> inParent (const juce::MouseEvent& e) const;

    WidgetListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ManagerKeyStrip)
};
// ---- end of stand-in ----

} // namespace karvex
