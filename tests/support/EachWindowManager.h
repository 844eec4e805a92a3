#pragma once

// The tests of what a window manager does with the keys run under each of
// the two the tests use, twm and Openbox (support/WindowManager.h): both
// reparent, but twm's focus follows the pointer and Openbox's follows clicks
// and its own fallback when a window goes.

#include "support/WindowManager.h"
#include "support/WindowPixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <utility>

namespace karvex::test
{

/** Whether a window manager a test needs may be missing: outside CI, where
    it may not be installed, the test says so and skips its round; under CI
    (CI=true), which installs both, a missing one fails the test. */
inline bool windowManagerMayBeMissing()
{
    return juce::SystemStats::getEnvironmentVariable ("CI", {}) != "true";
}

/** Records that the window manager name is missing here: a failure under CI,
    a note outside it. */
inline void windowManagerMissing (const char* name)
{
    if (windowManagerMayBeMissing())
        std::cout << "[   NOTE   ] " << name << " is not installed or never framed a window: its round is skipped" << std::endl;
    else
        ADD_FAILURE() << name << " did not start or never framed a window";
}

/** Runs round under twm and then under Openbox, each started for its round
    alone and up before round shows a window, with the manager's name in the
    trace of every failure. A manager that is not installed, or never frames
    a window, has no round (and fails the test under CI); the count of rounds
    run comes back. */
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

        // Up once it frames a window shown now, as a user's window manager
        // is before any plug-in window shows: Openbox takes a while to
        // start, and a window shown meanwhile is taken in late, after its
        // first moments of asking for the keys.
        if (! windowManager.started() || ! waitForWindowManager())
        {
            windowManagerMissing (name);
            continue;
        }

        round();
        ++rounds;
    }

    return rounds;
}

} // namespace karvex::test
