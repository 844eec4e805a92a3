#pragma once

// What a window on the display shows: its pixels read back from the window
// system, after the peer has put every repaint it was asked for. Unlike a
// snapshot, which paints everything afresh, this shows a repaint that never
// happened.

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** Returns once the window system has finished putting on the window what
    the peer last painted: JUCE puts its pictures through shared memory and
    paints nothing more until the puts it counts are done. Message thread. */
void waitUntilPutOnScreen (juce::ComponentPeer& peer);

/** Waits until the window system has answered everything asked of it so
    far, then delivers the events it sent meanwhile (a resized window's
    exposures of its new area) as the message loop would. Reading the
    server's answers leaves those events in the client library's queue,
    where the message loop, which waits on the connection, never sees them
    until something else arrives. Message thread. */
void deliverWindowSystemEvents();

/** The pixels of area (in c's coordinates) as the window holding c shows them
    once the repaints waiting now are painted and put; an invalid image when c
    is on no window or the window system has no such pixels. Message thread. */
juce::Image pixelsOnScreen (juce::Component& c, juce::Rectangle<int> area);

/** Where the window system has the window of peer now: the top-left of its
    own area (inside any frame a window manager put round it), in the
    display's pixels, as the server reports it. Message thread. */
juce::Point<int> windowOriginOnScreen (juce::ComponentPeer& peer);

/** Whether the window is viewable inside a frame of a window manager's
    making (a reparenting one, such as twm, has taken it in). Message thread. */
bool isShownInWindowManagerFrame (juce::ComponentPeer& peer);

/** Tells the window where it is on the screen, as a window manager does
    after it moved the window's frame (a synthetic ConfigureNotify, ICCCM
    4.1.5). Message thread. */
void announceWindowPlace (juce::ComponentPeer& peer);

/** Returns once the window manager has answered every request made of it on
    JUCE's connection so far (moves, mappings): it takes them in turn, so a
    probe window mapped after them is framed only once it got past them.
    False when it never framed the probe: no window manager this process
    started runs any more, or the one that runs has stopped getting anywhere
    (support/WindowManagerWatch.h). Message thread. */
bool waitForWindowManager();

/** Whether JUCE has connected to a display in this process (it keeps the
    first it connects to). */
bool isConnectedToDisplay();

} // namespace karvex
