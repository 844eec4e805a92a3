#pragma once

#include "model/HostMidiSink.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace karvex
{

class MidiCntrState;

/** Carries the audio callback's work that must not run on the audio thread
    to a thread of its own: the messages bound for the synthesizer (the MIDI
    clock and the host's MIDI, each with the time it is to leave), the events
    the host's MIDI posts for the editor, and program changes from the host.

    The audio thread is the only producer. It copies each item into a
    fixed-size lock-free ring (allocated once, here) and never waits. The
    relay thread hands the messages to the output's time-stamped queue with
    their original times, so they leave exactly when a direct send would have
    sent them, and posts the events and selects the programs on the model, in
    the order the audio thread queued them.

    The ring holds what a MIDI cable carries in the longest delay the delay
    table can hold: more could only reach the synthesizer later than that.
    When it is full anyway (the relay thread held up), an item gives way and
    is counted, and the relay thread says so in the log; a note off never
    gives way. A note off that does not fit is owed instead (one per key and
    channel, in fixed room) and goes into the ring ahead of everything else
    as soon as there is room again, at the latest when the next block
    finishes; until then every later item gives way, so that nothing that
    followed the note off (its key's next note on above all) can overtake it. */
class AudioThreadRelay : public HostMidiSink,
                         private juce::Thread
{
public:
    explicit AudioThreadRelay (MidiCntrState& model, int capacityBytes = defaultCapacity);

    /** Stops the relay thread; what is still queued is dropped. */
    ~AudioThreadRelay() override;

    //==============================================================================
    // Audio thread

    /** A complete MIDI message to leave at dueTime
        (juce::Time::getMillisecondCounterHiRes units). False when it gave
        way; a note off (or a note on of velocity 0) always goes, if need be
        later. */
    bool pushMessage (const juce::uint8* data, int size, double dueTime) noexcept override;

    /** An event code to post on the model. */
    bool pushEvent (EventCode::Code code) noexcept override;

    /** A program of the working bank to select, sent to the synthesizer and
        reported to the host, as a program change from the host does. */
    bool pushProgramSelection (int index) noexcept override;

    /** Makes everything pushed since the last call visible to the relay at
        once, so that a block's messages are always timed together. Call once
        after a block's pushes. While MIDI keeps coming the relay looks every
        millisecond by itself; only the first block after a quiet spell wakes
        it, so in steady state the audio thread makes no system call here. */
    void finishBlock() noexcept;

    //==============================================================================
    // Other threads

    /** Waits until everything pushed so far has been handed on; false on
        time-out. */
    bool waitUntilIdle (int timeoutMs) const;

    /** Items that gave way because the ring was full, and how many of them
        were note ons. */
    int getNumDropped() const noexcept        { return dropped.load(); }
    int getNumNotesDropped() const noexcept   { return notesDropped.load(); }

    /** A MIDI cable's bytes per second, and the longest delay the delay table
        can hold (the top of the delay slider). */
    static constexpr int wireBytesPerSecond = 3125;
    static constexpr int longestDelayMs = 1000;

    /** Every record starts with a header of this size. */
    static constexpr int headerBytes = 24;

    /** What the cable carries in the longest delay, as the densest records:
        one-byte messages (clock ticks), each behind its header. */
    static constexpr int defaultCapacity = wireBytesPerSecond * longestDelayMs / 1000 * (headerBytes + 1);

private:
    enum class Kind : juce::uint8 { message, event, programSelection };

    static constexpr int numKeys = 16 * 128;

    /** A note off that found no room, waiting for some. */
    struct OwedNoteOff
    {
        double time = 0;
        juce::uint8 velocity = 0;
        bool owed = false;
    };

    struct Header
    {
        double time;
        juce::int32 value;
        juce::int32 size;     // payload bytes after the header
        Kind kind;
    };

    bool push (const Header& header, const juce::uint8* payload) noexcept;
    bool giveWay (bool isNoteOn) noexcept;
    void owe (const juce::uint8* noteOff, double dueTime) noexcept;
    bool payOwed() noexcept;
    void reportDrops();
    void copyIn (int start1, int size1, int start2, const void* source, int offset, int size) noexcept;
    void copyOut (int start1, int size1, int start2, void* destination, int offset, int size) const noexcept;
    void run() override;
    bool deliverQueued();
    void deliver (const Header& header, const juce::uint8* payload);
    void postEvents();

    MidiCntrState& model;
    juce::AbstractFifo fifo;
    juce::HeapBlock<juce::uint8> ring;
    juce::HeapBlock<juce::uint8> payloadScratch;   // relay thread only
    int uncommitted = 0;                           // audio thread: bytes pushed, not yet visible
    std::atomic<int> dropped { 0 }, notesDropped { 0 };

    // Audio thread: the note offs owed, by key and channel, and their keys in
    // the order they became owed (from owedHead to numOwed).
    std::unique_ptr<OwedNoteOff[]> owedNoteOffs;
    std::unique_ptr<juce::uint16[]> owedOrder;
    int owedHead = 0, numOwed = 0;

    // Relay thread: what the log has been told.
    int droppedReported = 0;
    double lastReport = 0;
    std::atomic<bool> sleeping { false }, busy { false };

    // Relay thread: the events, posted once the pass's messages are queued.
    juce::Array<EventCode::Code> events;

    // No message is queued to leave before the messages a program selection
    // sent, so a note that followed a program change in the host's MIDI
    // cannot overtake it, nor before the message relayed last; a program
    // selection waits until the message relayed last is due.
    double earliestTime = 0, latestTime = 0;

    JUCE_DECLARE_NON_COPYABLE (AudioThreadRelay)
};

} // namespace karvex
