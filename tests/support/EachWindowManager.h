#pragma once

// The tests of what a window manager does with the keys run under each of
// the two the tests use, twm and Openbox (support/WindowManager.h): both
// reparent, but twm's focus follows the pointer and Openbox's follows clicks
// and its own fallback when a window goes.

#include "support/MessageLoop.h"
#include "support/WindowManager.h"
#include "support/WindowPixels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace karvex::test
{

/** Whether the window manager just started is up: it frames a window shown
    now. A user's window manager is up before any plug-in window shows;
    Openbox takes a while to start, and a window shown meanwhile is taken in
    late, after its first moments of asking for the keys. */
inline bool windowManagerFramesWindows()
{
    juce::Component probe;
    probe.setBounds (0, 0, 40, 40);
    probe.addToDesktop (0);
    probe.setVisible (true);
    const bool framed = runMessageLoopUntil ([&probe] { return isShownInWindowManagerFrame (*probe.getPeer()); });
    probe.removeFromDesktop();
    return framed;
}

/** Runs round under twm and then under Openbox, each started for its round
    alone and up before round shows a window, with the manager's name in the
    trace of every failure. A manager that is not installed (or never frames
    a window) has no round; the count of rounds run comes back. */
inline int underEachWindowManager (const std::function<void()>& round)
{
    const std::pair<const char*, ScopedWindowManager::Kind> managers[] = {
        { "twm", ScopedWindowManager::Kind::twm },
        { "openbox", ScopedWindowManager::Kind::openbox },
    };
    int rounds = 0;

    for (const auto& [name, kind] : managers)
    {
        SCOPED_TRACE (name);
        const ScopedWindowManager windowManager (kind);

        if (windowManager.started() && windowManagerFramesWindows())
        {
            round();
            ++rounds;
        }
    }

    return rounds;
}

} // namespace karvex::test
