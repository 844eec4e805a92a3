#pragma once

// Another application on the test's display, as the user has one beside the
// host (or the host's own main window, which is not the plug-in's): a
// top-level window of a connection of its own, framed by the window manager,
// that takes the keys when the user clicks it and counts those it gets; and
// the user's own pointer and keys, put in as the X server takes them from
// the devices (XTest), so that the window manager and the window system's
// focus answer them as they answer a hand.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace karvex::test
{

class AnotherClientWindow
{
public:
    /** Opens its connection and shows the window at area of the screen. */
    explicit AnotherClientWindow (juce::Rectangle<int> area);
    ~AnotherClientWindow();

    /** False where the display could not be reached. */
    bool isOpen() const noexcept;

    /** Waits until the window is viewable in a window manager's frame, and
        the window manager has answered everything before. */
    bool waitUntilShown();

    /** Returns once the window manager has dealt with every event and request
        the server had before this call (the user's clicks among them): a probe
        window of this connection, mapped now, is framed only after them. False
        when the window manager is gone or gets nowhere. Needs no message loop
        of the test's: the plug-in's may be busy meanwhile. */
    bool waitForWindowManager();

    /** Waits until the window is viewable, where no window manager frames
        it: at once. */
    bool waitUntilViewable();

    /** Its window, to put another client's window in. */
    juce::pointer_sized_uint windowId() const noexcept;

    /** Hides the window, and destroys it with every window in it, as its
        client does when it is done with it. */
    void unmap();
    void destroy();

    /** Whether the window system's keyboard focus is in this window. */
    bool hasFocus();

    /** The keys pressed in this window since the window was made, as the
        window system delivered them. */
    int keysReceived();

    /** The middle of the window, in the screen's pixels. */
    juce::Point<int> centre() const noexcept   { return area.getCentre(); }

    struct Connection;

private:
    std::unique_ptr<Connection> connection;
    juce::Rectangle<int> area;
    int keys = 0;
};

/** The user's left click at a place of the screen: the pointer goes there,
    the button is pressed and let go, as the devices report them. */
void clickOnScreen (juce::Point<int> at);

/** The user's press and release of the key with the letter (a-z). */
void typeLetter (char letter);



} // namespace karvex::test
