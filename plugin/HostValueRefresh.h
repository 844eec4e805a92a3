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
    processor, and never while one of its calls into the plug-in is under way
    there: a host may hold a lock of its own around each call into the
    plug-in and take the same lock when told, so telling it from inside its
    call freezes it. A plug-in on Linux runs its message loop on a thread of
    its own until a window of it is attached to the host's run loop; telling
    the host from that thread would change the host's copies of the values
    while the host reads them. So:
    - a host call that changes many values (a ScopedHostCall around it) tells
      nobody itself; as the outermost one ends on the host's thread, while
      the message loop runs there (a window is attached), it posts a message
      that tells the host once the host's call has returned, once for the
      whole call, however deeply nested;
    - marks made elsewhere (the audio thread, the MIDI input, the window) are
      told by a timer whenever it runs on the host's thread, that is once a
      window is attached;
    - with no window, a waiting mark is taken by the next audio block, which
      reports every value as an output change. */
class HostValueRefresh : private juce::Timer,
                         private juce::AsyncUpdater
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
        host call; elsewhere the mark waits. Call it only from what the
        message loop runs (a timer, a posted message), never from inside a
        call of the host's. */
    void tellHostIfStale();

    bool isHostThread() const noexcept   { return juce::Thread::getCurrentThreadId() == hostThread; }

    /** Audio thread: takes a waiting mark for the block to report, unless a
        host call under way on the host's thread will have the host told as it
        ends, or the message loop on the host's thread will tell it. Never
        waits or allocates. */
    bool takeForAudioThread() noexcept
    {
        return stale.load (std::memory_order_relaxed) && hostCallDepth.load() == 0
                && ! hostThreadRunsMessageLoop() && stale.exchange (false);
    }

    /** True while the plug-in's message loop runs on the host's thread (a
        window is attached): the host is then told there, where it reads every
        value again, and a block must not take the mark first. Any thread;
        never waits. */
    bool hostThreadRunsMessageLoop() const noexcept
    {
        auto* mm = juce::MessageManager::getInstanceWithoutCreating();
        return mm != nullptr && mm->getCurrentMessageThread() == hostThread;
    }

    /** Put around a host call that may mark the values stale: the outermost
        one, on the host's thread, has the host told after the call returned. */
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
    void timerCallback() override       { tellHostIfStale(); }
    void handleAsyncUpdate() override   { tellHostIfStale(); }

    /** The outermost host call on the host's thread ended. */
    void hostCallEnded();

    std::atomic<bool>& stale;
    std::function<void()> tellHost;
    const juce::Thread::ThreadID hostThread;
    std::atomic<int> hostCallDepth { 0 };   // changed on the host's thread only

    JUCE_DECLARE_NON_COPYABLE (HostValueRefresh)
};

} // namespace karvex
