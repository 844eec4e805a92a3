#pragma once

// Delivering messages in tests, tools and fuzzers without a modal loop (the
// build has none): JUCE's own one-message step, as its Linux plug-in message
// thread uses it.

#include <juce_events/juce_events.h>

#include <functional>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace karvex
{

/** Delivers every message that waits now (and those they post meanwhile),
    then returns. Message thread. */
inline void dispatchPendingMessages()
{
    // Bounded, so a message that keeps posting itself cannot hold us here.
    for (int i = 0; i < 10000; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            return;
}

/** Delivers messages as they come for about ms milliseconds. Message thread. */
inline void runMessageLoopFor (int ms)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + ms;

    while (juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

/** Delivers messages until the condition holds, for a long while at most (a
    guard against a condition that never comes, not a timing); the
    condition's last answer. Message thread. */
inline bool runMessageLoopUntil (const std::function<bool()>& condition)
{
    // The answer that ended the wait is the one returned: a condition that
    // can flip back (the window system's focus) is not asked again.
    for (int i = 0; i < 2000; ++i)
    {
        if (condition())
            return true;

        runMessageLoopFor (10);
    }

    return condition();
}

/** Delivers messages until a timer of intervalMs started now has fired ticks
    times. A timer of that interval or a shorter one that was already running
    has had its turn at least as often by then, and every message posted
    before has been delivered, however slow the machine: a check that
    "nothing happened" after it has really given it the chance. Message
    thread; false only when the timer never got that far. */
inline bool runMessageLoopForTimerTicks (int intervalMs, int ticks)
{
    struct TickCounter : juce::Timer
    {
        int fired = 0;
        void timerCallback() override   { ++fired; }
    } counter;

    counter.startTimer (intervalMs);
    const bool done = runMessageLoopUntil ([&] { return counter.fired >= ticks; });
    counter.stopTimer();
    return done;
}

} // namespace karvex
