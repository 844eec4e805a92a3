#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** Where the window of peer lies inside the frame a reparenting window
    manager put round it (twm's title bar above it, the border openbox draws
    round a decorated window): the distance from the place a request names,
    which such a window manager gives the frame, to the window shown. None
    where nothing frames the window, or off X11. Asks the window system about
    the peer's own window only, which lives as long as the peer: never about
    the frame, which the window manager may destroy at any moment. Message
    thread. */
juce::Point<int> offsetInWindowManagerFrame (juce::ComponentPeer& peer);

} // namespace karvex
