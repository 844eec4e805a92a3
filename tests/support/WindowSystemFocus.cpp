// JUCE's own switch for its X declarations; the X headers stay in this file,
// their macros clash with names elsewhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "WindowSystemFocus.h"

namespace karvex
{

// Puts the X server's answer about the focus into words. It asks for the focus once, then compares
// that id with the native handles of the given components in their order, and only after them with
// X's special values and the root window, so a known window's name comes before the fallbacks.
// Without a display it says so.
juce::String describeWindowSystemFocus (const std::vector<std::pair<juce::String, juce::Component*>>& known)
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return "no display";

    ::Window focused = 0;
    int revertTo = 0;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* x11 = juce::X11Symbols::getInstance();
    x11->xGetInputFocus (display, &focused, &revertTo);

    // Null components and those without a peer are skipped.
    for (const auto& [name, component] : known)
        if (auto* peer = component != nullptr ? component->getPeer() : nullptr)
            if (focused == (::Window) (juce::pointer_sized_uint) peer->getNativeHandle())
                return name;

    if (focused == None)
        return "nothing";

    if (focused == PointerRoot)
        return "the window under the pointer";

    if (focused == x11->xRootWindow (display, x11->xDefaultScreen (display)))
        return "the root";

    return "another window 0x" + juce::String::toHexString ((juce::int64) focused);
   #else
    juce::ignoreUnused (known);
    return "no X display";
   #endif
}

} // namespace karvex
