/*
 * Acts on the X server as an application apart from the plug-in: each window object has a
 * connection of its own, while clicks and letters go through a second one shared by the process.
 * The constructor maps the window, waitUntilShown and waitForWindowManager poll until a window
 * manager has framed one, and the focus and key queries read back what the server delivered. Input
 * and its effects travel on different connections, so the device connection is synced before the
 * window's own is read. A display that could not be opened stays a null pointer, tested before
 * Xlib is called.
 */
#include "support/AnotherClient.h"

#include "support/WindowManagerWatch.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace karvex::test
{

struct AnotherClientWindow::Connection
{
    ::Display* display = nullptr;
    ::Window window = 0;
};

namespace
{
    ::Display* openDisplay()
    {
        const auto name = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});
        return name.isEmpty() ? nullptr : XOpenDisplay (name.toRawUTF8());
    }

    // A reparenting window manager puts a managed window inside a frame of its own, so a viewable
    // window whose parent is no longer the root counts as framed. A window that is unmapped, or
    // that cannot be queried, counts as not framed.
    bool isFramed (::Display* display, ::Window w)
    {
        XWindowAttributes attributes {};
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;

        if (! XGetWindowAttributes (display, w, &attributes) || attributes.map_state != IsViewable
            || ! XQueryTree (display, w, &root, &parent, &children, &count))
            return false;

        if (children != nullptr)
            XFree (children);

        return parent != root;
    }

    /** Waits, on display's own connection, until framed() holds, while a
        window manager of this process runs and gets somewhere. */
    template <typename Condition>
    bool waitWhileWindowManagerRuns (Condition framed)
    {
        WindowManagerWatch watch;

        while (! framed())
        {
            // One last look after the watch gives up: the frame may have come between the loop's
            // test and this one.
            if (watch.gaveUp())
                return framed();

            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }

        return true;
    }

    /** The connection the user's devices speak through. */
    ::Display* devices()
    {
        // Opened at the first use and kept for the life of the process. A failed first attempt is
        // kept too, so later calls get null without trying again.
        static ::Display* display = openDisplay();
        return display;
    }
}

AnotherClientWindow::AnotherClientWindow (juce::Rectangle<int> a)
    : connection (std::make_unique<Connection>()), area (a)
{
    // On failure the window stays 0 as well, so isOpen() is false and the other methods return
    // early.
    auto* display = connection->display = openDisplay();

    if (display == nullptr)
        return;

    const auto screen = DefaultScreen (display);
    connection->window = XCreateSimpleWindow (display, RootWindow (display, screen), area.getX(), area.getY(),
                                              (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), 0,
                                              BlackPixel (display, screen), WhitePixel (display, screen));
    // KeyPressMask is what brings the keys to keysReceived(); the focus and structure events land
    // in the same queue and are dropped there.
    XSelectInput (display, connection->window, KeyPressMask | FocusChangeMask | StructureNotifyMask);

    // It takes the keys when given them (the window manager gives them at a
    // click, or as the pointer comes in), and wants its place kept.
    if (auto* hints = XAllocWMHints())
    {
        hints->flags = InputHint;
        hints->input = True;
        XSetWMHints (display, connection->window, hints);
        XFree (hints);
    }

    if (auto* size = XAllocSizeHints())
    {
        size->flags = USPosition | USSize;
        size->x = area.getX();
        size->y = area.getY();
        size->width = area.getWidth();
        size->height = area.getHeight();
        XSetWMNormalHints (display, connection->window, size);
        XFree (size);
    }

    XStoreName (display, connection->window, "another application");
    XMapWindow (display, connection->window);
    // Waits for the server to have handled the map request, so another connection that looks now
    // finds the window.
    XSync (display, False);
}

AnotherClientWindow::~AnotherClientWindow()
{
    // Closing the connection also makes the server destroy the window, so it needs no request of
    // its own.
    if (connection->display != nullptr)
        XCloseDisplay (connection->display);
}

bool AnotherClientWindow::isOpen() const noexcept
{
    return connection->display != nullptr && connection->window != 0;
}

