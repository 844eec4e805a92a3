// An empty JUCE plug-in: a processor that does nothing and an editor that
// fills itself and writes one line, as JUCE's own plug-in template does. The
// benchmarks' baseline, in their own process and as a bundle of its own.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace karvex::bench
{

class EmptyJuceProcessor : public juce::AudioProcessor
{
public:
    struct Editor : public juce::AudioProcessorEditor
    {
        Editor (juce::AudioProcessor& p, int w, int h) : juce::AudioProcessorEditor (p)   { setSize (w, h); }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::darkgrey);
            g.setColour (juce::Colours::white);
            g.setFont (15.0f);
            g.drawFittedText ("Hello World!", getLocalBounds(), juce::Justification::centred, 1);
        }
    };

    EmptyJuceProcessor()
        : juce::AudioProcessor (BusesProperties().withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                                 .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
    }

    const juce::String getName() const override                  { return "Empty"; }
    void prepareToPlay (double, int) override                     {}
    void releaseResources() override                              {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override                  { return 0.0; }
    bool acceptsMidi() const override                             { return false; }
    bool producesMidi() const override                            { return false; }
    juce::AudioProcessorEditor* createEditor() override           { return new Editor (*this, editorWidth, editorHeight); }
    bool hasEditor() const override                               { return true; }
    int getNumPrograms() override                                 { return 1; }
    int getCurrentProgram() override                              { return 0; }
    void setCurrentProgram (int) override                         {}
    const juce::String getProgramName (int) override              { return {}; }
    void changeProgramName (int, const juce::String&) override    {}
    void getStateInformation (juce::MemoryBlock&) override        {}
    void setStateInformation (const void*, int) override          {}

    // JUCE's plug-in template's size; the same-size baseline takes the plug-in window's.
    int editorWidth = 400, editorHeight = 300;
};

} // namespace karvex::bench
