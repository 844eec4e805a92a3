#pragma once

// Where the window system's keyboard focus goes when a window of ours leaves
// the screen (a menu's, the library manager's). A window manager hands the
// focus on by rules of its own when a window goes, and a host offered the
// focus by the window manager takes it for its own window; both stamp their
// requests with the moment the window went, or with the last event they had
// seen before it. The window system ignores a focus request stamped earlier
// than the focus's last change, but not one of the same millisecond; and
// one stamped "now" (CurrentTime) beats every click the user made before it
// arrived, in any window of any application.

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

/** The keys' way back to the window of holder after the user's act sent
    another window of ours off the screen (a choice in a menu, the library
    manager closed).

    Made while the act is handled, before that window goes: if by then the
    window system's focus is in a window of another client (the user clicked
    there while the act waited to be handled), the keys stay there and
    nothing here asks for them.

    windowWent(), right after the window left the screen, takes the window
    system's clock then, plus a millisecond, as the stamp of every request
    for the keys that follows: whatever a window manager or a host asks in
    answer to the window's going carries at most that moment, and whatever
    the user does after it a later one, in whatever order the requests
    arrive. Until this object goes it is also the user time of holder's
    window (_NET_WM_USER_TIME), which JUCE stamps its own requests for that
    window with (a grab, a window brought to the front), where it would
    otherwise stamp them "now"; afterwards JUCE stamps them "now" again, as
    a click of the user's in the window wants.

    Every X request about a window that may be gone (the host's, another
    client's, ours inside the host's) goes through an error trap: a GTK
    host ends the process at the first X error that reaches it. Message
    thread. */
class FocusAfterAWindowGoes
{
public:
    explicit FocusAfterAWindowGoes (juce::Component& holder);
    ~FocusAfterAWindowGoes();

    /** Whether the focus was in another client's window when the act was
        handled. */
    bool userTurnedElsewhere() const noexcept    { return turnedElsewhere; }

    /** Right after the window left the screen (unmapped). */
    void windowWent();

    /** Gives holder's window the window system's focus anew, stamped as
        windowWent() took it, once the window system's clock has passed that
        stamp. Nothing when the user turned elsewhere, when windowWent() was
        not called, or when the window cannot take the focus (gone, or not
        viewable). False then: no request of JUCE's about the window is to
        follow it either, for the window may be gone. Where there is no X
        window system, true: JUCE's own grab gives the keys back. */
    bool takeFocus() const;

    /** Whether the window system's focus is now in a window of another
        client: one whose top level holds none of our windows (the host's
        window that holds ours is one of them). */
    static bool userTurnedToAnotherWindow();

private:
    juce::Component::SafePointer<juce::Component> holder;
    bool turnedElsewhere = false;
    unsigned long stamp = 0;   // an X server time; 0 while none
};

} // namespace karvex
