#pragma once

// Where the window system's keyboard focus goes when a window of ours leaves
// the screen (a menu's, the library manager's). A window manager hands the
// focus on by rules of its own when a window goes, and a host offered the
// focus by the window manager takes it for its own window; both stamp their
// requests with the moment the window went, or with the last event they had
// seen before it. The window system ignores a focus request stamped earlier
// than the focus's last change, but not one of the same millisecond.

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** Makes every request of the menu's window (just put on the desktop) for
    the window system's focus one that the window system ignores: JUCE asks
    for it at every button press in a window, the menu's too, and when the
    menu's window went, the focus fell to the screen's root and a window
    manager gave it to a window of its own choosing (Openbox to the host's
    main window). The keys stay where they were while the menu is open
    (JUCE hands them to the menu, which is modal), and a click in it leaves
    them there. */
void keepMenuWindowFromTakingTheFocus (juce::Component& menuWindow);

/** Gives the window of peer the window system's focus anew, even when it
    has it, once the window system's clock has passed the moment a window
    of ours went (a round trip, then two milliseconds): whatever a window
    manager or a host asks for the focus with a stamp of that moment, or
    earlier, is then ignored, in whatever order it comes, while a later act
    of the user, stamped with its own time, still wins. Nothing when the
    window cannot take the focus (not viewable). Message thread. */
void takeFocusAfterAWindowWent (juce::ComponentPeer& peer);

} // namespace karvex
