#pragma once

#include "midi/MidiOutputQueue.h"

#include <atomic>
#include <thread>

namespace karvex
{

/** The open output as the senders see it. The senders run on the audio, MIDI
    input and message threads and take no lock; the message thread replaces or
    closes the output. A sender uses the output only inside use(), and
    withdraw() returns only when no sender can still be inside with the
    withdrawn output, so the owner can then delete it.

    Senders enter one of two slots chosen by an epoch; withdraw() moves the
    epoch on and waits only for the old slot to empty, so senders that keep
    arriving cannot hold it up. */
class PublishedOutput
{
public:
    /** Calls fn (MidiOutputQueue&) with the published output; nothing when
        none is published. Any thread; never blocks. */
    template <typename Fn>
    void use (Fn&& fn)
    {
        for (;;)
        {
            const auto e = epoch.load();
            auto& slot = inside[e & 1];
            slot.fetch_add (1);

            // The epoch moved on between reading it and entering: the
            // withdrawer may already have seen this slot empty. Enter again.
            if (epoch.load() != e)
            {
                slot.fetch_sub (1);
                continue;
            }

            if (auto* output = current.load())
                fn (*output);

            slot.fetch_sub (1);
            return;
        }
    }

    /** Message thread. */
    void publish (MidiOutputQueue* output)                 { current.store (output); }
    bool isPublished (const MidiOutputQueue* output) const { return output != nullptr && current.load() == output; }

    /** Takes the output away from the senders and waits until none of them
        can still be using it. Message thread; never called with a lock held
        that a sender could be waiting for. */
    void withdraw()
    {
        current.store (nullptr);
        const auto e = epoch.fetch_add (1);

        while (inside[e & 1].load() != 0)
            std::this_thread::yield();
    }

private:
    std::atomic<MidiOutputQueue*> current { nullptr };
    std::atomic<unsigned long long> epoch { 0 };
    std::atomic<int> inside[2] { { 0 }, { 0 } };
};

} // namespace karvex
