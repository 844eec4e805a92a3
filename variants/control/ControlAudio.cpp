// The control build's audio callback: the synthesizer's notes go to the host,
// nothing goes to the synthesizer.
#include "variants/control/ControlAudio.h"

#include "plugin/AudioThreadHelpers.h"
#include "plugin/KarvexAudioProcessor.h"

namespace karvex
{

void ControlAudio::prepareToPlay (KarvexAudioProcessor& processor, double sampleRate, int samplesPerBlock)
{
    processor.updateSampleRate (AudioThreadHelpers::wholeHertz (sampleRate));
    processor.model.blockSize = samplesPerBlock;

    // setLatencySamples tells the host only when the latency changes.
    processor.setLatencySamples (0);
    processor.model.resetHostMidi();
}

void ControlAudio::releaseResources (KarvexAudioProcessor& processor)
{
    processor.model.resetHostMidi();
}

void ControlAudio::processBlock (KarvexAudioProcessor& processor, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processor.model.writeQueuedMidiToHost (midi, buffer.getNumSamples());
    AudioThreadHelpers::clearOutputsBeyondInputs (processor, buffer);
}

} // namespace karvex
