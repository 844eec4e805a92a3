// What a host offers for automation: every parameter of the built bundles has
// a title, the real ones can be automated, and the reserved ids, the places
// and the second indices cannot, though a host may still set them.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
// Gives back null when the scan does not find exactly one plug-in or when creating it fails;
// callers assert on the result before using it.
std::unique_ptr<juce::AudioPluginInstance> loadBundle (const char* binaryPath)
{
    // A VST3 binary lies three levels down, as in X.vst3/Contents/architecture/X.so, so three
    // parents up is the bundle folder that the scan wants.
    const auto bundle = juce::File (binaryPath).getParentDirectory().getParentDirectory().getParentDirectory();
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());
    if (found.size() != 1)
        return {};

    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], 48000.0, 256, error);
    if (instance != nullptr)
    {
        instance->enableAllBuses();
        instance->prepareToPlay (48000.0, 256);
    }
    return instance;
}

// Values set from the host side are checked after such a block: it holds silence and no MIDI, so
// the parameter changes are the one thing that can alter the plug-in.
void processSilentBlock (juce::AudioPluginInstance& p)
{
    juce::AudioBuffer<float> audio (2, 256);
    audio.clear();
    juce::MidiBuffer midi;
    p.processBlock (audio, midi);
}

// Formats the current normalised value through the parameter itself, so the comparison is on what
// a host would display.
juce::String text (juce::AudioPluginInstance& p, int index)
{
    auto* param = p.getParameters()[index];
    return param->getText (param->getValue(), 128);
}

class HostedFlags : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        plugin = loadBundle (GetParam());
        ASSERT_NE (plugin, nullptr);
        // The tests below index up to 1257 without checking again, so a shorter list ends here.
        ASSERT_GE (plugin->getParameters().size(), 1258);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST_P (HostedFlags, RealParametersAloneAreAutomatableAndAllHaveTitles)
{
    const auto& params = plugin->getParameters();
    // In the first run the number in a title is the index plus 6 (228 gives 234, 993 gives 999).
    // From 994 the titles start over, so 997 repeats the title of 3, and controller n sits at 1000
    // + n.
    struct { int index; const char* title; bool automatable; } cases[] =
    {
        { 0, "PROGRAM", true }, { 1, "VOLUME", true }, { 2, "PAN", true },
        { 3, "RESERVED 1003", false }, { 7, "VOICE MODE", true }, { 227, "KEY RESPONSE", true },
        { 228, "UNUSED 234", false }, { 993, "UNUSED 999", false }, { 994, "PROGRAM", false },
        { 997, "RESERVED 1003", false }, { 1000, "CC# 0", true }, { 1257, "CHANNELPRESS", true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (params[c.index]->getName (128), c.title) << "index " << c.index;
        EXPECT_EQ (params[c.index]->isAutomatable(), c.automatable) << "index " << c.index;
    }

    for (int i = 0; i < 1258; ++i)
        EXPECT_NE (params[i]->getName (128), "") << "index " << i;
}

TEST_P (HostedFlags, SecondProgramIndexSelectsAProgramAsTheFirstDoes)
{
    // Hosts keep automation recorded on 994 from older projects: it must still
    // select the program, exactly as index 0 does.
    auto viaFirst = loadBundle (GetParam());
    ASSERT_NE (viaFirst, nullptr);

    for (int program : { 150, 299 })
    {
        // The 300 programs spread over 0 to 1 in 299 steps, so 150 is sent as 150/299, about
        // 0.502, and 299 as exactly 1.
        const float x = (float) program / 299.0f;
        viaFirst->getParameters()[0]->setValue (x);
        // The value goes in at 994 but is read back at 0 below: the second index must move the
        // first one's display too.
        plugin->getParameters()[994]->setValue (x);
        processSilentBlock (*viaFirst);
        processSilentBlock (*plugin);

        const auto number = juce::String (program).paddedLeft ('0', 3) + " ";
        EXPECT_TRUE (text (*viaFirst, 0).startsWith (number)) << text (*viaFirst, 0);
        EXPECT_EQ (text (*plugin, 0), text (*viaFirst, 0));
        // A few sound parameters are compared as well, so that a changed program number without
        // its program's contents would show.
        for (int i : { 7, 14, 100, 227 })
            EXPECT_EQ (text (*plugin, i), text (*viaFirst, i)) << "program " << program << ", index " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedFlags, ::testing::Values (KARVEX_INSTRUMENT_BINARY, KARVEX_CONTROL_BINARY),
                          [] (const auto& testInfo) { return std::string (testInfo.index == 0 ? "Instrument" : "Control"); });
