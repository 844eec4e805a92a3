#pragma once

// The tests of what a window manager does with the keys run under each of
// the two the tests use, twm and Openbox (support/WindowManager.h): both
// reparent, but twm's focus follows the pointer and Openbox's follows clicks
// and its own fallback when a window goes.

#include "support/WindowManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace karvex::test
{

/** Runs round under twm and then under Openbox, each started for its round
    alone, with the manager's name in the trace of every failure. round
    sets framed once the manager has taken its windows in (it does not where
    the manager is not installed); the count of rounds that set it comes
    back. */
inline int underEachWindowManager (const std::function<void (bool& framed)>& round)
{
    const std::pair<const char*, ScopedWindowManager::Kind> managers[] = {
        { "twm", ScopedWindowManager::Kind::twm },
        { "openbox", ScopedWindowManager::Kind::openbox },
    };
    int framedRounds = 0;

    for (const auto& [name, kind] : managers)
    {
        SCOPED_TRACE (name);
        const ScopedWindowManager windowManager (kind);
        bool framed = false;

        if (windowManager.started())
            round (framed);

        if (framed)
            ++framedRounds;
    }

    return framedRounds;
}

} // namespace karvex::test
