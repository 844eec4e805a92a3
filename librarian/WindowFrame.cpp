// JUCE's own switch for its X declarations; the X headers stay in this file,
// their macros clash with names elsewhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "librarian/WindowFrame.h"

namespace karvex
{

juce::Point<int> offsetInWindowManagerFrame (juce::ComponentPeer& peer)
{
   #if JUCE_LINUX
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* x11 = juce::X11Symbols::getInstance();
    const auto window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();

    if (display == nullptr || window == 0)
        return {};

    juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;

    if (! x11->xQueryTree (display, window, &root, &parent, &children, &count))
        return {};

    if (children != nullptr)
        x11->xFree (children);

    // A window of the root's own is where it was asked to be.
    if (parent == root || parent == 0)
        return {};

    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;

    if (! x11->xGetGeometry (display, (::Drawable) window, &root, &x, &y, &width, &height, &border, &depth))
        return {};

    return juce::Point<int> (x, y) / peer.getPlatformScaleFactor();
   #else
    juce::ignoreUnused (peer);
    return {};
   #endif
}

} // namespace karvex
