#include "midi/MidiOutputQueue.h"

#include <algorithm>

namespace karvex
{

namespace
{
    constexpr int idleWaitMs = 500;

    // While messages keep coming the send thread looks for them every
    // millisecond by itself, so a sender (the audio thread above all) never
    // has to wake it: a system call, and on a busy machine a wait for the
    // scheduler. After this long without a message it sleeps until woken.
    constexpr int pollIntervalMs = 1;
    constexpr double activeWindowMs = 500.0;
    constexpr double spinWindowMs = 2.0;   // closer than this the thread spins instead of sleeping
    constexpr int stopTimeoutMs = 4000;
    constexpr double drainLimitMs = 250.0;   // about 780 bytes on a MIDI cable
    constexpr size_t reservedPending = 4096;

    double nowMs() noexcept   { return juce::Time::getMillisecondCounterHiRes(); }

    /** MIDI real-time messages only mark time: a value may pass them. */
    bool isRealTime (const juce::uint8* data, int size) noexcept   { return size == 1 && data[0] >= 0xF8; }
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
    : juce::Thread ("Karvex MIDI out"), device (std::move (d)),
      cells (new Cell[incomingCapacity])
{
    static_assert ((incomingCapacity & (incomingCapacity - 1)) == 0, "the ring's size must be a power of two");
    jassert (device != nullptr);

    for (size_t i = 0; i < incomingCapacity; ++i)
        cells[i].sequence.store (i, std::memory_order_relaxed);

    pending.reserve (reservedPending);
    startThread (juce::Thread::Priority::high);
}

MidiOutputQueue::~MidiOutputQueue()
{
    // What is already queued (the note offs of a window or plug-in closing
    // among them) is written before the device closes, for a short while at
    // most: a note off dropped here would leave the note sounding.
    const double until = juce::Time::getMillisecondCounterHiRes() + drainLimitMs;

    while (isThreadRunning() && getNumPending() > 0 && juce::Time::getMillisecondCounterHiRes() < until)
        juce::Thread::sleep (1);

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

void MidiOutputQueue::sendNewestValueAt (const juce::uint8* data, int size, int nameBytes, double time)
{
    if (data == nullptr || size <= 0)
        return;

    Pending p (time, data, size, 0);

    if (size <= inlineBytes && nameBytes > 0 && nameBytes <= size)
        p.nameBytes = nameBytes;

    queue (std::move (p));
}

void MidiOutputQueue::sendInPieces (const juce::uint8* data, int size, int pieceSize)
{
    if (data == nullptr || size <= 0)
        return;

    queue (Pending (nowMs(), data, size, juce::jmax (1, pieceSize)));
}

int MidiOutputQueue::getNumPending() const
{
    return numPending.load();
}

//==============================================================================
// Any thread

void MidiOutputQueue::queue (Pending&& p)
{
    const double time = p.time;
    p.order = nextOrder.fetch_add (1);
    numPending.fetch_add (1);

    if (! tryPushIncoming (p))
    {
        const std::lock_guard<std::mutex> sl (overflowLock);
        overflow.push_back (std::move (p));
        overflowWaiting.store (true);
    }

    // Pairs with the fence in sleepFor: either the send thread sees this
    // message before it sleeps, or this sees it asleep and wakes it when the
    // message is due before it would wake by itself.
    // Only the sender that takes the sleep away wakes the thread: a block of
    // messages costs one wake-up, not one each.
    std::atomic_thread_fence (std::memory_order_seq_cst);
    double until = sleepingUntil.load();

    while (until != 0 && time < until)
    {
        if (sleepingUntil.compare_exchange_weak (until, 0.0))
        {
            notify();
            break;
        }
    }
}

bool MidiOutputQueue::tryPushIncoming (Pending& p) noexcept
{
    constexpr size_t mask = incomingCapacity - 1;
    auto position = enqueuePosition.load (std::memory_order_relaxed);

    for (;;)
    {
        auto& cell = cells[position & mask];
        const auto sequence = cell.sequence.load (std::memory_order_acquire);
        const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) position;

        if (difference == 0)
        {
            if (enqueuePosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                // The cell's own block is empty (the send thread took its
                // contents), so the exchange leaves nothing to free here.
                cell.item = std::move (p);
                cell.sequence.store (position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (difference < 0)
        {
            return false;       // full
        }
        else
        {
            position = enqueuePosition.load (std::memory_order_relaxed);
        }
    }
}

//==============================================================================
// Send thread

bool MidiOutputQueue::popIncoming (Pending& out) noexcept
{
    auto& cell = cells[dequeuePosition & (incomingCapacity - 1)];

    if (cell.sequence.load (std::memory_order_acquire) != dequeuePosition + 1)
        return false;

    out = std::move (cell.item);
    cell.sequence.store (dequeuePosition + incomingCapacity, std::memory_order_release);
    ++dequeuePosition;
    return true;
}

bool MidiOutputQueue::incomingWaiting() const noexcept
{
    const auto& cell = cells[dequeuePosition & (incomingCapacity - 1)];
    return cell.sequence.load() == dequeuePosition + 1 || overflowWaiting.load();
}

bool MidiOutputQueue::takeIncoming()
{
    bool tookAny = false;

    for (;;)
    {
        Pending p;      // empty each time, so the ring's cells keep empty blocks

        if (! popIncoming (p))
            break;

        insertInOrder (std::move (p));
        tookAny = true;
    }

    // After the ring: a message that overflowed was queued before any later
    // one of its sender that the ring gave us.
    if (overflowWaiting.load())
    {
        std::vector<Pending> taken;

        {
            const std::lock_guard<std::mutex> sl (overflowLock);
            taken.swap (overflow);
            overflowWaiting.store (false);
        }

        for (auto& p : taken)
            insertInOrder (std::move (p));

        tookAny = true;
    }

    return tookAny;
}

void MidiOutputQueue::insertInOrder (Pending&& p)
{
    const auto before = [] (const Pending& a, const Pending& b)
    {
        return a.time < b.time || (a.time == b.time && a.order < b.order);
    };

    // Most messages are due after everything waiting and go straight to the end.
    const bool atEnd = head == pending.size() || before (pending.back(), p);
    const auto position = atEnd ? pending.size()
                                : (size_t) (std::upper_bound (pending.begin() + (std::ptrdiff_t) head, pending.end(), p, before)
                                            - pending.begin());

    if (p.nameBytes > 0 && replaceWaitingValue (p, position))
    {
        numPending.fetch_sub (1);
        return;
    }

    if (atEnd)
    {
        // At the end of the reserved room, reuse what was taken from the
        // front when that is half of it or more; otherwise grow.
        if (pending.size() == pending.capacity() && head >= pending.size() / 2)
        {
            pending.erase (pending.begin(), pending.begin() + (std::ptrdiff_t) head);
            head = 0;
        }

        pending.push_back (std::move (p));
        return;
    }

    pending.insert (pending.begin() + (std::ptrdiff_t) position, std::move (p));
}

bool MidiOutputQueue::replaceWaitingValue (const Pending& p, size_t position)
{
    // Back from where the new value would go, over values of other
    // parameters and real-time messages, to the last value of its own
    // parameter. One that waits only for its time keeps it, and the new value
    // its own: the synthesizer is to hear each at its time.
    const double now = nowMs();

    for (size_t i = position; i > head; --i)
    {
        auto& q = pending[i - 1];

        if (q.nameBytes == p.nameBytes && std::equal (p.small.begin(), p.small.begin() + p.nameBytes, q.small.begin()))
        {
            if (q.time > now)
                return false;

            q.small = p.small;
            q.size = p.size;
            return true;
        }

        if (q.nameBytes == 0 && ! isRealTime (q.data(), q.size))
            return false;
    }

    return false;
}

void MidiOutputQueue::takeNewerDueValues (Pending& first)
{
    // Values that were not yet due when they were queued: the newest one of
    // the parameter that is due by now leaves in the first one's place.
    if (first.nameBytes == 0)
        return;

    const double now = nowMs();

    for (size_t i = head; i < pending.size() && pending[i].time <= now;)
    {
        auto& q = pending[i];

        if (q.nameBytes == first.nameBytes && std::equal (q.small.begin(), q.small.begin() + q.nameBytes, first.small.begin()))
        {
            first.small = q.small;
            first.size = q.size;
            pending.erase (pending.begin() + (std::ptrdiff_t) i);
            numPending.fetch_sub (1);
            continue;
        }

        if (q.nameBytes == 0 && ! isRealTime (q.data(), q.size))
            return;

        ++i;
    }
}

MidiOutputQueue::Pending MidiOutputQueue::takeFirst()
{
    Pending first = std::move (pending[head++]);

    if (head == pending.size())
    {
        pending.clear();
        head = 0;
    }

    return first;
}

void MidiOutputQueue::sleepFor (int ms)
{
    sleepingUntil.store (nowMs() + ms);
    std::atomic_thread_fence (std::memory_order_seq_cst);

    if (! incomingWaiting() && ! threadShouldExit())
        wait (ms);

    sleepingUntil.store (0);
}

void MidiOutputQueue::run()
{
    double lastWork = 0;

    while (! threadShouldExit())
    {
        if (takeIncoming())
            lastWork = nowMs();

        const bool active = nowMs() - lastWork < activeWindowMs;

        const int waiting = (int) (pending.size() - head);
        if (waiting > mostWaiting.load (std::memory_order_relaxed))
            mostWaiting.store (waiting, std::memory_order_relaxed);

        if (head == pending.size())
        {
            if (active)
                wait (pollIntervalMs);
            else
                sleepFor (idleWaitMs);

            continue;
        }

        const double ahead = pending[head].time - nowMs();

        if (ahead > spinWindowMs)
        {
            if (active)
                wait (pollIntervalMs);
            else
                sleepFor (juce::jlimit (1, idleWaitMs, (int) (ahead - spinWindowMs / 2)));

            continue;
        }

        if (ahead > 0)
        {
            // Too close to sleep: look again, so that a message due even
            // sooner that arrives meanwhile still goes first.
            juce::Thread::yield();
            continue;
        }

        Pending next = takeFirst();
        takeNewerDueValues (next);
        write (next);
        numPending.fetch_sub (1);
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
