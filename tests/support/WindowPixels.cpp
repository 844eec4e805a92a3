// JUCE's own switch for its X declarations; the X headers stay in this file,
// their macros clash with names elsewhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "WindowPixels.h"

#include "MessageLoop.h"
#include "WindowManagerWatch.h"

#include <thread>

#if JUCE_LINUX
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace karvex
{

// Polls JUCE's count of the window's unfinished paints, taking in the server's completion events
// until it reaches zero. The loop is bounded, so it returns after 100000 rounds even when a paint
// is still pending.
void waitUntilPutOnScreen (juce::ComponentPeer& peer)
{
   #if JUCE_LINUX
    auto* xws = juce::XWindowSystem::getInstance();
    const auto window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();

    {
        // The lock covers the sync alone and is released before the polling below, which may yield
        // to other threads many times.
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (xws->getDisplay(), False);
    }

    // A guard, not a timing: the server answers a finished put at once.
    for (int i = 0; i < 100000 && xws->getNumPaintsPendingForWindow (window) > 0; ++i)
    {
        xws->processPendingPaintsForWindow (window);

        // Asked again after the events were taken in, so that the thread yields only when a paint
        // is really outstanding.
        if (xws->getNumPaintsPendingForWindow (window) > 0)
            std::this_thread::yield();
    }
   #else
    juce::ignoreUnused (peer);
   #endif
}

// Runs JUCE's handler for the X connection directly, so a test sees window events without waiting
// for the message loop to wake. What the handlers post as messages still needs dispatching, as
// waitForWindowManager does.
void deliverWindowSystemEvents()
{
   #if JUCE_LINUX
    auto* xws = juce::XWindowSystem::getInstance();
    auto* display = xws->getDisplay();

    if (display == nullptr)
        return;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // The round trip makes the server work through earlier requests first, so the events they
        // caused are already here when the callback reads the queue.
        juce::X11Symbols::getInstance()->xSync (display, False);
    }

    // The connection's own callback reads every event queued, as it does
    // when the connection wakes the loop.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
   #endif
}

