#include "plugin/AudioThreadRelay.h"

#include "model/MidiCntrState.h"
#include "plugin/AudioThreadHelpers.h"

#include <cstring>

namespace karvex
{

namespace
{
    // While blocks bring work the relay looks at the ring every millisecond,
    // so the audio thread never has to wake it (a system call, and a thread
    // switch it would wait for). After this long without work it sleeps until
    // the audio thread wakes it; the longer wait is only a safety net.
    constexpr int pollIntervalMs = 1;
    constexpr double activeWindowMs = 500.0;
    constexpr int idleWaitMs = 100;
    constexpr int stopTimeoutMs = 4000;
    constexpr int headerBytes = 24;

    // The output's queue takes a sample position and a rate; a rate of a
    // million makes the position a count of microseconds from now.
    constexpr double microsecondsPerSecond = 1.0e6;

    double nowMs() noexcept   { return juce::Time::getMillisecondCounterHiRes(); }
}

AudioThreadRelay::AudioThreadRelay (MidiCntrState& m, int capacityBytes)
    : juce::Thread ("Karvex audio relay"),
      model (m),
      fifo (juce::jmax (capacityBytes, 2 * headerBytes))
{
    static_assert (sizeof (Header) <= headerBytes, "the ring's records start with a header of fixed size");

    ring.allocate ((size_t) fifo.getTotalSize(), true);
    events.ensureStorageAllocated (fifo.getTotalSize() / headerBytes);
    payloadScratch.allocate ((size_t) fifo.getTotalSize(), true);
    startThread (juce::Thread::Priority::highest);
}

AudioThreadRelay::~AudioThreadRelay()
{
    signalThreadShouldExit();
    notify();
    stopThread (stopTimeoutMs);
}

//==============================================================================
bool AudioThreadRelay::pushMessage (const juce::uint8* data, int size, double dueTime) noexcept
{
    if (data == nullptr || size <= 0)
        return false;

    return push ({ dueTime, 0, size, Kind::message }, data);
}

bool AudioThreadRelay::pushEvent (EventCode::Code code) noexcept
{
    return push ({ 0.0, (juce::int32) code, 0, Kind::event }, nullptr);
}

bool AudioThreadRelay::pushProgramSelection (int index) noexcept
{
    return push ({ 0.0, index, 0, Kind::programSelection }, nullptr);
}

bool AudioThreadRelay::push (const Header& header, const juce::uint8* payload) noexcept
{
    // The record goes after what this block has pushed so far; the relay sees
    // none of it until finishBlock.
    const int total = headerBytes + header.size;
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToWrite (uncommitted + total, start1, size1, start2, size2);

    if (size1 + size2 < uncommitted + total)
    {
        dropped.fetch_add (1);
        return false;
    }

    juce::uint8 headerCopy[headerBytes] = {};
    std::memcpy (headerCopy, &header, sizeof (Header));
    copyIn (start1, size1, start2, headerCopy, uncommitted, headerBytes);

    if (header.size > 0)
        copyIn (start1, size1, start2, payload, uncommitted + headerBytes, header.size);

    uncommitted += total;
    return true;
}

void AudioThreadRelay::copyIn (int start1, int size1, int start2, const void* source, int offset, int size) noexcept
{
    auto* from = static_cast<const juce::uint8*> (source);

    if (offset < size1)
    {
        const int n = juce::jmin (size, size1 - offset);
        std::memcpy (ring + start1 + offset, from, (size_t) n);
        from += n;
        offset += n;
        size -= n;
    }

    if (size > 0)
        std::memcpy (ring + start2 + (offset - size1), from, (size_t) size);
}

void AudioThreadRelay::copyOut (int start1, int size1, int start2, void* destination, int offset, int size) const noexcept
{
    auto* to = static_cast<juce::uint8*> (destination);

    if (offset < size1)
    {
        const int n = juce::jmin (size, size1 - offset);
        std::memcpy (to, ring + start1 + offset, (size_t) n);
        to += n;
        offset += n;
        size -= n;
    }

    if (size > 0)
        std::memcpy (to, ring + start2 + (offset - size1), (size_t) size);
}

void AudioThreadRelay::finishBlock() noexcept
{
    if (uncommitted <= 0)
        return;

    fifo.finishedWrite (uncommitted);
    uncommitted = 0;

    // The relay sets `sleeping` before its last look at the ring and waits
    // only after it, so either it sees what was committed or this wakes it.
    if (sleeping.exchange (false))
        notify();
}

//==============================================================================
bool AudioThreadRelay::waitUntilIdle (int timeoutMs) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    while (fifo.getNumReady() > 0 || busy.load())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

void AudioThreadRelay::run()
{
    double lastWork = nowMs();

    while (! threadShouldExit())
    {
        if (deliverQueued())
            lastWork = nowMs();

        if (nowMs() - lastWork < activeWindowMs)
        {
            wait (pollIntervalMs);
            continue;
        }

        sleeping = true;

        if (fifo.getNumReady() > 0)
        {
            sleeping = false;
            continue;
        }

        wait (idleWaitMs);
        sleeping = false;
    }
}

bool AudioThreadRelay::deliverQueued()
{
    busy = true;
    bool delivered = false;

    // One pass takes the whole blocks committed when it starts, timed from
    // one reading of the clock; what comes meanwhile waits for the next pass,
    // so no pass's timing grows stale.
    passStart = nowMs();
    int remaining = fifo.getNumReady();

    while (remaining >= headerBytes && ! threadShouldExit())
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToRead (headerBytes, start1, size1, start2, size2);

        if (size1 + size2 < headerBytes)
            break;

        Header header {};
        juce::uint8 headerCopy[headerBytes] = {};
        copyOut (start1, size1, start2, headerCopy, 0, headerBytes);
        std::memcpy (&header, headerCopy, sizeof (Header));

        const int total = headerBytes + juce::jmax (0, header.size);
        fifo.prepareToRead (total, start1, size1, start2, size2);

        if (header.size > 0)
            copyOut (start1, size1, start2, payloadScratch.get(), headerBytes, header.size);

        fifo.finishedRead (total);
        remaining -= total;
        deliver (header, payloadScratch.get());
        delivered = true;
    }

    postEvents();
    busy = false;
    return delivered;
}

void AudioThreadRelay::deliver (const Header& header, const juce::uint8* payload)
{
    switch (header.kind)
    {
        case Kind::message:
        {
            auto* ports = model.ports.get();

            if (ports == nullptr || header.size <= 0)
                return;

            // Timed from the pass's one reading of the clock: the output's
            // queue adds its own later reading, so messages due at the same
            // time keep the order in which they were queued, and each leaves
            // when it is due (at once when it is late).
            const double ahead = juce::jmax (header.time, earliestTime) - passStart;
            const auto microseconds = ahead > 0 ? AudioThreadHelpers::roundHalfUp (ahead * 1000.0) : (juce::int64) 0;
            ports->sendEventAt (juce::MidiMessage (payload, header.size),
                                (int) juce::jmin ((juce::int64) std::numeric_limits<int>::max(), microseconds),
                                0, microsecondsPerSecond);
            return;
        }

        case Kind::event:
            events.add ((EventCode::Code) header.value);
            return;

        case Kind::programSelection:
            // The events before it are posted first; its own messages leave
            // now, and nothing after it may leave earlier.
            postEvents();
            model.selectProgram (header.value, true, true);
            earliestTime = nowMs();
            return;
    }
}

void AudioThreadRelay::postEvents()
{
    for (auto code : events)
        model.postEvent (code);

    events.clearQuick();
}

} // namespace karvex
