/*
 * Passes input audio through unchanged, and the host's MIDI too unless the variant is control.
 */
#include "plugin/ScaffoldProcessor.h"

namespace karvex
{

ScaffoldProcessor::ScaffoldProcessor (BuildVariant variantToUse)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      variant (variantToUse)
{
}

const juce::String ScaffoldProcessor::getName() const
{
    return "Vespiral Karvex";
}

void ScaffoldProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Input samples already sit in the shared buffer; further outputs may hold garbage. With two
    // in and two out, nothing is cleared.
    for (int ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    // Events left in midi become the plug-in's output, so emptying it stops incoming MIDI being
    // echoed.
    if (variant == BuildVariant::control)
        midi.clear();
}

} // namespace karvex
