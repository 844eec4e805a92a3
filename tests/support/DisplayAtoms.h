#pragma once

// Windows on a bare X server. JUCE looks up the window manager's atoms
// (WM_PROTOCOLS, WM_STATE, ...) only if they exist; without a window manager
// they do not, the first window then sets a property named by atom 0, and
// Xlib ends the process with "BadAtom" (JUCE installs no X error handler
// outside stand-alone programs). Making the atoms first, on a connection that
// stays open so the server keeps them, lets tests, host tests and the window
// harness open windows on any display.
//
// For the same reason an X error ends the process unless somebody installed
// a handler. Hosts built as stand-alone programs (every JUCE-based one among
// them) install one that logs and goes on, because errors about windows that
// went away meanwhile are normal between two X connections: a host window
// shown just after another closed may ask whether the focus, still on the
// closed window, lies inside it (BadWindow on XQueryTree). Our test hosts do
// as such hosts do; each error is logged to stderr.

#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>

namespace karvex
{

namespace detail
{
// Xlib's XErrorEvent, as its header lays it out.
struct XErrorEventLayout
{
    int type;
    void* display;
    unsigned long resourceid;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};

inline int logXError (void*, XErrorEventLayout* event)
{
    std::fprintf (stderr, "X error %d on request %d (resource 0x%lx) ignored, as a stand-alone host does\n",
                  (int) event->error_code, (int) event->request_code, event->resourceid);
    return 0;
}
} // namespace detail

namespace detail
{
/** Makes the atoms on the display named by DISPLAY through a connection of
    its own, which it returns open; null when the display was not reached. */
inline void* internWindowManagerAtoms (bool logXErrors)
{
    if (std::getenv ("DISPLAY") == nullptr)
        return nullptr;

    void* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);

    if (x11 == nullptr)
        return nullptr;

    using OpenDisplay = void* (*) (const char*);
    using InternAtom = unsigned long (*) (void*, const char*, int);
    using Sync = int (*) (void*, int);
    using ErrorHandler = int (*) (void*, XErrorEventLayout*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    auto openDisplay = reinterpret_cast<OpenDisplay> (::dlsym (x11, "XOpenDisplay"));
    auto internAtom = reinterpret_cast<InternAtom> (::dlsym (x11, "XInternAtom"));
    auto sync = reinterpret_cast<Sync> (::dlsym (x11, "XSync"));

    if (openDisplay == nullptr || internAtom == nullptr || sync == nullptr)
        return nullptr;

    if (logXErrors)
        if (auto setErrorHandler = reinterpret_cast<SetErrorHandler> (::dlsym (x11, "XSetErrorHandler")))
            setErrorHandler (&logXError);

    void* display = openDisplay (nullptr);

    if (display == nullptr)
        return nullptr;

    static const char* const names[] = {
        "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
        "_NET_WM_PING", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
        "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS",
        "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_WIN_HINTS", "KWM_WIN_DECORATION",
        "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MOVE",
        "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE",
        "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_FULLSCREEN",
        "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_ABOVE", "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP"
    };

    for (auto* name : names)
        internAtom (display, name, 0);

    sync (display, 0);
    return display;
}
} // namespace detail

/** Creates the atoms on the display named by DISPLAY, if there is one. Call
    before JUCE opens the display. True when the display was reached. */
inline bool prepareDisplayAtoms()
{
    // Kept open, and reachable, for the life of the process: an X server
    // without clients may reset and forget the atoms.
    [[maybe_unused]] static void* volatile keptDisplay = nullptr;

    static const bool done = []
    {
        keptDisplay = detail::internWindowManagerAtoms (true);
        return keptDisplay != nullptr;
    }();

    return done;
}

} // namespace karvex
