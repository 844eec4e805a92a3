// JUCE's own switch for its X declarations; the X headers stay in this file,
// their macros clash with names elsewhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "ui/editor/FocusAfterAWindowGoes.h"

namespace karvex
{

void keepMenuWindowFromTakingTheFocus (juce::Component& menuWindow)
{
   #if JUCE_LINUX || JUCE_BSD
    // JUCE stamps a window's request for the focus with the window's own
    // user time (_NET_WM_USER_TIME). A user time of the clock's first
    // millisecond is earlier than every change of the focus there has been.
    // Set while the window is new and ours, before it is shown.
    auto* peer = menuWindow.getPeer();
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem->getDisplay();

    if (peer == nullptr || display == nullptr)
        return;

    const long firstMillisecond = 1;
    juce::XWindowSystemUtilities::ScopedXLock lock;
    juce::X11Symbols::getInstance()->xChangeProperty (display, (::Window) (juce::pointer_sized_uint) peer->getNativeHandle(),
                                                      windowSystem->getAtoms().userTime, XA_CARDINAL, 32,
                                                      PropModeReplace,
                                                      reinterpret_cast<const unsigned char*> (&firstMillisecond), 1);
   #else
    juce::ignoreUnused (menuWindow);
   #endif
}

void takeFocusAfterAWindowWent (juce::ComponentPeer& peer)
{
   #if JUCE_LINUX || JUCE_BSD
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (display == nullptr || ! juce::ComponentPeer::isValidPeer (&peer))
        return;

    const auto window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();
    auto* x11 = juce::X11Symbols::getInstance();

    {
        // Once the server answers, it has dealt with the window that went;
        // two milliseconds on, its clock is past that moment (and past any
        // event a window manager read before it).
        juce::XWindowSystemUtilities::ScopedXLock lock;
        x11->xSync (display, False);
    }

    juce::Thread::sleep (2);

    // Only the peer's own window is asked about, as JUCE's own grab asks: a
    // window that is not viewable cannot take the focus (the request would
    // be an error). The request is stamped with the server's time as it
    // comes in.
    juce::XWindowSystemUtilities::ScopedXLock lock;
    XWindowAttributes attributes {};

    if (x11->xGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable)
        x11->xSetInputFocus (display, window, RevertToParent, CurrentTime);
   #else
    juce::ignoreUnused (peer);
   #endif
}

} // namespace karvex
