// JUCE's own switch for its X declarations; the X headers stay in this file,
// their macros clash with names elsewhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/editor/FocusAfterAWindowGoes.h"

#include <cstring>

namespace karvex
{

#if JUCE_LINUX || JUCE_BSD
namespace
{
    juce::X11Symbols& x11()   { return *juce::X11Symbols::getInstance(); }

    ::Window windowOf (juce::ComponentPeer& peer)
    {
        return (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    }

    /** While it lives, an X error of a request made on display after it
        started is counted here instead of reaching the handler installed
        before (a GTK host's ends the process); every other error, of other
        connections or of earlier requests, still goes there. The caller
        holds the display's lock throughout. */
    class ScopedXErrorTrap
    {
    public:
        explicit ScopedXErrorTrap (::Display* d) : display (d)
        {
            // Errors of the requests made before are theirs, not ours.
            x11().xSync (display, False);
            outer = current;
            current = this;
            previous = x11().xSetErrorHandler (&trap);
            firstSerial = NextRequest (display);
        }

        ~ScopedXErrorTrap()
        {
            // Every error of ours has come back before the handler before
            // is put back.
            x11().xSync (display, False);
            x11().xSetErrorHandler (previous);
            current = outer;
        }

        bool caughtAny() const
        {
            x11().xSync (display, False);
            return errors > 0;
        }

    private:
        static int trap (::Display* d, XErrorEvent* error)
        {
            if (auto* t = current; t != nullptr)
            {
                if (d == t->display && error->serial >= t->firstSerial)
                {
                    ++t->errors;
                    return 0;
                }

                if (t->previous != nullptr)
                    return t->previous (d, error);
            }

            return 0;
        }

        static inline ScopedXErrorTrap* current = nullptr;

        ::Display* display;
        ScopedXErrorTrap* outer = nullptr;
        XErrorHandler previous = nullptr;
        unsigned long firstSerial = 0;
        int errors = 0;
    };

    /** The window of the screen's top level (a child of the root: a window
        manager's frame, or an unmanaged window) that holds w; 0 when w or
        one of its ancestors is gone. Inside a trap. */
    ::Window topLevelOf (::Display* display, ::Window w)
    {
        const auto root = x11().xDefaultRootWindow (display);

        for (int depth = 0; depth < 64 && w != 0 && w != root; ++depth)
        {
            ::Window rootOfTree = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned int count = 0;

            if (x11().xQueryTree (display, w, &rootOfTree, &parent, &children, &count) == 0)
                return 0;

            if (children != nullptr)
                x11().xFree (children);

            if (parent == root)
                return w;

            w = parent;
        }

        return 0;
    }

    /** Whether the window system's focus is in a window of another client:
        one whose top level holds none of our windows (the host's window that
        holds ours is one of them). The root, no window, and the window under
        the pointer (PointerRoot, where twm leaves the focus while the pointer
        is over a window it does not manage, as a menu's) are nobody's.
        Inside a trap. */
    bool focusIsInAnotherClientsWindow (::Display* display)
    {
        ::Window focus = 0;
        int revertTo = 0;
        x11().xGetInputFocus (display, &focus, &revertTo);

        if (focus == None || focus == PointerRoot || focus == x11().xDefaultRootWindow (display))
            return false;

        const auto focusTop = topLevelOf (display, focus);

        // Gone meanwhile: the focus falls back by the rules of its revert-to.
        if (focusTop == 0)
            return false;

        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            if (auto* peer = juce::ComponentPeer::getPeer (i))
                if (topLevelOf (display, windowOf (*peer)) == focusTop)
                    return false;

        return true;
    }

    /** The window system's clock now: the stamp of the notice of a property
        changed on a window of our own making, which nobody else can take
        away. 0 when none came. */
    ::Time serverTimeNow (::Display* display)
    {
        XSetWindowAttributes attributes {};
        attributes.event_mask = PropertyChangeMask;
        attributes.override_redirect = True;

        const auto probe = x11().xCreateWindow (display, x11().xDefaultRootWindow (display), -10, -10, 1, 1, 0, 0,
                                                InputOnly, CopyFromParent, CWEventMask | CWOverrideRedirect,
                                                &attributes);
        const auto atom = juce::XWindowSystem::getInstance()->getAtoms().userTime;
        const unsigned char nothing = 0;
        x11().xChangeProperty (display, probe, atom, XA_CARDINAL, 32, PropModeAppend, &nothing, 0);
        x11().xSync (display, False);

        ::Time time = 0;
        XEvent event {};

        while (x11().xCheckTypedWindowEvent (display, probe, PropertyNotify, &event))
            time = event.xproperty.time;

        x11().xDestroyWindow (display, probe);
        return time;
    }

    /** The window's user time, 0 where it has none. Inside a trap. */
    unsigned long userTimeOf (::Display* display, ::Window window)
    {
        const auto atom = juce::XWindowSystem::getInstance()->getAtoms().userTime;
        juce::XWindowSystemUtilities::GetXProperty property (display, window, atom, 0, 1, false, XA_CARDINAL);

        if (! property.success || property.data == nullptr || property.numItems < 1)
            return 0;

        long value = 0;
        std::memcpy (&value, property.data, sizeof (long));
        return (unsigned long) value;
    }

    void setUserTime (::Display* display, ::Window window, unsigned long time)
    {
        const long value = (long) time;
        x11().xChangeProperty (display, window, juce::XWindowSystem::getInstance()->getAtoms().userTime,
                               XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*> (&value), 1);
    }

    /** Takes the stamp off window, unless another has been put there since. */
    void endStampedRequests (::Window window, unsigned long stamped)
    {
        auto* display = juce::XWindowSystem::getInstance()->getDisplay();

        if (display == nullptr)
            return;

        juce::XWindowSystemUtilities::ScopedXLock lock;
        const ScopedXErrorTrap trap (display);
        const auto userTime = userTimeOf (display, window);

        if (userTime == stamped)
            x11().xDeleteProperty (display, window, juce::XWindowSystem::getInstance()->getAtoms().userTime);
    }
}
#endif

void keepMenuWindowFromTakingTheFocus (juce::Component& menuWindow)
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE stamps a window's request for the focus with the window's own
    // user time (_NET_WM_USER_TIME). A user time of the clock's first
    // millisecond is earlier than every change of the focus there has been.
    // Set while the window is new and ours, before it is shown.
    auto* peer = menuWindow.getPeer();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (peer == nullptr || display == nullptr)
        return;