// Reads back what the X server holds for the window, not what the component would paint. The area
// is in the component's own coordinates; the result is a null image without a peer, for an empty
// area, when the read fails, or off Linux.
juce::Image pixelsOnScreen (juce::Component& c, juce::Rectangle<int> area)
{
    auto* peer = c.getPeer();

    if (peer == nullptr || area.isEmpty())
        return {};

    // Order matters: repaints still queued are painted first, then their puts are waited for;
    // otherwise the read could return the previous contents.
    peer->performAnyPendingRepaintsNow();
    waitUntilPutOnScreen (*peer);

   #if JUCE_LINUX
    auto* xws = juce::XWindowSystem::getInstance();
    auto* x11 = juce::X11Symbols::getInstance();
    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();

    // With the component at (10, 20) in its window, an area at (5, 5) is read from (15, 25) and
    // lands at (0, 0) of the image.
    const auto inWindow = peer->getComponent().getLocalArea (&c, area);
    juce::Image pixels (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* image = x11->xGetImage (xws->getDisplay(), window, inWindow.getX(), inWindow.getY(),
                                  (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    // The conversion below copies pixel values straight into a colour, which holds only for this
    // layout; any other gives a null image instead of wrong colours.
    const bool trueColour24 = image->bits_per_pixel == 32 && image->red_mask == 0xff0000
                              && image->green_mask == 0xff00 && image->blue_mask == 0xff;

    if (trueColour24)
    {
        const juce::Image::BitmapData out (pixels, juce::Image::BitmapData::writeOnly);

        // The top byte carries no alpha here, so it is set to opaque: 0x00336699 becomes
        // 0xff336699.
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                out.setPixelColour (x, y, juce::Colour ((juce::uint32) image->f.get_pixel (image, x, y) | 0xff000000u));
    }

    // Xlib allocated the image, so it is freed on both outcomes, before the layout decides what is
    // returned.
    x11->xDestroyImage (image);
    return trueColour24 ? pixels : juce::Image();
   #else
    juce::ignoreUnused (area);
    return {};
   #endif
}

#if JUCE_LINUX
namespace
{
    /** A peer's window as Xlib names it. */
    struct PeerXWindow
    {
        explicit PeerXWindow (juce::ComponentPeer& peer)
            : window ((::Window) (juce::pointer_sized_uint) peer.getNativeHandle()) {}

        ::Display* const display = juce::XWindowSystem::getInstance()->getDisplay();
        juce::X11Symbols* const x11 = juce::X11Symbols::getInstance();
        const ::Window window;
    };
}
#endif

// Asks the server where the window's top left corner lies on the root window, so any frame around
// it is counted: a frame at (100, 50) holding the window at (4, 24) gives (104, 74).
juce::Point<int> windowOriginOnScreen (juce::ComponentPeer& peer)
{
   #if JUCE_LINUX
    const PeerXWindow w (peer);
    juce::XWindowSystemUtilities::ScopedXLock lock;
    int x = 0, y = 0;
    ::Window child = 0;

    if (w.x11->xTranslateCoordinates (w.display, w.window, w.x11->xDefaultRootWindow (w.display), 0, 0, &x, &y, &child))
        return { x, y };

    return {};
   #else
    return peer.getBounds().getPosition();
   #endif
}

// True once the window is viewable and its parent is no longer the root window, which is how a
// reparenting window manager leaves it.
bool isShownInWindowManagerFrame (juce::ComponentPeer& peer)
{
   #if JUCE_LINUX
    const PeerXWindow w (peer);
    juce::XWindowSystemUtilities::ScopedXLock lock;
    w.x11->xSync (w.display, False);

    XWindowAttributes attributes {};

    // IsViewable also requires every ancestor to be mapped, so a window inside a frame that is not
    // yet mapped does not count.
    if (! w.x11->xGetWindowAttributes (w.display, w.window, &attributes) || attributes.map_state != IsViewable)
        return false;

    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;

    if (! w.x11->xQueryTree (w.display, w.window, &root, &parent, &children, &count))
        return false;

    // Only the parent is wanted, but Xlib allocates the list of children too and leaves freeing it
    // to the caller.
    if (children != nullptr)
        w.x11->xFree (children);

    return parent != 0 && parent != root;
   #else
    juce::ignoreUnused (peer);
    return false;
   #endif
}

// Sends the window a ConfigureNotify with its place in root coordinates, as window managers do
// when they move a frame without resizing the window in it. The event is only queued by this; it
// takes effect when the connection is next read.
void announceWindowPlace (juce::ComponentPeer& peer)
{
   #if JUCE_LINUX
    const PeerXWindow w (peer);
    const auto origin = windowOriginOnScreen (peer);

    XEvent event {};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.display = w.display;
    event.xconfigure.event = w.window;
    event.xconfigure.window = w.window;
    event.xconfigure.x = origin.x;
    event.xconfigure.y = origin.y;
    event.xconfigure.width = peer.getBounds().getWidth();
    event.xconfigure.height = peer.getBounds().getHeight();

    juce::XWindowSystemUtilities::ScopedXLock lock;
    w.x11->xSendEvent (w.display, w.window, False, StructureNotifyMask, &event);
    w.x11->xSync (w.display, False);
   #else
    juce::ignoreUnused (peer);
   #endif
}

// Maps a tiny probe window and waits until it is put into a frame, which shows that the window
// manager is handling new windows. False without a display or once the watch gives up.
bool waitForWindowManager()
{
   #if JUCE_LINUX
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* x11 = juce::X11Symbols::getInstance();

    if (display == nullptr)
        return false;

    ::Window probe = 0;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        // No attributes are passed, so override-redirect stays off and the window manager gets to
        // handle the probe like an ordinary window.
        probe = x11->xCreateWindow (display, x11->xDefaultRootWindow (display), 0, 0, 1, 1, 0, CopyFromParent,
                                    InputOutput, nullptr, 0, nullptr);

        // It never takes the keyboard focus from the windows under test.
        if (auto* hints = x11->xAllocWMHints())
        {
            hints->flags = InputHint;
            hints->input = False;
            x11->xSetWMHints (display, probe, hints);
            x11->xFree (hints);
        }

        x11->xMapWindow (display, probe);
        x11->xSync (display, False);
    }

    // Takes the lock afresh at each call, so it is free between rounds while events are delivered
    // and messages run.
    const auto framed = [&]
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        XWindowAttributes attributes {};
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;

        if (! x11->xGetWindowAttributes (display, probe, &attributes) || attributes.map_state != IsViewable
            || ! x11->xQueryTree (display, probe, &root, &parent, &children, &count))
            return false;

        if (children != nullptr)
            x11->xFree (children);

        return parent != root;
    };

    // Meanwhile the windows hear what the window manager does as it does
    // it, as in a host's loop. It gives up only when the window manager is
    // gone or gets nowhere: one that is starting on a loaded machine takes
    // as long as it takes.
    bool answered = false;
    test::WindowManagerWatch watch;

    // The frame is checked before the watch, so a probe already framed counts even if this process
    // started no window manager; unframed, that case gives up in the first round. Otherwise each
    // change in processor time restarts the idle limit.
    while (! (answered = framed()) && ! watch.gaveUp())
    {
        deliverWindowSystemEvents();
        dispatchPendingMessages();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    // Reached on success and on giving up alike, so the probe never outlives the call; the sync
    // has the server destroy it before returning.
    juce::XWindowSystemUtilities::ScopedXLock lock;
    x11->xDestroyWindow (display, probe);
    x11->xSync (display, False);
    return answered;
   #else
    return true;
   #endif
}

// Looks for an existing instance only, since getInstance() would create one and the question
// itself would open the connection.
bool isConnectedToDisplay()
{
   #if JUCE_LINUX
    return juce::XWindowSystem::getInstanceWithoutCreating() != nullptr;
   #else
    return false;
   #endif
}

} // namespace karvex
