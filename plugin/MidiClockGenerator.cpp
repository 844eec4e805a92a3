#include "plugin/MidiClockGenerator.h"

#include "plugin/AudioThreadHelpers.h"

#include <cmath>

namespace karvex
{

namespace
{
    constexpr double secondsPerMinute = 60.0;
    constexpr double sixteenthsPerQuarter = 4.0;

    // Beyond this many samples from the song's start the sample arithmetic
    // would lose whole samples in a double; no host gets there in practice.
    constexpr double largestSampleIndex = 1.0e15;

    bool isUsableTempo (double bpm) noexcept
    {
        return bpm > 0.0 && std::isfinite (bpm);
    }

    double nextSixteenthAtOrAfter (double quarterNotes) noexcept
    {
        return std::ceil (sixteenthsPerQuarter * quarterNotes) / sixteenthsPerQuarter;
    }
}

MidiClockGenerator::MidiClockGenerator()
    : timingClock (juce::MidiMessage::midiClock()),
      continueMessage (juce::MidiMessage::midiContinue()),
      stopMessage (juce::MidiMessage::midiStop()),
      songPositionPointer (juce::MidiMessage::songPositionPointer (0))
{
}

MidiClockGenerator::~MidiClockGenerator() = default;

int MidiClockGenerator::songPositionOf (double quarterNotes) noexcept
{
    if (! std::isfinite (quarterNotes))
        return 0;

    const double sixteenths = std::ceil (sixteenthsPerQuarter * juce::jlimit (0.0, (double) largestSongPosition, quarterNotes));
    return juce::jlimit (0, largestSongPosition, (int) sixteenths);
}

juce::int64 MidiClockGenerator::samplesPerClock (double bpm, double sampleRate) noexcept
{
    if (! isUsableTempo (bpm) || ! (sampleRate > 0.0))
        return 0;

    const double interval = sampleRate * secondsPerMinute / (bpm * clocksPerQuarterNote);

    if (! std::isfinite (interval))
        return 0;

    return juce::jmax ((juce::int64) 0, AudioThreadHelpers::roundHalfEven (interval));
}

void MidiClockGenerator::addSongPosition (double quarterNotes, juce::MidiBuffer& buffer)
{
    songPositionPointer = juce::MidiMessage::songPositionPointer (songPositionOf (quarterNotes));
    buffer.addEvent (songPositionPointer, 0);
}

void MidiClockGenerator::process (const juce::AudioPlayHead::CurrentPositionInfo& position, juce::MidiBuffer* buffer,
                                  int numSamples, double sampleRate)
{
    if (buffer == nullptr || ! (sampleRate > 0.0) || ! std::isfinite (sampleRate))
        return;

    auto& out = *buffer;
    const double bpm = position.bpm;
    const bool usableTempo = isUsableTempo (bpm);
    const double p = std::isfinite (position.ppqPosition) ? position.ppqPosition : 0.0;

    // Quarter notes per sample; with no usable tempo the position stands still.
    const double q = usableTempo ? bpm / secondsPerMinute / sampleRate : 0.0;
    const double toleranceInQuarters = sampleRate * tolerance * q;
    const bool moved = p < lastPosition - toleranceInQuarters || p > lastPosition + toleranceInQuarters;

    if (! (position.isPlaying || position.isRecording))
    {
        if (running || moved)
        {
            out.addEvent (stopMessage, 0);
            addSongPosition (p, out);
        }

        lastPosition = p;
        flags = continuePending;
        running = false;
        return;
    }

    if (! running)
    {
        nextSixteenth = nextSixteenthAtOrAfter (p);

        if (moved)
            addSongPosition (p, out);
    }
    else if (moved)
    {
        nextSixteenth = nextSixteenthAtOrAfter (p);

        // Only a synthesizer that is running on the clock needs stopping; one
        // still waiting for its Continue (or stopped before the loop end) is
        // only told where to go on from.
        if (flags == 0)
            out.addEvent (stopMessage, 0);

        addSongPosition (p, out);
        flags = continuePending;
    }

    // Samples per clock, and the block's first sample counted from the song's
    // start. A tempo of 0 (or one whose interval rounds below one sample)
    // makes no ticks: there is no interval to count them by.
    const auto m = samplesPerClock (bpm, sampleRate);
    const double minutesPerBeat = usableTempo ? secondsPerMinute / bpm : 0.0;

    // Quarter notes to samples, always as quarter notes x (60 / bpm) x rate
    // in that order: grouped otherwise, a count within a rounding error of
    // half a sample lands on the neighbouring sample.
    const auto toSamples = [minutesPerBeat, sampleRate] (double quarterNotes) noexcept
    {
        return quarterNotes * minutesPerBeat * sampleRate;
    };

    const double firstSample = toSamples (p);
    const bool canTick = m >= 1 && std::abs (firstSample) < largestSampleIndex;
    const auto s0 = canTick ? AudioThreadHelpers::roundHalfUp (firstSample) : (juce::int64) 0;
    const bool looping = usableTempo && position.isLooping && position.ppqLoopStart != position.ppqLoopEnd;
    const bool ticks = canTick && enabled.load (std::memory_order_relaxed);

    // The first sample of the block whose index from the song's start is a
    // whole multiple of m, then every m samples: the same samples as testing
    // each one's remainder, without a division per sample.
    juce::int64 nextTick = -1;

    if (ticks)
    {
        const auto remainder = ((s0 % m) + m) % m;
        nextTick = remainder == 0 ? 0 : m - remainder;
    }

    double f = p;

    for (int i = 0; i < numSamples; ++i)
    {
        f = p + i * q;

        if (f >= nextSixteenth)
        {
            if ((flags & continuePending) != 0)
            {
                out.addEvent (continueMessage, i);
                flags = (juce::uint8) (flags & ~continuePending);
            }

            if (looping && (flags & loopEndStopSent) == 0)
            {
                const auto distance = AudioThreadHelpers::roundHalfUp (toSamples (std::abs (position.ppqLoopEnd - f)));

                if (distance <= m)
                {
                    out.addEvent (stopMessage, i);
                    flags = (juce::uint8) (flags | loopEndStopSent);
                }
            }
        }

        if (i == nextTick)
        {
            out.addEvent (timingClock, i);
            nextTick += m;
        }
    }

    if (numSamples > 0)
        lastPosition = f;

    running = true;
}

} // namespace karvex
