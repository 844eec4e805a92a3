#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace karvex
{

/** Tells the host that many parameter values changed at once (a host program,
    a restored state, a program selected or received), so that it reads them
    all again instead of showing, recording and saving the values it saw last.

    What changes the values marks a flag; the host is told on the message
    thread. Marking never waits, posts or allocates, so the audio thread may
    do it (a program chosen by automation of the program number): a timer
    looks at the flag a few times a second. On the message thread a request
    is answered at the next turn of its loop. */
class HostValueRefresh : private juce::Timer,
                         private juce::AsyncUpdater
{
public:
    /** stale is the flag to watch (others may set it too); tellHost runs on
        the message thread, once for any number of marks in between. */
    HostValueRefresh (std::atomic<bool>& stale, std::function<void()> tellHost);
    ~HostValueRefresh() override;

    /** Any thread. */
    void request() noexcept;

    /** Message thread: tells the host now when a mark waits. */
    void tellHostIfStale();

    static constexpr int pollIntervalMs = 50;

private:
    void timerCallback() override       { tellHostIfStale(); }
    void handleAsyncUpdate() override   { tellHostIfStale(); }

    std::atomic<bool>& stale;
    std::function<void()> tellHost;

    JUCE_DECLARE_NON_COPYABLE (HostValueRefresh)
};

} // namespace karvex
