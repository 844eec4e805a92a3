// JUCE's own switch for its X declarations; the X headers stay in this file,
// their macros clash with names elsewhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "XDisplayWatch.h"

#include <atomic>

namespace karvex
{

namespace
{
// Counts X errors through a handler of its own, and asks or moves the focus and pointer directly
// on JUCE's connection. Xlib hands a handler no user data, so the count and the last error are
// globals; the constructor zeroes the count, and errorsSoFar syncs with the server before it reads
// it.
std::atomic<int> xErrorsCounted { 0 };
std::atomic<unsigned char> lastXErrorCode { 0 }, lastXErrorRequest { 0 };
std::atomic<unsigned long> lastXErrorResource { 0 };

int countXError (::Display*, ::XErrorEvent* event)
{
    lastXErrorCode = event->error_code;
    lastXErrorRequest = event->request_code;
    lastXErrorResource = event->resourceid;
    ++xErrorsCounted;
    return 0;
}

using XErrorHandlerFunction = int (*) (::Display*, ::XErrorEvent*);
}

XErrorCounter::XErrorCounter()
{
    // JUCE binds Xlib's functions when it first connects to the display.
    juce::XWindowSystem::getInstance();
    // Zeroed before the handler goes in, so that no error it counts is wiped.
    xErrorsCounted = 0;
    handlerBefore = reinterpret_cast<void*> (juce::X11Symbols::getInstance()->xSetErrorHandler (&countXError));
}

XErrorCounter::~XErrorCounter()
{
    // Errors still on their way must arrive while this handler is installed, not after the earlier
    // one is back.
    errorsSoFar();
    juce::X11Symbols::getInstance()->xSetErrorHandler (reinterpret_cast<XErrorHandlerFunction> (handlerBefore));
}

int XErrorCounter::errorsSoFar()
{
    if (auto* display = juce::XWindowSystem::getInstance()->getDisplay())
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (display, False);
    }

    return xErrorsCounted;
}

juce::String XErrorCounter::lastError() const
{
    // Only the count tells whether there was an error: the code, request and resource are not
    // reset with it.
    if (xErrorsCounted == 0)
        return "none";

    return "X error " + juce::String ((int) lastXErrorCode) + " on request " + juce::String ((int) lastXErrorRequest)
         + " about 0x" + juce::String::toHexString ((juce::int64) lastXErrorResource.load());
}

bool hasWindowSystemFocus (juce::Component& top)
{
    auto* peer = top.getPeer();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (peer == nullptr || display == nullptr)
        return false;

    ::Window focused = 0;
    int revertTo = 0;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xGetInputFocus (display, &focused, &revertTo);
    return focused == (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
}

void movePointerOnDisplay (juce::Point<int> p)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* x11 = juce::X11Symbols::getInstance();
    const auto root = x11->xRootWindow (display, x11->xDefaultScreen (display));
    // With the root as destination, p counts from the root's top-left corner; the sync makes sure
    // the server has moved the pointer on return.
    x11->xWarpPointer (display, None, root, 0, 0, 0, 0, p.x, p.y);
    x11->xSync (display, False);
}

} // namespace karvex
