// Parameters, programs and state as a host sees them, through the VST3
// interfaces of the built bundles.
#include "HostUnderTest.h"
#include "model/ParameterTable.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
using hosttest::bundleOf;

// Each test gets its own fresh instance; the description is kept so that a test can create a
// second one of the same bundle.
class HostedPlugin : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundleOf (GetParam()));
        ASSERT_EQ (found.size(), 1);
        description = *found[0];
        plugin = instantiate();
        ASSERT_NE (plugin, nullptr);
    }

    // Returns null on failure and leaves the assertion to the caller. The instance comes back with
    // its buses enabled and prepared for blocks of 256 samples, the size that process uses.
    std::unique_ptr<juce::AudioPluginInstance> instantiate()
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (description, 48000.0, 256, error);
        if (instance != nullptr)
        {
            instance->enableAllBuses();
            instance->prepareToPlay (48000.0, 256);
        }
        return instance;
    }

    // Runs one silent block without MIDI. The tests call it between setting a value or program and
    // reading the result, so that the change has had a block to arrive in.
    static void process (juce::AudioPluginInstance& p)
    {
        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        juce::MidiBuffer midi;
        p.processBlock (audio, midi);
    }

    // The index is the host's position in the list, not the parameter's id, and is not checked
    // here.
    static juce::String text (juce::AudioPluginInstance& p, int index)
    {
        auto* param = p.getParameters()[index];
        return param->getText (param->getValue(), 128);
    }

    juce::VST3PluginFormat format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST_P (HostedPlugin, PresentsItsParametersInIndexOrder)
{
    const auto& params = plugin->getParameters();
    ASSERT_GE (params.size(), 1258);

    // Controllers begin at 1000 and the AT# group at 1128, so controller 127 is 1127 and AT# 127
    // is 1128 + 127 = 1255. Names such as PROGRAM and VOLUME occur more than once, so a name does
    // not identify an index.
    struct { int index; const char* name; } names[] =
    {
        { 0, "PROGRAM" }, { 1, "VOLUME" }, { 2, "PAN" }, { 3, "RESERVED 1003" }, { 7, "VOICE MODE" }, { 14, "TRANSPOSE" },
        { 227, "KEY RESPONSE" }, { 500, "UNUSED 506" }, { 994, "PROGRAM" }, { 1000, "CC# 0" }, { 1001, "MOD WHEEL" },
        { 1007, "VOLUME" }, { 1127, "CC# 127" }, { 1128, "AT# 0" }, { 1255, "AT# 127" },
        { 1256, "PITCHBEND" }, { 1257, "CHANNELPRESS" },
    };
    for (const auto& n : names)
        EXPECT_EQ (params[n.index]->getName (128), n.name) << "index " << n.index;

    // After our own come the wrapper's: bypass, program, MIDI controller emulation.
    EXPECT_NE (params[1258]->getName (128), "");
}

TEST_P (HostedPlugin, FreshInstanceValues)
{
    EXPECT_EQ (text (*plugin, 1), "100");       // volume
    EXPECT_EQ (text (*plugin, 1007), "100");    // controller 7
    // Controller 10 and pitch bend rest at the middle of their ranges, rounded down: 127 / 2 gives
    // 63 and 16383 / 2 gives 8191.
    EXPECT_EQ (text (*plugin, 1010), "63");     // controller 10
    EXPECT_EQ (text (*plugin, 1256), "8191");   // pitch bend
    EXPECT_TRUE (text (*plugin, 0).startsWith ("000 ")) << text (*plugin, 0);
}

TEST_P (HostedPlugin, AutomationOfEveryIndexClassArrives)
{
    // Indices 10-99 are where JUCE's default parameter ids would collide with
    // its MIDI controller emulation; they must reach the plug-in as ours.
    karvex::ParameterTable reference;
    // The reference table turns plain values into the expected texts, so no display string is
    // written out here.
    auto& params = plugin->getParameters();

    params[14]->setValue (0.625f);                 // TRANSPOSE 12
    params[10]->setValue (1.0f);                   // VOICE ASSIGN 2
    params[99]->setValue (0.0f);                   // id 105, PORTAMENTO SW of timbre B
    params[1001]->setValue (100.0f / 127.0f);      // modulation wheel
    process (*plugin);

    // The table's displayType goes by id, which is the index plus 6 in this range: index 14 is id
    // 20 and index 10 is id 16.
    EXPECT_EQ (text (*plugin, 14), reference.getValueText (reference.displayType[20], 12));
    EXPECT_EQ (text (*plugin, 10), reference.getValueText (reference.displayType[16], 2));
    EXPECT_EQ (text (*plugin, 1001), "100");

    // Half the range is TRANSPOSE 0, while 0.625, an eighth of the range higher, was 12. Setting a
    // second value shows that the parameter follows later changes too.
    params[14]->setValue (0.5f);
    process (*plugin);
    EXPECT_EQ (text (*plugin, 14), reference.getValueText (reference.displayType[20], 0));
}

TEST_P (HostedPlugin, HostProgramsAndStateRoundTrip)
{
    // The program numbers used below, up to 299, rely on this count.
    ASSERT_EQ (plugin->getNumPrograms(), 300);
    for (int i : { 0, 150, 299 })
        EXPECT_FALSE (plugin->getProgramName (i).isEmpty()) << i;

    // The program gets a block of its own before the edit, so that the edit lands on top of
    // program 260 and is not replaced by its contents.
    plugin->setCurrentProgram (260);
    process (*plugin);
    plugin->getParameters()[14]->setValue (0.75f);
    process (*plugin);
    // Read before saving, as the text which the restored instance has to show.
    const auto editedText = text (*plugin, 14);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    // A second instance that never saw the program change or the edit: what it shows afterwards
    // can only come from the state.
    auto restored = instantiate();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    process (*restored);

    EXPECT_EQ (text (*restored, 14), editedText);
    EXPECT_EQ (restored->getProgramName (260), plugin->getProgramName (260));

    // Comparing the saved bytes covers the whole state, where the checks above look at one
    // parameter and one name.
    juce::MemoryBlock again;
    restored->getStateInformation (again);
    EXPECT_EQ (again, state) << "a restored instance saves the same state";
}

INSTANTIATE_TEST_SUITE_P (Bundles, HostedPlugin, ::testing::Values (KARVEX_INSTRUMENT_BINARY, KARVEX_CONTROL_BINARY),
                          [] (const auto& testInfo) { return std::string (testInfo.index == 0 ? "Instrument" : "Control"); });
