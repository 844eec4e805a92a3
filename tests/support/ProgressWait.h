#pragma once

#include <juce_core/juce_core.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace karvex
{

/** How many times longer the sanitizer builds take for the same work: CI runs
    them on a loaded two-core machine, where ThreadSanitizer is 5-20 times
    slower than the plain build. Waits without a measure of progress scale by it. */
constexpr int sanitizerSlowdown =
#if defined (__SANITIZE_THREAD__)
    10;
#elif defined (__SANITIZE_ADDRESS__)
    3;
#else
    1;
#endif

/** Whether this is a sanitizer build. Tests that repeat the same steps to meet
    a rare order of events (a window manager acting late on a busy machine) go
    through them fewer times there: each step takes several times as long, and
    what a sanitizer checks (memory, threads) is the same on every pass. */
constexpr bool underSanitizer = sanitizerSlowdown > 1;

/** Tells a wait that watches a count (messages written, events seen) when the
    count has stood still for idleMs: a slow machine only makes the wait
    longer, and a stuck one still fails. */
class ProgressWatch
{
public:
    explicit ProgressWatch (int idleMsToAllow, size_t initialCount = 0)
        : idleMs (idleMsToAllow), lastCount (initialCount), lastChange (now()) {}

    /** Takes the count as it is now; true once it has not changed for idleMs. */
    bool stalled (size_t count)
    {
        if (count != lastCount)
        {
            lastCount = count;
            lastChange = now();
            return false;
        }
        return now() - lastChange > idleMs;
    }

private:
    static double now()   { return juce::Time::getMillisecondCounterHiRes(); }

    double idleMs;
    size_t lastCount;
    double lastChange;
};

/** Waits on changed (sl held) until done() holds, giving up only when count()
    has not changed for idleMs. */
template <typename Done, typename Count>
bool waitWhileProgressing (std::condition_variable& changed, std::unique_lock<std::mutex>& sl,
                           int idleMs, Done done, Count count)
{
    auto last = count();
    for (;;)
    {
        if (changed.wait_for (sl, std::chrono::milliseconds (idleMs), done))
            return true;

        const auto current = count();
        if (current == last)
            return false;
        last = current;
    }
}

} // namespace karvex
