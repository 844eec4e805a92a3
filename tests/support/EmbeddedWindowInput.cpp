// JUCE's own switch for its X declarations; the X headers stay in this file,
// their macros clash with names elsewhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "EmbeddedWindowInput.h"

#include "support/MessageLoop.h"

namespace karvex
{

namespace
{
// X's KeyPress and KeyRelease event types: JUCE undefines the macros, whose
// first name is its own key class's.
constexpr int xKeyPress = 2, xKeyRelease = 3;

::Display* display()   { return juce::XWindowSystem::getInstance()->getDisplay(); }

// The deepest window of a usable size below w: the plug-in's own. The host
// and the plug-in also keep tiny windows of their own in the tree (focus
// proxies and the like), which are passed over.
void findInnermost (::Display* d, ::Window w, int depth, ::Window& found, int& foundDepth)
{
    // Walks the tree depth first. The root of the search has depth 0 and foundDepth starts at 0,
    // so w itself is never picked; of several large windows at the same depth the first one met
    // stays.
    auto* x11 = juce::X11Symbols::getInstance();
    XWindowAttributes attributes {};

    if (x11->xGetWindowAttributes (d, w, &attributes) == 0)
        return;

    if (attributes.width >= 100 && attributes.height >= 100 && depth > foundDepth)
    {
        found = w;
        foundDepth = depth;
    }

    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    if (x11->xQueryTree (d, w, &root, &parent, &children, &count) == 0)
        return;

    // Children are searched even when this window is too small, so a large window inside a tiny
    // one is still found.
    for (unsigned int i = 0; i < count; ++i)
        findInnermost (d, children[i], depth + 1, found, foundDepth);

    if (children != nullptr)
        x11->xFree (children);
}

::Window innermost (::Display* d, ::Window w)
{
    ::Window found = w;
    // found starts as w, so getting w back means that nothing below it was large enough.
    int foundDepth = 0;
    findInnermost (d, w, 0, found, foundDepth);
    return found;
}

void send (::Window w, XEvent& event, long mask)
{
    auto* x11 = juce::X11Symbols::getInstance();
    // True lets the event pass up to an ancestor when no client selected this mask on w. The flush
    // sends it off without waiting for a reply, so the receiver may not have handled it when this
    // returns.
    x11->xSendEvent (display(), w, True, mask, &event);
    x11->xFlush (display());
}
}

juce::pointer_sized_uint embeddedWindowIn (juce::Component& top)
{
    auto* peer = top.getPeer();

    if (peer == nullptr || display() == nullptr)
        return 0;

    // Holds JUCE's shared display connection for the whole walk.
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const auto own = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();
    const auto inner = innermost (display(), own);
    // Turns "nothing found below the peer" into 0, which the functions taking a window treat as
    // nothing to do.
    return inner == own ? 0 : (juce::pointer_sized_uint) inner;
}

bool giveEmbeddedWindowTheKeys (juce::pointer_sized_uint window)
{
    if (window == 0 || display() == nullptr)
        return false;

    auto* x11 = juce::X11Symbols::getInstance();

    // Each pass asks first and requests after, so true means that the server reported the focus on
    // the window, not just that it was requested. If the focus is elsewhere, the next pass
    // requests it again.
    return runMessageLoopUntil ([&]
    {
        // Taken anew in each pass, so the lock is free while the message loop runs between them.
        juce::XWindowSystemUtilities::ScopedXLock lock;
        ::Window focused = 0;
        int revertTo = 0;
        x11->xGetInputFocus (display(), &focused, &revertTo);

        if (focused == (::Window) window)
            return true;

        x11->xSetInputFocus (display(), (::Window) window, RevertToParent, CurrentTime);
        x11->xSync (display(), False);
        return false;
    });
}

void clickEmbeddedWindow (juce::pointer_sized_uint window, juce::Point<int> at)
{
    if (window == 0 || display() == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* x11 = juce::X11Symbols::getInstance();

    for (const auto type : { ButtonPress, ButtonRelease })
    {
        // Zeroed for each event: fields not set below, such as the time and the position on the
        // root, stay 0.
        XEvent event {};
        event.xbutton.type = type;
        event.xbutton.display = display();
        event.xbutton.window = (::Window) window;
        event.xbutton.root = x11->xRootWindow (display(), x11->xDefaultScreen (display()));
        // Relative to the window's own top left corner, not to the screen.
        event.xbutton.x = at.x;
        event.xbutton.y = at.y;
        // X reports the buttons as they were just before the event: none at the press, button 1
        // held at the release.
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.button = Button1;
        event.xbutton.same_screen = True;
        send ((::Window) window, event, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
    }
}

void pressKeyOnEmbeddedWindow (juce::pointer_sized_uint window, unsigned long keysym)
{
    if (window == 0 || display() == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* x11 = juce::X11Symbols::getInstance();

    for (const auto type : { xKeyPress, xKeyRelease })
    {
        XEvent event {};
        event.xkey.type = type;
        event.xkey.display = display();
        event.xkey.window = (::Window) window;
        event.xkey.root = x11->xRootWindow (display(), x11->xDefaultScreen (display()));
        // Only the key is taken from the keysym; the modifier state stays 0. XK_A therefore finds
        // the A key but arrives as a plain "a".
        event.xkey.keycode = x11->xKeysymToKeycode (display(), (KeySym) keysym);
        event.xkey.same_screen = True;
        send ((::Window) window, event, type == xKeyPress ? KeyPressMask : KeyReleaseMask);
    }
}

juce::Rectangle<int> embeddedWindowArea (juce::pointer_sized_uint window)
{
    if (window == 0 || display() == nullptr)
        return {};

    juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes {};

    if (juce::X11Symbols::getInstance()->xGetWindowAttributes (display(), (::Window) window, &attributes) == 0)
        return {};

    // The position is relative to the parent window, so for an embedded window it is the offset
    // inside its container. The empty rectangle stands for a window that could not be queried.
    return { attributes.x, attributes.y, attributes.width, attributes.height };
}

std::vector<juce::pointer_sized_uint> shownTopLevelWindows()
{
    std::vector<juce::pointer_sized_uint> shown;

    if (display() == nullptr)
        return shown;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* x11 = juce::X11Symbols::getInstance();
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;

    // Lists the root's direct children, bottom of the stack first. Under a reparenting window
    // manager these are the frames, not the clients' own windows.
    if (x11->xQueryTree (display(), x11->xRootWindow (display(), x11->xDefaultScreen (display())),
                         &root, &parent, &children, &count) == 0)
        return shown;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes {};

        // A window may go away between the listing and this query; it then fails and is left out,
        // as are unmapped ones.
        if (x11->xGetWindowAttributes (display(), children[i], &attributes) != 0 && attributes.map_state == IsViewable)
            shown.push_back ((juce::pointer_sized_uint) children[i]);
    }

    if (children != nullptr)
        x11->xFree (children);

    return shown;
}

} // namespace karvex
