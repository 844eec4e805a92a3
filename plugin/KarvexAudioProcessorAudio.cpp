// The audio callback. The plug-in makes no sound: input audio passes, further
// output channels are cleared.
#include "plugin/KarvexAudioProcessor.h"

namespace karvex
{

void KarvexAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    updateSampleRate ((int) sampleRate);
    model.blockSize = maximumBlockSize;
    setLatencySamples (0);

    const juce::ScopedLock sl (model.lock);
    model.heldNotes.fill (0);
    model.hostMidiOut.clear();
}

void KarvexAudioProcessor::releaseResources()
{
    const juce::ScopedLock sl (model.lock);
    model.heldNotes.fill (0);
    model.hostMidiOut.clear();
}

void KarvexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    if (variant == BuildVariant::control)
        midi.clear();
}

} // namespace karvex
