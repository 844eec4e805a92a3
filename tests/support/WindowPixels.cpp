// JUCE's own switch for its X declarations; the X headers stay in this file,
// their macros clash with names elsewhere.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "WindowPixels.h"

#include <thread>

#if JUCE_LINUX
 #include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif

namespace karvex
{

void waitUntilPutOnScreen (juce::ComponentPeer& peer)
{
   #if JUCE_LINUX
    auto* xws = juce::XWindowSystem::getInstance();
    const auto window = (::Window) (juce::pointer_sized_uint) peer.getNativeHandle();

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (xws->getDisplay(), False);
    }

    // A guard, not a timing: the server answers a finished put at once.
    for (int i = 0; i < 100000 && xws->getNumPaintsPendingForWindow (window) > 0; ++i)
    {
        xws->processPendingPaintsForWindow (window);

        if (xws->getNumPaintsPendingForWindow (window) > 0)
            std::this_thread::yield();
    }
   #else
    juce::ignoreUnused (peer);
   #endif
}

void deliverWindowSystemEvents()
{
   #if JUCE_LINUX
    auto* xws = juce::XWindowSystem::getInstance();
    auto* display = xws->getDisplay();

    if (display == nullptr)
        return;

    {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        juce::X11Symbols::getInstance()->xSync (display, False);
    }

    // The connection's own callback reads every event queued, as it does
    // when the connection wakes the loop.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (ConnectionNumber (display));
   #endif
}

juce::Image pixelsOnScreen (juce::Component& c, juce::Rectangle<int> area)
{
    auto* peer = c.getPeer();

    if (peer == nullptr || area.isEmpty())
        return {};

    peer->performAnyPendingRepaintsNow();
    waitUntilPutOnScreen (*peer);

   #if JUCE_LINUX
    auto* xws = juce::XWindowSystem::getInstance();
    auto* x11 = juce::X11Symbols::getInstance();
    const auto window = (::Window) (juce::pointer_sized_uint) peer->getNativeHandle();

    const auto inWindow = peer->getComponent().getLocalArea (&c, area);
    juce::Image pixels (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    juce::XWindowSystemUtilities::ScopedXLock lock;
    auto* image = x11->xGetImage (xws->getDisplay(), window, inWindow.getX(), inWindow.getY(),
                                  (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

    if (image == nullptr)
        return {};

    const bool trueColour24 = image->bits_per_pixel == 32 && image->red_mask == 0xff0000
                              && image->green_mask == 0xff00 && image->blue_mask == 0xff;

    if (trueColour24)
    {
        const juce::Image::BitmapData out (pixels, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                out.setPixelColour (x, y, juce::Colour ((juce::uint32) image->f.get_pixel (image, x, y) | 0xff000000u));
    }

    x11->xDestroyImage (image);
    return trueColour24 ? pixels : juce::Image();
   #else
    juce::ignoreUnused (area);
    return {};
   #endif
}

} // namespace karvex
