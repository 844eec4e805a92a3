#pragma once

// What a host on Linux sees of the plug-in's windows on the X display: every
// X error the process's connections get, where the window system's focus is,
// and the pointer moved as the user moves it. GTK hosts (Ardour among them)
// end the process at the first X error of any kind, and a window manager
// (support/WindowManager.h) destroys the frame of a closed window on its own
// connection, at a moment of its choosing: a request about a window the
// plug-in no longer knows to be alive (a focus query that climbs from a frame
// being destroyed) fails only there.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace karvex
{

/** While it lives, each X error of the process is counted, with its request
    and resource, instead of going to the handler installed before (the
    tests' main logs and goes on; a GTK host's handler ends the process).
    Message thread. */
class XErrorCounter
{
public:
    XErrorCounter();
    ~XErrorCounter();

    /** The errors of every request made so far on JUCE's connection: it waits
        for the server to answer all of them first. */
    int errorsSoFar();

    /** The last error counted, for a failure's message. */
    juce::String lastError() const;

private:
    void* handlerBefore = nullptr;

    JUCE_DECLARE_NON_COPYABLE (XErrorCounter)
};

/** Whether the window system's keyboard focus is on top's own window (asked
    about no other window). Message thread. */
bool hasWindowSystemFocus (juce::Component& top);

/** Puts the pointer of the display at a place of the screen, as the user
    moving the mouse there does. Message thread. */
void movePointerOnDisplay (juce::Point<int> screenPosition);

} // namespace karvex
