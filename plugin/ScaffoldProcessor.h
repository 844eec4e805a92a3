#pragma once

#include "plugin/BuildVariant.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace karvex
{

/** The least processor that lets a host load the bundle: stereo in and out,
    audio passes unchanged, no parameters of its own. Stands in until the
    real processor is in place. */
class ScaffoldProcessor : public juce::AudioProcessor
{
public:
    explicit ScaffoldProcessor (BuildVariant variantToUse);

    const juce::String getName() const override;
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override    { return 0.0; }
    bool acceptsMidi() const override               { return true; }
    bool producesMidi() const override              { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override                 { return false; }
    int getNumPrograms() override                   { return 1; }
    int getCurrentProgram() override                { return 0; }
    void setCurrentProgram (int) override           {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    const BuildVariant variant;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaffoldProcessor)
};

} // namespace karvex
