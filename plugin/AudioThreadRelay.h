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
    fixed-size lock-free ring (allocated once, here) and never waits: when the
    ring is full the item is dropped and counted. The relay thread hands the
    messages to the output's time-stamped queue with their original times, so
    they leave exactly when a direct send would have sent them, and posts the
    events and selects the programs on the model, in the order the audio
    thread queued them. */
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
        (juce::Time::getMillisecondCounterHiRes units). False when it did not
        fit. */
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

    /** Items dropped because the ring was full. */
    int getNumDropped() const noexcept   { return dropped.load(); }

    static constexpr int defaultCapacity = 1 << 17;

private:
    enum class Kind : juce::uint8 { message, event, programSelection };

    struct Header
    {
        double time;
        juce::int32 value;
        juce::int32 size;     // payload bytes after the header
        Kind kind;
    };

    bool push (const Header& header, const juce::uint8* payload) noexcept;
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
    std::atomic<int> dropped { 0 };
    std::atomic<bool> sleeping { false }, busy { false };

    // Relay thread: the clock reading that times a pass's messages, and the
    // events, posted once the pass's messages are queued.
    double passStart = 0;
    juce::Array<EventCode::Code> events;

    // No message is queued to leave before the messages a program selection
    // sent, so a note that followed a program change in the host's MIDI
    // cannot overtake it.
    double earliestTime = 0;

    JUCE_DECLARE_NON_COPYABLE (AudioThreadRelay)
};

} // namespace karvex
