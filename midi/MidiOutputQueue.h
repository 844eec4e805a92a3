#pragma once

#include "midi/MidiBackend.h"

#include <array>
#include <atomic>
#include <mutex>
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
    same time leave in the order they were queued.

    Queuing never blocks and, for the short messages the audio thread sends,
    never allocates: a sender wakes the send thread only when it sleeps past
    the new message's time, which it does only after a quiet spell; while
    messages keep coming it looks for them every millisecond by itself.

    A MIDI cable carries about one parameter change every 5 ms, while a host
    automates every parameter once a block. A message that is only the
    newest value of one parameter (sendNewestValueAt) therefore takes the
    place of an older value of the same parameter that is due and still
    waiting for the cable, instead of queuing behind it: the older value
    would be overwritten on arrival anyway, and the synthesizer stays within
    one round of the waiting parameters of the host instead of falling ever
    further behind. The newer bytes leave in the older one's place and at its
    time, so the written order stays in time order. A value never passes a
    message that is not itself a value (a note, a program change or bank
    select, a dump or request, a forwarded message): between two values of
    one parameter with such a message in between, both are written. Only
    MIDI real-time messages (clock, start, stop...) carry no state to keep in
    step and are passed. */
class MidiOutputQueue final : private juce::Thread
{
public:
    explicit MidiOutputQueue (std::unique_ptr<MidiOutputDevice> device);

    /** Lets the send thread write what is queued for up to 250 ms, then stops
        it (a message being written is cut short between two pieces), drops
        what is still waiting and closes the device. */
    ~MidiOutputQueue() override;

    /** Queues every event of a buffer: the event at sample position p leaves
        at startTime + 1000 p / samplesPerSecond, in
        juce::Time::getMillisecondCounterHiRes units. A rate of 0 or below
        counts as 1000 (positions in milliseconds). */
    void sendBlockOfMessages (const juce::MidiBuffer& buffer, double startTime, double samplesPerSecond);

    /** Queues raw bytes (a whole message, or anything the device should get in
        one write) to leave at a time. */
    void sendBytesAt (const juce::uint8* data, int size, double time);

    /** Queues the newest value of one parameter to leave at a time: its first
        nameBytes bytes name the parameter (status and controller number, or
        a SysEx parameter change up to its value). It replaces an older value
        of the same parameter as the class comment says; a message longer than
        the inline room, or with nameBytes outside 1 to size, is queued as
        sendBytesAt does. */
    void sendNewestValueAt (const juce::uint8* data, int size, int nameBytes, double time);

    /** Queues a long message to leave now, after everything already due, as
        pieces of pieceSize bytes written back to back. */
    void sendInPieces (const juce::uint8* data, int size, int pieceSize);

    /** Messages waiting, the one being written included. */
    int getNumPending() const;

    /** The most messages that have waited at once to be written, after newer
        values took the place of older ones (the one being written not
        counted). */
    int getMostWaiting() const noexcept   { return mostWaiting.load(); }
    void resetMostWaiting() noexcept      { mostWaiting = 0; }

private:
    // Channel messages and parameter changes (the audio thread's sends) fit
    // inline, so queuing them allocates nothing; only long SysEx goes to the heap.
    static constexpr int inlineBytes = 24;
    static constexpr size_t incomingCapacity = 8192;      // a power of two: 200 ms of 50 automated parameters

    struct Pending
    {
        Pending() = default;
        Pending (double when, const juce::uint8* data, int numBytes, int pieces);

        const juce::uint8* data() const noexcept   { return size <= inlineBytes ? small.data() : static_cast<const juce::uint8*> (large.getData()); }

        double time = 0;
        juce::uint64 order = 0;     // when it was queued: equal times leave in this order
        std::array<juce::uint8, inlineBytes> small {};
        juce::MemoryBlock large;
        int size = 0;
        int pieceSize = 0;          // 0: one write of all bytes
        int nameBytes = 0;          // > 0: the newest value of the parameter its first nameBytes bytes name
    };

    // The queuing threads hand messages to the send thread through a fixed
    // lock-free ring (each cell's sequence number says whose turn it is), so
    // that no sender ever waits for another or for the send thread. Should
    // the ring ever be full, a message goes to the overflow list under a lock
    // instead: late, perhaps, but never lost.
    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        Pending item;
    };

    void queue (Pending&& p);
    bool tryPushIncoming (Pending& p) noexcept;
    bool popIncoming (Pending& out) noexcept;
    bool incomingWaiting() const noexcept;
    bool takeIncoming();
    void insertInOrder (Pending&& p);
    bool replaceWaitingValue (const Pending& p, size_t position);
    void takeNewerDueValues (Pending& first);
    Pending takeFirst();
    void sleepFor (int ms);
    void run() override;
    void write (const Pending& p);

    std::unique_ptr<MidiOutputDevice> device;

    std::unique_ptr<Cell[]> cells;
    alignas (64) std::atomic<size_t> enqueuePosition { 0 };
    alignas (64) size_t dequeuePosition = 0;                // send thread only
    std::atomic<juce::uint64> nextOrder { 0 };
    std::atomic<int> numPending { 0 };                      // queued and not yet fully written
    std::atomic<double> sleepingUntil { 0 };                // 0 while the send thread is awake
    std::atomic<int> mostWaiting { 0 };

    std::mutex overflowLock;
    std::vector<Pending> overflow;
    std::atomic<bool> overflowWaiting { false };

    // Send thread only: the messages taken in, by time, then order, from
    // pending[head] on. Taking from the front only moves head on; the room
    // before it is given back in bulk, so steady sending allocates nothing.
    std::vector<Pending> pending;
    size_t head = 0;

    JUCE_DECLARE_NON_COPYABLE (MidiOutputQueue)
};

} // namespace karvex
