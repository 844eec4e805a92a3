// The audio callback as a host drives it: each built bundle, loaded through
// JUCE's VST3 hosting, processes blocks of 64 and 512 samples at 44.1 and
// 48 kHz. The audio passes unchanged, output channels without an input are
// silent, and the host's MIDI does not come back out.
#include "HostUnderTest.h"
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
using hosttest::bundleOf;

struct Setting
{
    const char* binaryPath;
    const char* build;
    double rate;
    int blockSize;
};

std::vector<Setting> allSettings()
{
    std::vector<Setting> settings;
    for (auto bundle : { std::pair<const char*, const char*> { KARVEX_INSTRUMENT_BINARY, "Instrument" },
                         std::pair<const char*, const char*> { KARVEX_CONTROL_BINARY, "Control" } })
        for (double rate : { 44100.0, 48000.0 })
            for (int blockSize : { 64, 512 })
                settings.push_back ({ bundle.first, bundle.second, rate, blockSize });
    return settings;
}

/** A different value for every channel and sample, never 0. */
float signalAt (int channel, int sample, int block)
{
    return 0.001f * (float) (1 + (sample * 7 + block * 13) % 997) * (channel == 0 ? 1.0f : -0.5f);
}

class AudioHost : public ::testing::TestWithParam<Setting>
{
protected:
    void SetUp() override
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundleOf (GetParam().binaryPath));
        ASSERT_EQ (found.size(), 1);

        juce::String error;
        plugin = format.createInstanceFromDescription (*found[0], GetParam().rate, GetParam().blockSize, error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    /** Runs blocks with a signal on every channel and a few host notes;
        checks each block's audio and MIDI output. */
    void runBlocks (int numBlocks)
    {
        const auto& s = GetParam();
        plugin->prepareToPlay (s.rate, s.blockSize);

        const int inputs = plugin->getTotalNumInputChannels();
        const int outputs = plugin->getTotalNumOutputChannels();
        juce::AudioBuffer<float> audio (juce::jmax (inputs, outputs), s.blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < numBlocks; ++block)
        {
            for (int ch = 0; ch < audio.getNumChannels(); ++ch)
                for (int i = 0; i < s.blockSize; ++i)
                    audio.setSample (ch, i, signalAt (ch, i, block));

            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), s.blockSize / 2);
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), s.blockSize - 1);

            plugin->processBlock (audio, midi);

            for (int ch = 0; ch < outputs; ++ch)
                for (int i = 0; i < s.blockSize; ++i)
                    ASSERT_EQ (audio.getSample (ch, i), ch < inputs ? signalAt (ch, i, block) : 0.0f)
                        << "block " << block << " channel " << ch << " sample " << i;

            // Nothing arrives from a synthesizer here, and the host's own MIDI
            // is not passed through.
            ASSERT_TRUE (midi.isEmpty()) << "block " << block;
        }

        plugin->releaseResources();
    }

    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST_P (AudioHost, StereoAudioPassesUnchanged)
{
    ASSERT_EQ (plugin->getTotalNumInputChannels(), 2);
    ASSERT_EQ (plugin->getTotalNumOutputChannels(), 2);
    runBlocks (20);
}

TEST_P (AudioHost, OutputsBeyondTheInputsAreSilent)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (plugin->setBusesLayout (layout));

    ASSERT_EQ (plugin->getTotalNumInputChannels(), 1);
    ASSERT_EQ (plugin->getTotalNumOutputChannels(), 2);
    runBlocks (20);
}

INSTANTIATE_TEST_SUITE_P (Settings, AudioHost, ::testing::ValuesIn (allSettings()),
                          [] (const auto& testInfo)
                          {
                              const auto& s = testInfo.param;
                              return std::string (s.build) + "_" + std::to_string ((int) s.rate) + "Hz_" + std::to_string (s.blockSize);
                          });