    juce::XWindowSystemUtilities::ScopedXLock lock;
    setUserTime (display, windowOf (*peer), 1);
   #else
    juce::ignoreUnused (menuWindow);
   #endif
}

//==============================================================================
FocusAfterAWindowGoes::FocusAfterAWindowGoes (juce::Component& h)
    : holder (&h)
{
   #if JUCE_LINUX || JUCE_BSD
    turnedElsewhere = userTurnedToAnotherWindow();
   #endif
}

void FocusAfterAWindowGoes::windowWent()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* h = holder.getComponent();
    auto* peer = h != nullptr ? h->getPeer() : nullptr;

    if (turnedElsewhere || display == nullptr || peer == nullptr)
        return;

    const auto window = windowOf (*peer);

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;

        // The window's going was dealt with before the server read this:
        // the crossing it made and the window manager's notice of it carry
        // this moment at the latest.
        const auto now = serverTimeNow (display);

        if (now == 0)
            return;

        stamp = (unsigned long) now + 1;

        const ScopedXErrorTrap trap (display);
        setUserTime (display, window, stamp);
    }

   #endif
}

FocusAfterAWindowGoes::~FocusAfterAWindowGoes()
{
   #if JUCE_LINUX || JUCE_BSD
    auto* h = holder.getComponent();

    if (stamp != 0 && h != nullptr)
        if (auto* peer = h->getPeer())
            endStampedRequests (windowOf (*peer), stamp);
   #endif
}

bool FocusAfterAWindowGoes::userTurnedToAnotherWindow()
{
   #if JUCE_LINUX || JUCE_BSD
    if (auto* display = juce::XWindowSystem::getInstance()->getDisplay())
    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        const ScopedXErrorTrap trap (display);
        return focusIsInAnotherClientsWindow (display);
    }
   #endif

    return false;
}

bool FocusAfterAWindowGoes::takeFocus() const
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    auto* h = holder.getComponent();
    auto* peer = h != nullptr ? h->getPeer() : nullptr;

    if (turnedElsewhere || stamp == 0 || display == nullptr || peer == nullptr)
        return false;

    const auto window = windowOf (*peer);

    // A request stamped later than the server's clock is ignored: two
    // milliseconds on, the clock is past the stamp.
    juce::Thread::sleep (2);

    // Only the peer's own window is asked about, as JUCE's own grab asks: a
    // window that is not viewable cannot take the focus (the request would
    // be an error). The host may unmap or destroy its window, and ours in it,
    // between any two requests.
    juce::XWindowSystemUtilities::ScopedXLock lock;
    const ScopedXErrorTrap trap (display);
    XWindowAttributes attributes {};

    if (x11().xGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return false;

    x11().xSetInputFocus (display, window, RevertToParent, (::Time) stamp);
    return ! trap.caughtAny();
   #else
    // No window system's focus to ask for here: JUCE's own grab gives the
    // keys back.
    return true;
   #endif
}

} // namespace karvex