bool AnotherClientWindow::waitUntilShown()
{
    if (! isOpen())
        return false;

    // The frame comes first, then a round with the probe, so that what the window manager still
    // had to do after framing is done too.
    return waitWhileWindowManagerRuns ([this] { return isFramed (connection->display, connection->window); })
        && waitForWindowManager();
}

bool AnotherClientWindow::waitUntilViewable()
{
    if (! isOpen())
        return false;

    XSync (connection->display, False);
    XWindowAttributes attributes {};
    return XGetWindowAttributes (connection->display, connection->window, &attributes) && attributes.map_state == IsViewable;
}

juce::pointer_sized_uint AnotherClientWindow::windowId() const noexcept
{
    return (juce::pointer_sized_uint) connection->window;
}

void AnotherClientWindow::unmap()
{
    if (! isOpen())
        return;

    // The window id is kept: isOpen() stays true for a hidden window, unlike after destroy().
    XUnmapWindow (connection->display, connection->window);
    XSync (connection->display, False);
}

void AnotherClientWindow::destroy()
{
    if (! isOpen())
        return;

    XDestroyWindow (connection->display, connection->window);
    XSync (connection->display, False);
    // With the id at 0 isOpen() turns false and a second destroy() does nothing. The connection
    // stays open, so waitForWindowManager() still works.
    connection->window = 0;
}

bool AnotherClientWindow::waitForWindowManager()
{
    auto* display = connection->display;

    if (display == nullptr)
        return false;

    // What the devices put in has reached the server first.
    if (auto* d = devices())
        XSync (d, False);

    const auto probe = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);

    // It never takes the keyboard focus.
    if (auto* hints = XAllocWMHints())
    {
        hints->flags = InputHint;
        hints->input = False;
        XSetWMHints (display, probe, hints);
        XFree (hints);
    }

    XMapWindow (display, probe);
    XSync (display, False);

    const bool answered = waitWhileWindowManagerRuns ([&] { return isFramed (display, probe); });
    // The probe goes whether or not it was framed, so repeated waits leave no windows behind.
    XDestroyWindow (display, probe);
    XSync (display, False);
    return answered;
}

bool AnotherClientWindow::hasFocus()
{
    auto* display = connection->display;

    if (display == nullptr)
        return false;

    ::Window focus = 0;
    int revertTo = 0;
    XGetInputFocus (display, &focus, &revertTo);
    // Only the window itself matches: focus on its frame or on a child window gives false.
    return focus == connection->window;
}

int AnotherClientWindow::keysReceived()
{
    auto* display = connection->display;

    if (display == nullptr)
        return 0;

    if (auto* d = devices())
        XSync (d, False);

    // The first sync put the fake input into the server; this one brings the resulting events into
    // this connection's queue, where XPending finds them.
    XSync (display, False);

    while (XPending (display) > 0)
    {
        XEvent event {};
        XNextEvent (display, &event);

        if (event.type == KeyPress && event.xkey.window == connection->window)
            ++keys;
    }

    // The count adds up over calls: after two letters it returns 2, and after one more the next
    // call returns 3.
    return keys;
}

void clickOnScreen (juce::Point<int> at)
{
    auto* display = devices();

    if (display == nullptr)
        return;

    // Screen -1 means the one the pointer is on. CurrentTime is 0 and stands here in the delay
    // argument, so the events follow each other at once.
    XTestFakeMotionEvent (display, -1, at.x, at.y, CurrentTime);
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    XSync (display, False);
}

void typeLetter (char letter)
{
    auto* display = devices();

    if (display == nullptr)
        return;

    // The letter keysyms run in alphabetical order: 'c' gives XK_a + 2, which is XK_c. The letter
    // must be lower case, and no modifier is pressed with it.
    const auto code = XKeysymToKeycode (display, (KeySym) (XK_a + (letter - 'a')));
    XTestFakeKeyEvent (display, code, True, CurrentTime);
    XTestFakeKeyEvent (display, code, False, CurrentTime);
    XSync (display, False);
}

} // namespace karvex::test
