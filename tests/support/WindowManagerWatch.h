#pragma once

// When a wait for a window manager gives up: only when the window manager it
// waits for is gone, or has stopped getting anywhere. A window manager that
// starts slowly on a loaded machine (Openbox beside ThreadSanitizer on two
// busy cores) still uses the processor as it goes; one that has ended, or
// that waits for something that never comes, does not.

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace karvex::test
{

/** The window managers this process started (support/WindowManager.h):
    whether any still runs, and the processor time they have used so far,
    read from the process table. */
struct WindowManagersOfThisProcess
{
    bool running = false;
    std::uint64_t processorTicks = 0;

    static WindowManagersOfThisProcess now();
};

/** Asked at every round of a wait: true once the wait is to give up, when no
    window manager of this process runs any more, or none has used the
    processor for idleMs. */
class WindowManagerWatch
{
public:
    explicit WindowManagerWatch (int idleMsToAllow = 30000) : idleMs (idleMsToAllow) {}

    bool gaveUp();

private:
    int idleMs;
    std::optional<std::uint64_t> lastTicks;
    double lastChange = juce::Time::getMillisecondCounterHiRes();
};

} // namespace karvex::test
