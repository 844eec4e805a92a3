#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

namespace karvex
{

/** Tells the host that many parameter values changed at once (a host program,
    a restored state, a program selected or received), so that it reads them
    all again instead of showing, recording and saving the values it saw last.

    What changes the values marks a flag, from any thread: marking never
    waits, posts or allocates, so the audio thread may do it (a program chosen
    by automation of the program number).

    The host is told only on its own thread, the one that created the
    processor: there the host's calls arrive, and there it reads the values
    again. A plug-in on Linux runs its message loop on a thread of its own
    until a window of it is attached to the host's run loop; telling the host
    from that thread would change the host's copies of the values while the
    host reads them. So:
    - a host call that changes many values (a ScopedHostCall around it) tells
      the host as it returns, once for the whole call, however deeply nested;
    - marks made elsewhere (the audio thread, the MIDI input, the window) are
      told by a timer whenever it runs on the host's thread, that is once a
      window is attached, or else by the next host call on the host's thread. */
class HostValueRefresh : private juce::Timer
{
public:
    /** stale is the flag to watch (others may set it too); tellHost runs on
        the host's thread, once for any number of marks in between. Construct
        on the host's thread. */
    HostValueRefresh (std::atomic<bool>& stale, std::function<void()> tellHost);
    ~HostValueRefresh() override;

    /** Any thread: the host's values are stale. */
    void request() noexcept   { stale.store (true); }

    /** Tells the host now when a mark waits, on the host's thread outside any
        host call; elsewhere the mark waits. */
    void tellHostIfStale();

    bool isHostThread() const noexcept   { return juce::Thread::getCurrentThreadId() == hostThread; }

    /** Audio thread: takes a waiting mark for the block to report, unless a
        host call under way on the host's thread will tell the host of it as
        it ends. Never waits or allocates. */
    bool takeForAudioThread() noexcept
    {
        return stale.load (std::memory_order_relaxed) && hostCallDepth.load() == 0 && stale.exchange (false);
    }

    /** Put around a host call that may mark the values stale: the outermost
        one, on the host's thread, tells the host as it ends. */
    class ScopedHostCall
    {
    public:
        explicit ScopedHostCall (HostValueRefresh& r) noexcept;
        ~ScopedHostCall();

    private:
        HostValueRefresh& refresh;
        const bool counted;

        JUCE_DECLARE_NON_COPYABLE (ScopedHostCall)
    };

    static constexpr int pollIntervalMs = 50;

private:
    void timerCallback() override   { tellHostIfStale(); }

    std::atomic<bool>& stale;
    std::function<void()> tellHost;
    const juce::Thread::ThreadID hostThread;
    std::atomic<int> hostCallDepth { 0 };   // changed on the host's thread only

    JUCE_DECLARE_NON_COPYABLE (HostValueRefresh)
};

} // namespace karvex
