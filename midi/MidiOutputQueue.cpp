#include "midi/MidiOutputQueue.h"

#include <algorithm>

namespace karvex
{

namespace
{
    constexpr int idleWaitMs = 500;
    constexpr double spinWindowMs = 2.0;   // closer than this the thread spins instead of sleeping
    constexpr int stopTimeoutMs = 4000;

    double nowMs() noexcept   { return juce::Time::getMillisecondCounterHiRes(); }
}

MidiOutputQueue::Pending::Pending (double when, const juce::uint8* bytes, int numBytes, int pieces)
    : time (when), size (numBytes), pieceSize (pieces)
{
    if (numBytes <= inlineBytes)
        std::copy (bytes, bytes + numBytes, small.begin());
    else
        large.replaceAll (bytes, (size_t) numBytes);
}

MidiOutputQueue::MidiOutputQueue (std::unique_ptr<MidiOutputDevice> d)
    : juce::Thread ("Karvex MIDI out"), device (std::move (d))
{
    jassert (device != nullptr);
    pending.reserve (reservedPending);
    startThread (juce::Thread::Priority::high);
}

MidiOutputQueue::~MidiOutputQueue()
{
    signalThreadShouldExit();
    notify();
    stopThread (stopTimeoutMs);
}

void MidiOutputQueue::sendBlockOfMessages (const juce::MidiBuffer& buffer, double startTime, double samplesPerSecond)
{
    const double msPerSample = 1000.0 / (samplesPerSecond > 0 ? samplesPerSecond : 1000.0);

    for (const auto metadata : buffer)
        sendBytesAt (metadata.data, metadata.numBytes, startTime + msPerSample * metadata.samplePosition);
}

void MidiOutputQueue::sendBytesAt (const juce::uint8* data, int size, double time)
{
    if (data == nullptr || size <= 0)
        return;

    queue (Pending (time, data, size, 0));
}

void MidiOutputQueue::sendInPieces (const juce::uint8* data, int size, int pieceSize)
{
    if (data == nullptr || size <= 0)
        return;

    queue (Pending (nowMs(), data, size, juce::jmax (1, pieceSize)));
}

void MidiOutputQueue::queue (Pending&& p)
{
    bool first = false;

    {
        const juce::ScopedLock sl (lock);
        first = pending.empty() || p.time < pending.front().time;

        // After every message of the same or an earlier time: equal times keep
        // the order in which they were queued. Most messages are due after
        // everything waiting and go straight to the end.
        if (pending.empty() || pending.back().time <= p.time)
        {
            pending.push_back (std::move (p));
        }
        else
        {
            const auto at = std::upper_bound (pending.begin(), pending.end(), p.time,
                                              [] (double t, const Pending& q) { return t < q.time; });
            pending.insert (at, std::move (p));
        }
    }

    // The send thread only needs waking when the new message is due before
    // whatever it is waiting for; behind others it is reached in turn.
    if (first)
        notify();
}

int MidiOutputQueue::getNumPending() const
{
    const juce::ScopedLock sl (lock);
    return (int) pending.size() + writing;
}

void MidiOutputQueue::run()
{
    while (! threadShouldExit())
    {
        Pending next;
        bool haveNext = false, almostDue = false;
        int waitMs = idleWaitMs;

        {
            const juce::ScopedLock sl (lock);

            if (! pending.empty())
            {
                const double ahead = pending.front().time - nowMs();

                if (ahead > spinWindowMs)
                {
                    waitMs = juce::jlimit (1, idleWaitMs, (int) (ahead - spinWindowMs / 2));
                }
                else if (ahead > 0)
                {
                    // Too close to sleep: look again, so that a message due
                    // even sooner that arrives meanwhile still goes first.
                    almostDue = true;
                }
                else
                {
                    next = std::move (pending.front());
                    pending.erase (pending.begin());
                    haveNext = true;
                    ++writing;
                }
            }
        }

        if (almostDue)
        {
            juce::Thread::yield();
            continue;
        }

        if (! haveNext)
        {
            wait (waitMs);
            continue;
        }

        write (next);

        const juce::ScopedLock sl (lock);
        --writing;
    }
}

void MidiOutputQueue::write (const Pending& p)
{
    const auto* bytes = p.data();
    const int size = p.size;

    if (p.pieceSize <= 0)
    {
        device->writeNow (bytes, size, p.time);
        return;
    }

    // Whole pieces while one still ends before the last byte, then the rest
    // (1 to pieceSize bytes). Only the pieces together form the message.
    int offset = 0;

    while (offset + p.pieceSize < size)
    {
        device->writeNow (bytes + offset, p.pieceSize, p.time);
        offset += p.pieceSize;

        if (threadShouldExit())
            return;
    }

    device->writeNow (bytes + offset, size - offset, p.time);
}

} // namespace karvex
