// Both bundles loaded through JUCE's VST3 hosting, as a JUCE-based host on the
// bundle's platform loads them: the description, the host parameters and
// programs, the state a host keeps in its project, processing, and the
// settings folder the plug-in makes at start-up.
#include "BundleUnderCheck.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <memory>

using namespace karvex::hostcheck;

namespace
{
// Checks a built plug-in from the host's side, through JUCE's hosting classes. SetUp scans the
// bundle, keeps its description and makes a prepared instance for each test; instantiate makes
// further ones from the same description. Tests that set a program or a parameter process a block
// before they read the effect. The framing test unpacks the component's part of the saved state
// and checks it field by field, and names and state can be written to files for comparing
// platforms.
constexpr int ownParameterCount = 1258;
constexpr int hostProgramCount = 300;
constexpr int programNameLength = 12;
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// The component state a host stores, as JUCE's VST3 wrapper frames it for
// hosts that knew the plug-in's VST2 predecessor: a "VstW" header, an FXB bank
// header in chunk form, then the plug-in's own chunk, which starts with the
// bank chunk's two header texts.
constexpr int vstwHeaderSize = 16;
constexpr int fxBankHeaderSize = 160;
// The last four bytes of the 160-byte header, so the chunk itself begins right after this field.
constexpr int fxBankChunkSizeOffset = 156;
constexpr int fxBankVersion = 2;
constexpr int versionCodeOf100 = 0x10000;
constexpr int bankChunkSize = 95141;
constexpr const char* bankHeaderText = "ZEB3KarvexBank";
constexpr const char* bankVersionText = "Version100";

constexpr const char* settingsFolderName = "ZuraZattings";
constexpr const char* settingsFileName = "Vespiral_plugst.dat";
constexpr juce::int64 settingsFileSize = 400;

// The four bytes from offset must lie within the block; the framing test asserts the state's least
// size before its first read.
int bigEndianAt (const juce::MemoryBlock& m, int offset)
{
    return (int) juce::ByteOrder::bigEndianInt (static_cast<const char*> (m.getData()) + offset);
}

juce::String textAt (const juce::MemoryBlock& m, int offset, int length)
{
    return juce::String (static_cast<const char*> (m.getData()) + offset, (size_t) length);
}

class HostedBundle : public ::testing::TestWithParam<BundleUnderCheck>
{
protected:
    void SetUp() override
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, hostPathOf (GetParam()));
        ASSERT_EQ (found.size(), 1) << hostPathOf (GetParam());
        // Copied, because found deletes its descriptions when SetUp ends, while instantiate needs
        // this one later.
        description = *found[0];
        plugin = instantiate();
        ASSERT_NE (plugin, nullptr);
    }

    // A failed creation is reported here without ending the test: the null goes back to the
    // caller, and SetUp's assertion stops on it.
    std::unique_ptr<juce::AudioPluginInstance> instantiate()
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
        EXPECT_TRUE (error.isEmpty()) << error;
        if (instance != nullptr)
        {
            // The bus layout is settled first, since prepareToPlay readies the plug-in for the
            // channels it has at that moment.
            instance->enableAllBuses();
            instance->prepareToPlay (sampleRate, blockSize);
        }
        return instance;
    }

    // Runs one silent block without MIDI, which gives the plug-in a process call in which to take
    // up changes made from the host's side.
    static void process (juce::AudioPluginInstance& p)
    {
        juce::AudioBuffer<float> audio (juce::jmax (2, p.getTotalNumOutputChannels()), blockSize);
        audio.clear();
        juce::MidiBuffer midi;
        p.processBlock (audio, midi);
    }

    // Has the parameter format its own current value, so tests compare what a host would display
    // and not the normalised number from 0 to 1.
    static juce::String text (juce::AudioPluginInstance& p, int index)
    {
        auto* param = p.getParameters()[index];
        return param->getText (param->getValue(), 128);
    }

    /** The component's part of a host's saved state: JUCE's host keeps it
        base64-encoded in an XML element beside the controller's. */
    static juce::MemoryBlock componentStateOf (const juce::MemoryBlock& hostState)
    {
        // Stays empty when the data holds no such XML or no IComponent element; the size assertion
        // in the framing test then fails.
        juce::MemoryBlock component;
        if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
            if (auto* element = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (element->getAllSubText());
        return component;
    }

    /** With KARVEX_HOST_CHECK_DUMP_DIR set, keeps what a host saw of this
        bundle in a file named after its plug-in code, so that the runs on two
        platforms can be compared byte by byte. */
    void dumpForComparison (const char* suffix, const juce::MemoryBlock& data) const
    {
        if (const char* dir = std::getenv ("KARVEX_HOST_CHECK_DUMP_DIR"))
        {
            const auto file = juce::File (dir).getChildFile (juce::String (GetParam().pluginCode) + suffix);
            EXPECT_TRUE (file.replaceWithData (data.getData(), data.getSize())) << file.getFullPathName();
        }
    }

    void dumpForComparison (const char* suffix, const juce::String& text) const
    {
        // The byte count leaves out the terminating zero, so the file holds the text alone.
        dumpForComparison (suffix, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    // Members are destroyed in reverse order, so the instance goes before the format that created
    // it.
    juce::VST3PluginFormat format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST_P (HostedBundle, DescribesItselfAsTheDeliverable)
{
    const auto& b = GetParam();
    EXPECT_EQ (description.name, b.name);
    EXPECT_EQ (description.category, b.category);
    EXPECT_EQ (description.manufacturerName, "Brivane");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.isInstrument, b.isInstrument);
    EXPECT_EQ (plugin->getName(), b.name);
}

TEST_P (HostedBundle, PresentsItsOwnParametersWithTheirNames)
{
    const auto& params = plugin->getParameters();
    // Strictly greater, because the Bypass check below reads index 1258, one past our own 0 to
    // 1257.
    ASSERT_GT (params.size(), ownParameterCount);

    // Samples the parameter list at chosen places, mostly where one group gives way to the next.
    // From 1000 on, the index is 1000 plus the controller number, so controller 7 is at 1007 and
    // controller 127 at 1127; the 128 AT# entries follow from 1128 to 1255.
    struct { int index; const char* name; } names[] =
    {
        { 0, "PROGRAM" }, { 1, "VOLUME" }, { 2, "PAN" }, { 3, "RESERVED 1003" }, { 6, "RESERVED 1006" }, { 7, "VOICE MODE" },
        { 14, "TRANSPOSE" }, { 227, "KEY RESPONSE" }, { 228, "UNUSED 234" }, { 500, "UNUSED 506" }, { 993, "UNUSED 999" },
        { 994, "PROGRAM" }, { 995, "VOLUME" }, { 996, "PAN" }, { 999, "RESERVED 1005" },
        { 1000, "CC# 0" }, { 1001, "MOD WHEEL" }, { 1007, "VOLUME" }, { 1127, "CC# 127" },
        { 1128, "AT# 0" }, { 1255, "AT# 127" }, { 1256, "PITCHBEND" }, { 1257, "CHANNELPRESS" },
    };
    for (const auto& n : names)
        EXPECT_EQ (params[n.index]->getName (128), n.name) << "index " << n.index;

    // Every parameter has a name: hosts list them by it.
    for (int i = 0; i < ownParameterCount; ++i)
        EXPECT_NE (params[i]->getName (128), "") << "index " << i;

    // The wrapper's own parameters come after ours.
    EXPECT_EQ (params[ownParameterCount]->getName (128), "Bypass");

    juce::StringArray all;
    for (int i = 0; i < ownParameterCount; ++i)
        all.add (params[i]->getName (128));
    dumpForComparison (".names", all.joinIntoString ("\n"));
}

// Reads the instance as SetUp left it, with no program chosen and no block processed, so these
// texts are the start values.
TEST_P (HostedBundle, FreshInstanceValues)
{
    EXPECT_EQ (text (*plugin, 1), "100");       // volume
    EXPECT_EQ (text (*plugin, 1007), "100");    // controller 7
    EXPECT_EQ (text (*plugin, 1010), "63");     // controller 10
    EXPECT_EQ (text (*plugin, 1256), "8191");   // pitch bend
    EXPECT_TRUE (text (*plugin, 0).startsWith ("000 ")) << text (*plugin, 0);
}

TEST_P (HostedBundle, HasThreeHundredNamedHostPrograms)
{
    ASSERT_EQ (plugin->getNumPrograms(), hostProgramCount);
    for (int i = 0; i < hostProgramCount; ++i)
    {
        const auto name = plugin->getProgramName (i);
        // A name equal to its trimmed form carries no padding at its end.
        EXPECT_TRUE (name.isNotEmpty() && name.length() <= programNameLength && name == name.trimEnd())
            << i << " '" << name << "'";
    }

    plugin->setCurrentProgram (260);
    process (*plugin);
    EXPECT_EQ (plugin->getCurrentProgram(), 260);
}

TEST_P (HostedBundle, StateRoundTripBetweenTwoInstances)
{
    plugin->setCurrentProgram (260);
    process (*plugin);
    plugin->getParameters()[14]->setValue (0.75f);    // transpose
    process (*plugin);
    const auto editedText = text (*plugin, 14);
    // Compared with a fresh instance: if 0.75 gave the default text, the check on the restored
    // instance would pass even with the edit lost.
    ASSERT_NE (editedText, text (*instantiate(), 14)) << "the edit must show in the state";

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    auto restored = instantiate();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());
    process (*restored);

    EXPECT_EQ (text (*restored, 14), editedText);
    EXPECT_EQ (restored->getCurrentProgram(), 260);
    // The first and last program, the selected one and one in between.
    for (int i : { 0, 150, 260, 299 })
        EXPECT_EQ (restored->getProgramName (i), plugin->getProgramName (i)) << i;

    // Saving again covers what the texts and names above don't show, since the whole state must
    // come back byte for byte.
    juce::MemoryBlock again;
    restored->getStateInformation (again);
    EXPECT_EQ (again, state) << "a restored instance saves the same state";
}

TEST_P (HostedBundle, StateIsFramedForHostsOfTheVst2Predecessor)
{
    juce::MemoryBlock hostState;
    plugin->getStateInformation (hostState);
    const auto state = componentStateOf (hostState);
    // At least 16 + 160 + 95141 = 95317 bytes; more may follow the bank's own data. This also
    // keeps the fixed offsets read below inside the block.
    ASSERT_GE ((int) state.getSize(), vstwHeaderSize + fxBankHeaderSize + bankChunkSize);

    EXPECT_EQ (textAt (state, 0, 4), "VstW");
    EXPECT_EQ (bigEndianAt (state, 4), 8);                  // header size
    EXPECT_EQ (bigEndianAt (state, 8), 1);                  // header version
    EXPECT_EQ (bigEndianAt (state, 12), 0);                 // not bypassed

    const int bank = vstwHeaderSize;
    // Everything after the two headers counts as chunk, so a state of 95317 bytes has a chunk of
    // 95141.
    const int chunkSize = (int) state.getSize() - bank - fxBankHeaderSize;
    EXPECT_EQ (textAt (state, bank, 4), "CcnK");
    // The size field leaves out itself and the four characters before it: for a chunk of 95141
    // bytes it is 160 - 8 + 95141 = 95293.
    EXPECT_EQ (bigEndianAt (state, bank + 4), fxBankHeaderSize - 8 + chunkSize);
    EXPECT_EQ (textAt (state, bank + 8, 4), "FBCh");
    EXPECT_EQ (bigEndianAt (state, bank + 12), fxBankVersion);
    EXPECT_EQ (textAt (state, bank + 16, 4), GetParam().pluginCode);
    EXPECT_EQ (bigEndianAt (state, bank + 20), versionCodeOf100);
    EXPECT_EQ (bigEndianAt (state, bank + fxBankChunkSizeOffset), chunkSize);

    const int chunk = bank + fxBankHeaderSize;
    // The two texts stand back to back with no terminator between them: 14 characters from byte
    // 176, then 10 from byte 190.
    EXPECT_EQ (textAt (state, chunk, 14), bankHeaderText);
    EXPECT_EQ (textAt (state, chunk + 14, 10), bankVersionText);

    dumpForComparison (".state", state);
}

TEST_P (HostedBundle, ProcessesBlocksPassingAudioUnchanged)
{
    const int inputs = plugin->getTotalNumInputChannels();
    const int outputs = plugin->getTotalNumOutputChannels();
    // Holds for the instrument too, which must have a stereo input and pass it through.
    ASSERT_EQ (inputs, 2);
    ASSERT_EQ (outputs, 2);

    juce::AudioBuffer<float> audio (outputs, blockSize);
    juce::MidiBuffer midi;

    for (int block = 0; block < 16; ++block)
    {
        // Blocks 3, 7, 11 and 15 have a single sample; the others shrink from 512 to 414 at block
        // 14, so none is longer than prepareToPlay was told.
        const int samples = block % 4 == 3 ? 1 : blockSize - block * 7;   // host blocks vary in length
        audio.setSize (outputs, samples, false, false, true);
        // The pattern differs by channel and block, so swapped channels or stale samples would
        // show. It stays between -0.5 and 0.496; the first sample of channel 1 in block 0 is 0.013
        // - 0.5 = -0.487.
        for (int ch = 0; ch < outputs; ++ch)
            for (int i = 0; i < samples; ++i)
                audio.setSample (ch, i, 0.001f * (float) ((i * 7 + ch * 13 + block) % 997) - 0.5f);
        // A copy with its own samples, because processBlock works in place on audio.
        const juce::AudioBuffer<float> sent (audio);

        midi.clear();
        // A note starts in each block, so the comparison also shows that MIDI adds nothing to the
        // audio.
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        plugin->processBlock (audio, midi);

        for (int ch = 0; ch < inputs; ++ch)
            for (int i = 0; i < samples; ++i)
                ASSERT_EQ (audio.getSample (ch, i), sent.getSample (ch, i)) << "block " << block << " channel " << ch << " sample " << i;
    }

    plugin->releaseResources();
}

// SetUp has already loaded the plug-in, so the file must be there before this test does anything.
TEST_P (HostedBundle, KeepsItsSettingsInTheRoamingApplicationDataFolder)
{
    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #if JUCE_WINDOWS
    EXPECT_TRUE (appData.getFullPathName().endsWithIgnoreCase ("\\AppData\\Roaming")) << appData.getFullPathName();
   #endif

    const auto settings = appData.getChildFile (settingsFolderName).getChildFile (settingsFileName);
    ASSERT_TRUE (settings.existsAsFile()) << settings.getFullPathName();
    EXPECT_EQ (settings.getSize(), settingsFileSize);
}

// Runs each test above once per bundle, with Instrument or Control at the end of its name.
INSTANTIATE_TEST_SUITE_P (Bundles, HostedBundle, ::testing::ValuesIn (bundlesUnderCheck),
                          [] (const auto& testInfo) { return testNameOf (testInfo.param); });
