#pragma once

// Where the window system's keyboard focus is, named for a failure's
// message: one of the windows a test knows to be alive, the screen's root,
// the window under the pointer, nothing, or another window. Asks about no
// window, so none that a window manager destroys meanwhile is an X error.

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace karvex
{

/** The name given with the first of known whose own window has the
    window system's focus, "the root", "the window under the pointer"
    (PointerRoot), "nothing" or "another window 0x...". Message thread. */
juce::String describeWindowSystemFocus (const std::vector<std::pair<juce::String, juce::Component*>>& known);

} // namespace karvex
