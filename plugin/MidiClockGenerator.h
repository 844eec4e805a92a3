#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace karvex
{

/** Turns the host's transport into MIDI clock for the synthesizer's
    tempo-synchronised functions (instrument build only).

    For each block it adds, at sample positions inside the block, timing clock
    at 24 per quarter note while the transport plays, and Stop, song position
    pointer and Continue when the host stops, starts, relocates or loops. It
    never sends Start: every start is a song position pointer followed by
    Continue at the next sixteenth-note boundary.

    Runs on the audio thread only; it adds ready-made messages to a buffer
    whose room the caller has reserved and allocates nothing. */
class MidiClockGenerator
{
public:
    MidiClockGenerator();
    ~MidiClockGenerator();

    /** Adds this block's messages to buffer at sample positions 0 to
        numSamples - 1 (a null buffer does nothing). position is what the host
        reported for the previous block. A sample rate below 1 does nothing. */
    void process (const juce::AudioPlayHead::CurrentPositionInfo& position, juce::MidiBuffer* buffer,
                  int numSamples, double sampleRate);

    /** Adds the song position pointer of a position (in quarter notes) at
        sample 0. */
    void addSongPosition (double quarterNotes, juce::MidiBuffer& buffer);

    /** The song position pointer's value of a position in quarter notes: the
        sixteenth at or after it, limited to what the pointer's fourteen bits
        hold (a pre-roll before the song's start points at 0). */
    static int songPositionOf (double quarterNotes) noexcept;

    /** Samples per clock (24 per quarter note), rounded to the nearest
        integer with ties to even; 0 when the tempo or the rate gives no
        usable interval (tempo 0, say): no ticks are made then. */
    static juce::int64 samplesPerClock (double bpm, double sampleRate) noexcept;

    static constexpr int clocksPerQuarterNote = 24;
    static constexpr int largestSongPosition = 16383;

    enum Flags : juce::uint8
    {
        loopEndStopSent = 1,     // the Stop before the loop end went out in this pass
        continuePending = 2      // a Continue goes out at the next sixteenth boundary
    };

    //==============================================================================
    /** Ticks are made; the processor copies the clock option into it when the
        host prepares or releases the plug-in. */
    std::atomic<bool> enabled { true };

    bool running = false;              // the last block was processed while playing
    double lastPosition = -999.0;      // quarter notes of the last sample handled
    double tolerance = 0.001;          // seconds: a smaller jump is no relocation
    double nextSixteenth = 0.0;        // quarter notes: where a pending Continue goes out
    juce::uint8 flags = 0;

    const juce::MidiMessage timingClock, continueMessage, stopMessage;
    juce::MidiMessage songPositionPointer;

private:
    JUCE_DECLARE_NON_COPYABLE (MidiClockGenerator)
};

} // namespace karvex
