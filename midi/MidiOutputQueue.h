#pragma once

#include "midi/MidiBackend.h"

#include <deque>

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
    struct Pending
    {
        double time = 0;
        juce::MemoryBlock bytes;
        int pieceSize = 0;          // 0: one write of all bytes
    };

    void queue (Pending&& p);
    void run() override;
    void write (const Pending& p);

    std::unique_ptr<MidiOutputDevice> device;
    juce::CriticalSection lock;
    std::deque<Pending> pending;    // sorted by time, earliest first
    int writing = 0;

    JUCE_DECLARE_NON_COPYABLE (MidiOutputQueue)
};

} // namespace karvex
