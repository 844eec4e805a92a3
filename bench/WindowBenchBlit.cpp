// Waiting for the window system to finish putting a repaint on the window:
// JUCE puts the pixels through shared memory and counts the puts the X
// server has not finished; until they are done it paints nothing more. The
// window benchmarks wait for that, as a frame would, with JUCE's own X
// helpers (the X headers stay in this file: their macros clash with names in
// the rest of the benchmarks).
// JUCE's own switch for its X declarations: the X headers and its X helpers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

void windowBenchWaitForPuts (juce::ComponentPeer& peer)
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
