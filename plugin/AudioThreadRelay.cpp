#include "plugin/AudioThreadRelay.h"

#include "model/MidiCntrState.h"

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
    constexpr double reportIntervalMs = 1000.0;

    double nowMs() noexcept   { return juce::Time::getMillisecondCounterHiRes(); }

    bool isNoteOff (const juce::uint8* data, int size) noexcept
    {
        const int type = data[0] & 0xF0;
        return size >= 3 && (type == 0x80 || (type == 0x90 && data[2] == 0));
    }

    bool isNoteOn (const juce::uint8* data, int size) noexcept
    {
        return size >= 3 && (data[0] & 0xF0) == 0x90 && data[2] != 0;
    }
}

AudioThreadRelay::AudioThreadRelay (MidiCntrState& m, int capacityBytes)
    : juce::Thread ("Karvex audio relay"),
      model (m),
      fifo (juce::jmax (capacityBytes, 2 * headerBytes)),
      owedNoteOffs (new OwedNoteOff[numKeys]),
      owedOrder (new juce::uint16[numKeys])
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

    if (isNoteOff (data, size))
    {
        if (! payOwed() || ! push ({ dueTime, 0, size, Kind::message }, data))
            owe (data, dueTime);

        return true;
    }

    if (! payOwed() || ! push ({ dueTime, 0, size, Kind::message }, data))
        return giveWay (isNoteOn (data, size));

    return true;
}

bool AudioThreadRelay::pushEvent (EventCode::Code code) noexcept
{
    if (! payOwed() || ! push ({ 0.0, (juce::int32) code, 0, Kind::event }, nullptr))
        return giveWay (false);

    return true;
}

bool AudioThreadRelay::pushProgramSelection (int index) noexcept
{
    if (! payOwed() || ! push ({ 0.0, index, 0, Kind::programSelection }, nullptr))
        return giveWay (false);

    return true;
}

bool AudioThreadRelay::giveWay (bool isNoteOn) noexcept
{
    dropped.fetch_add (1);

    if (isNoteOn)
        notesDropped.fetch_add (1);

    return false;
}

void AudioThreadRelay::owe (const juce::uint8* noteOff, double dueTime) noexcept
{
    const int key = (noteOff[0] & 0x0F) * 128 + (noteOff[1] & 0x7F);
    auto& owed = owedNoteOffs[key];

    // A key owed already: its next note on gave way, so one note off ends it.
    if (owed.owed)
        return;

    owed = { dueTime, (juce::uint8) ((noteOff[0] & 0xF0) == 0x80 ? noteOff[2] & 0x7F : 0), true };
    owedOrder[numOwed++] = (juce::uint16) key;
}

bool AudioThreadRelay::payOwed() noexcept
{
    while (owedHead < numOwed)
    {
        const int key = owedOrder[owedHead];
        auto& owed = owedNoteOffs[key];
        const juce::uint8 noteOff[3] = { (juce::uint8) (0x80 | (key / 128)), (juce::uint8) (key % 128), owed.velocity };

        if (! push ({ owed.time, 0, 3, Kind::message }, noteOff))
            return false;

        owed.owed = false;
        ++owedHead;
    }

    owedHead = numOwed = 0;
    return true;
}

bool AudioThreadRelay::push (const Header& header, const juce::uint8* payload) noexcept
{
    // The record goes after what this block has pushed so far; the relay sees
    // none of it until finishBlock.
    const int total = headerBytes + header.size;
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToWrite (uncommitted + total, start1, size1, start2, size2);

    if (size1 + size2 < uncommitted + total)
        return false;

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
    payOwed();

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

        reportDrops();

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
    bool delivered = false, holding = false;

    // One pass takes the whole blocks committed when it starts; what comes
    // meanwhile waits for the next pass.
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

        // A program selection sends its messages at once: it waits here until
        // the messages relayed before it are due, so that it cannot overtake
        // what the host played before the program change (a controller 0 at
        // the same place in the block, a note before it while a delay is in
        // force). What follows it waits with it.
        if (header.kind == Kind::programSelection && latestTime > nowMs())
        {
            holding = true;
            break;
        }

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

    // While a selection waits, the relay keeps looking every millisecond.
    return delivered || holding;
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

            // At its own due time, never before a message relayed earlier
            // (nor before the messages of a program selection): the output's
            // queue writes by time, so what the host played in order reaches
            // the synthesizer in order however the passes fall and however
            // late they run; a note off never overtakes its note on. A time
            // already past leaves at once.
            const double time = juce::jmax (header.time, earliestTime, latestTime);
            latestTime = time;
            ports->sendMessageAt (payload, header.size, time);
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

void AudioThreadRelay::reportDrops()
{
    // Once a second at most, and only when more gave way since the last word.
    const int total = dropped.load();

    if (total == droppedReported || nowMs() - lastReport < reportIntervalMs)
        return;

    const int notes = notesDropped.load();
    juce::Logger::writeToLog ("Karvex: the MIDI output could not keep up with the host's MIDI: "
                              + juce::String (total) + " messages and editor updates were left out so far ("
                              + juce::String (notes) + " of them note ons); every note off was sent.");
    droppedReported = total;
    lastReport = nowMs();
}

void AudioThreadRelay::postEvents()
{
    for (auto code : events)
        model.postEvent (code);

    events.clearQuick();
}

} // namespace karvex
