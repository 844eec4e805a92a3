// Loads the built bundles the way a JUCE-based host does and drives them
// through the VST3 interfaces.
#include "HostUnderTest.h"
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
// A bundle is <name>.vst3/Contents/<arch>/<name>.so; hosts are given the bundle.
using hosttest::bundleOf;

// One row of expected metadata; each TEST_P body below runs once per row, with the row available
// through GetParam().
struct BundleExpectation
{
    const char* binaryPath;   // the library inside the bundle
    const char* name;
    const char* category;
    bool isInstrument;
};

const BundleExpectation bundles[] =
{
    { KARVEX_INSTRUMENT_BINARY, "Vespiral Karvex Instrument", "Instrument|Synth", true },
    { KARVEX_CONTROL_BINARY,    "Vespiral Karvex Control",    "Fx",               false },
};

class PluginBundle : public ::testing::TestWithParam<BundleExpectation>
{
protected:
    // Scans the bundle and returns its description, or null unless exactly one plugin type is
    // found, so a bundle exposing two types fails just like an empty one. The result is a copy
    // because the OwnedArray deletes its elements on return.
    std::unique_ptr<juce::PluginDescription> describe()
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundleOf (GetParam().binaryPath));
        if (found.size() != 1)
            return nullptr;
        return std::make_unique<juce::PluginDescription> (*found[0]);
    }

    // EXPECT_TRUE records a load error without stopping, so the result can still be null and
    // callers must assert on it before use.
    std::unique_ptr<juce::AudioPluginInstance> instantiate (const juce::PluginDescription& d)
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (d, 48000.0, 512, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        return instance;
    }

    juce::VST3PluginFormat format;
};
} // namespace

TEST_P (PluginBundle, DescribesItselfAsTheDeliverable)
{
    const auto& e = GetParam();
    // Checked before scanning so that a missing bundle is reported by its path instead of as a
    // null description.
    ASSERT_TRUE (juce::File (bundleOf (e.binaryPath)).isDirectory()) << bundleOf (e.binaryPath);

    auto d = describe();
    ASSERT_NE (d, nullptr);
    EXPECT_EQ (d->name, e.name);
    EXPECT_EQ (d->category, e.category);
    EXPECT_EQ (d->manufacturerName, "Brivane");
    EXPECT_EQ (d->version, "1.0.0");
    EXPECT_EQ (d->pluginFormatName, "VST3");
    EXPECT_EQ (d->isInstrument, e.isInstrument);
}

TEST_P (PluginBundle, LoadsAndProcessesBlocks)
{
    auto d = describe();
    ASSERT_NE (d, nullptr);
    auto plugin = instantiate (*d);
    ASSERT_NE (plugin, nullptr);

    // Enabling buses can change the channel totals, so it comes before the buffer is sized from
    // them.
    plugin->enableAllBuses();
    plugin->prepareToPlay (48000.0, 512);

    // processBlock reads input from and writes output to the same buffer, so it needs the larger
    // count: 0 inputs and 2 outputs give 2 channels.
    juce::AudioBuffer<float> audio (juce::jmax (plugin->getTotalNumInputChannels(),
                                                plugin->getTotalNumOutputChannels()), 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 8; ++block)
    {
        // Processing is in place, so without this refill a block would receive the previous
        // block's output.
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (ch, i, 0.25f);

        midi.clear();
        plugin->processBlock (audio, midi);

        // It makes no sound of its own: the input passes unchanged.
        for (int ch = 0; ch < plugin->getTotalNumInputChannels(); ++ch)
            ASSERT_EQ (audio.getSample (ch, 100), 0.25f);
    }

    plugin->releaseResources();
}

// The suffix must be unique per row. The flag yields just two names, so a third row needs a
// different naming scheme.
INSTANTIATE_TEST_SUITE_P (Bundles, PluginBundle, ::testing::ValuesIn (bundles),
                          [] (const auto& testInfo) { return std::string (testInfo.param.isInstrument ? "Instrument" : "Control"); });
