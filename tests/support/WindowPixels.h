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

/** The pixels of area (in c's coordinates) as the window holding c shows them
    once the repaints waiting now are painted and put; an invalid image when c
    is on no window or the window system has no such pixels. Message thread. */
juce::Image pixelsOnScreen (juce::Component& c, juce::Rectangle<int> area);

} // namespace karvex
