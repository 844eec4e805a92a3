#pragma once

// A virtual X screen of a chosen size for the test process: where a window
// opens, and whether it lies whole on the screen, depends on the screen's
// size, so a test of it brings a screen of each size it needs. JUCE connects
// to one display for the whole life of a process, so the screen is made
// before JUCE first connects and lasts as long as the process; a test that
// needs another size than the process already has runs again in a process
// of its own.

#include <juce_core/juce_core.h>

namespace karvex::test
{

/** Makes this process's screen of width x height (an Xvfb on a free display
    number, with DISPLAY naming it) unless the process has one of that size
    already. False where the process's windows are on another display
    already, or no Xvfb could start: the test then runs elsewhere
    (passesInProcessOfItsOwn). Message thread. */
bool useScreenOfSize (int width, int height);

/** Runs the gtest test that runs now once more, alone, in a new process of
    this program, and returns whether it passed there; what that process
    printed goes to this one's output. False at once in such a process:
    there it had its chance. */
bool passesInProcessOfItsOwn();

} // namespace karvex::test
