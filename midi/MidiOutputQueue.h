#pragma once

#include "midi/MidiBackend.h"

#include <array>
#include <vector>

namespace karvex
{

/** The time-stamped send queue of one open output, with its own send thread
    (the MIDI output thread). Any thread may queue; nobody waits for the
    device.

    Unlike JUCE's own output queue it never drops a message: late messages
    still go out, in order, and a long SysEx message is queued as one item
    that the send thread writes in pieces back to back, so nothing can land
    between its pieces and nothing already queued is lost. Messages with the
    same time leave in the order they were queued. */
class MidiOutputQueue final : private juce::Thread
{
public:
    explicit MidiOutputQueue (std::unique_ptr<MidiOutputDevice> device);

    /** Stops the send thread (a message being written is cut short between two
        pieces), drops what is still waiting and closes the device. */
    ~MidiOutputQueue() override;

    /** Queues every event of a buffer: the event at sample position p leaves
        at startTime + 1000 p / samplesPerSecond, in
        juce::Time::getMillisecondCounterHiRes units. A rate of 0 or below
        counts as 1000 (positions in milliseconds). */
    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startTime, double samplesPerSecond);

    /** Queues raw bytes (a whole message, or anything the device should get in
        one write) to leave at a time. */
    void sendBytesAt (const juce::uint8* data, int size, double time);

    /** Queues a long message to leave now, after everything already due, as
        pieces of pieceSize bytes written back to back. */
    void sendInPieces (const juce::uint8* data, int size, int pieceSize);

    /** Messages waiting, the one being written included. */
    int getNumPending() const;

private:
    // Channel messages and parameter changes (the audio thread's sends) fit
    // inline, so queuing them allocates nothing; only long SysEx goes to the heap.
    static constexpr int inlineBytes = 24;
    static constexpr size_t reservedPending = 4096;

    struct Pending
    {
        Pending() = default;
        Pending (double when, const juce::uint8* data, int numBytes, int pieces);

        const juce::uint8* data() const noexcept   { return size <= inlineBytes ? small.data() : static_cast<const juce::uint8*> (large.getData()); }

        double time = 0;
        std::array<juce::uint8, inlineBytes> small {};
        juce::MemoryBlock large;
        int size = 0;
        int pieceSize = 0;          // 0: one write of all bytes
    };

    void queue (Pending&& p);
    void run() override;
    void write (const Pending& p);

    std::unique_ptr<MidiOutputDevice> device;
    juce::CriticalSection lock;
    std::vector<Pending> pending;   // sorted by time, earliest first; room reserved up front
    int writing = 0;

    JUCE_DECLARE_NON_COPYABLE (MidiOutputQueue)
};

} // namespace karvex
