#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace karvex
{

class KarvexAudioProcessor;

/** The control build's audio callback and playback preparation. The control
    plug-in plays nothing from the host's MIDI, has no clock and no MIDI
    delay: it only writes the synthesizer's notes into the host's MIDI output
    and lets the audio pass. The processor calls these in place of its own
    when it is the control build. */
namespace ControlAudio
{
    /** The sample rate (whole hertz) and its index, the block size, latency 0,
        and the held notes and waiting notes cleared. */
    void prepareToPlay (KarvexAudioProcessor& processor, double sampleRate, int samplesPerBlock);

    /** The held notes and waiting notes cleared. */
    void releaseResources (KarvexAudioProcessor& processor);

    /** The host's MIDI input dropped, the synthesizer's notes written in its
        place, further output channels cleared. Reads no play head, checks no
        sample rate and sends nothing to the synthesizer. */
    void processBlock (KarvexAudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
}

} // namespace karvex
