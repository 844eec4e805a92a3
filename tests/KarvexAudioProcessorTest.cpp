/*
 * Drives the plugin processor from both sides, for both build variants, and checks what reaches
 * the other side. Host calls enter through setParameter, the program methods and the state chunks,
 * pass through the index map and the 0..1 scaling tested first, and appear as stored values and
 * event codes in the model. Values from the synthesizer travel the opposite way, through
 * receiveValue and flushPending, to a recording listener. takeEvents empties the queue it returns,
 * so the place of each call decides which events the next check sees.
 */
#include "plugin/KarvexAudioProcessor.h"
#include "plugin/StateChunks.h"

#include <gtest/gtest.h>

#include <memory>

using namespace karvex;

namespace
{
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

/** Records what the processor tells the host. */
struct ProcessorHostRecorder : public juce::AudioProcessorListener
{
    // what is 'b' for the start of a gesture, 'v' for a value and 'e' for the end. index is the
    // host index, not the parameter id, and value is the 0..1 position, left at 0 for 'b' and 'e'.
    struct Call { char what; int index; float value; };
    std::vector<Call> calls;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override  { calls.push_back ({ 'v', index, value }); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override     { calls.push_back ({ 'b', index, 0 }); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override       { calls.push_back ({ 'e', index, 0 }); }
};

// The test parameter is the build variant, so a TEST_P body must hold for both builds or branch on
// GetParam.
class ProcessorTest : public ::testing::TestWithParam<BuildVariant>
{
protected:
    // The folder is deleted before construction so that settings from an earlier run cannot shape
    // the new instance. takeEvents comes last and discards whatever construction queued.
    void SetUp() override
    {
        getSettingsFolder().deleteRecursively();
        processor = std::make_unique<KarvexAudioProcessor> (GetParam());
        processor->addListener (&host);
        processor->model.takeEvents();
    }

    // The listener is removed first because the destructor ends open gestures and would still
    // report them to host.
    void TearDown() override
    {
        processor->removeListener (&host);
        processor.reset();
        getSettingsFolder().deleteRecursively();
    }

    ParameterTable& table()     { return processor->model.parameterTable; }
    // Takes a parameter id, not a host index: what a test sets at host index 14 is read back with
    // value (20).
    int value (int id)          { return table().value[(size_t) id].get(); }

    ProcessorHostRecorder host;
    std::unique_ptr<KarvexAudioProcessor> processor;
};
} // namespace

// Indices 0 to 6 map by adding 1000, 7 to 999 by adding 6, and 1000 to 1257 by adding 10: 14 gives
// 20, 994 gives 1000 and 1137 gives 1147. Id 1000 is thus reached from both 0 and 994, and the way
// back picks the lower index.
TEST (HostParameterMap, MapsEveryIndexClassBothWays)
{
    HostParameterMap map;
    // back is where the id leads in return, which need not be host again: 994 comes back as 0, and
    // the reserved id 1003 as -1.
    struct { int host; int id; int back; } cases[] =
    {
        { 0, 1000, 0 }, { 1, 1001, 1 }, { 2, 1002, 2 }, { 3, 1003, -1 }, { 6, 1006, -1 },
        { 7, 13, 7 }, { 14, 20, 14 }, { 227, 233, 227 }, { 228, 234, 228 }, { 993, 999, 993 },
        { 994, 1000, 0 }, { 996, 1002, 2 }, { 999, 1005, -1 },
        { 1000, 1010, 1000 }, { 1001, 1011, 1001 }, { 1137, 1147, 1137 }, { 1256, 1266, 1256 }, { 1257, 1267, 1257 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (map.idForHost (c.host), c.id) << "host " << c.host;
        EXPECT_EQ (map.hostForId (c.id), c.back) << "id " << c.id;
    }

    EXPECT_EQ (map.idForHost (1258), -1);
    EXPECT_EQ (map.idForHost (-1), -1);
    for (int id = 0; id <= 12; ++id)
        EXPECT_EQ (map.hostForId (id), -1) << "the name and category have no host index";
}

TEST (HostParameterMap, NormalisationRoundsTiesToEvenAndStaysInRange)
{
    ParameterTable t;
    // TRANSPOSE at 0.625 is 0.625 x 96 - 48 = 12, and SWING at 0.25 is 0.25 x 200 - 100 = -50.
    // TEMPO multiplies by its maximum instead and is then raised to 20. Rounding half up would
    // fail for id 25, where 0.5 has to become 0. NaN is taken as 0.
    struct { int id; float x; int value; } toValue[] =
    {
        { 20, 0.5f, 0 },       // TRANSPOSE -48..48
        { 20, 0.625f, 12 },
        { 20, 0.0f, -48 },
        { 20, 1.0f, 48 },
        { 47, 0.5f, 64 },      // 0-127: 63.5 rounds to the even 64
        { 25, 0.5f, 0 },       // 0-1: 0.5 rounds to the even 0
        { 229, 0.25f, -50 },   // SWING -100..100
        { 221, 0.0f, 20 },     // TEMPO 20-300: 300 x 0 is below the minimum
        { 221, 1.0f, 300 },
        { 1000, 1.0f, 299 },
        { 1266, 0.5f, 8192 },  // 8191.5 rounds to the even 8192
        { 47, 1.5f, 127 },     // outside 0..1: taken as 1
        { 47, -3.0f, 0 },
        { 47, std::numeric_limits<float>::quiet_NaN(), 0 },
    };
    for (const auto& c : toValue)
        EXPECT_EQ (denormaliseValue (t, c.id, c.x), c.value) << "id " << c.id << " x " << c.x;

    EXPECT_FLOAT_EQ (normaliseValue (t, 20, 12), 0.625f);
    EXPECT_FLOAT_EQ (normaliseValue (t, 229, -100), 0.0f);
    EXPECT_FLOAT_EQ (normaliseValue (t, 47, 127), 1.0f);
    // Without the limit, 300 / 127 would hand the host about 2.36.
    EXPECT_FLOAT_EQ (normaliseValue (t, 47, 300), 1.0f) << "a value past the range reports 1";
    EXPECT_FLOAT_EQ (normaliseValue (t, 47, -5), 0.0f);

    t.applyOscType (28, 0);      // oscillator 1 off: CTRL 1 and 2 get the maximum 0
    EXPECT_FLOAT_EQ (normaliseValue (t, 32, 5), 0.0f) << "an empty range never divides by zero";
    EXPECT_EQ (denormaliseValue (t, 32, 0.7f), 0);
}

TEST_P (ProcessorTest, FreshInstanceHoldsTheStartingValues)
{
    // Controller ids are 1010 plus the controller number, so 1017 is controller 7 and 1020
    // controller 10. Pitch bend starts at 8191, one below the 8192 that position 0.5 gives.
    EXPECT_EQ (value (1001), 100);
    EXPECT_EQ (value (1017), 100);
    EXPECT_EQ (value (1020), 63);
    EXPECT_EQ (value (1266), 8191);
    EXPECT_EQ (value (1002), 0);
    EXPECT_EQ (value (1000), 0);

    // The edit buffer starts as program 0, so encoding the table has to give back the bytes held
    // in the bank.
    const auto program0 = processor->model.workingBank->getProgram (0);
    const auto record = table().encodeProgram();
    EXPECT_EQ (std::vector<juce::uint8> (record.begin(), record.end()), program0);

    EXPECT_EQ (processor->getName(), "Vespiral Karvex");
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor->getInputChannelName (0), "1");
    EXPECT_EQ (processor->getInputChannelName (1), "2");
    EXPECT_TRUE (processor->isOutputChannelStereoPair (7));
    EXPECT_EQ (processor->getNumParameters(), 1258);
    EXPECT_EQ (processor->getNumPrograms(), 300);
    EXPECT_TRUE (processor->model.takeEvents().isEmpty());
}

TEST_P (ProcessorTest, ParameterNames)
{
    // The space at the end of "VOICE ASSIGN " is part of the expected title. VOLUME stands for
    // both index 1 and controller 7 at 1007, so a title does not identify an index.
    struct { int index; const char* name; } cases[] =
    {
        { 0, "PROGRAM" }, { 1, "VOLUME" }, { 2, "PAN" }, { 3, "RESERVED 1003" }, { 6, "RESERVED 1006" }, { 7, "VOICE MODE" }, { 10, "VOICE ASSIGN " },
        { 11, "SWITCH" }, { 227, "KEY RESPONSE" }, { 228, "UNUSED 234" }, { 993, "UNUSED 999" }, { 994, "PROGRAM" }, { 999, "RESERVED 1005" },
        { 1000, "CC# 0" }, { 1001, "MOD WHEEL" }, { 1007, "VOLUME" }, { 1074, "CC# 74" }, { 1127, "CC# 127" },
        { 1128, "AT# 0" }, { 1255, "AT# 127" }, { 1256, "PITCHBEND" }, { 1257, "CHANNELPRESS" }, { 1258, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor->getParameterName (c.index), c.name) << "index " << c.index;
}

TEST_P (ProcessorTest, OscillatorControlsAreTitledWhateverTheType)
{
    // Index 25 and 26 are oscillator 1's CTRL 1 and CTRL 2 (ids 31 and 32),
    // named for what they do under the type at id 28; a type that leaves a
    // control unused still gives it a title.
    struct { int type; const char* ctrl1; const char* ctrl2; } cases[] =
    {
        { 0, "CNTR1", "CTRL 2" }, { 1, "WAVEFORM", "CTRL 2" }, { 5, "DECIMATOR FC", "NOISE DECAY" },
        { 12, "DETUNE", "CTRL 2" }, { 40, "DETUNE", "MOD DEPTH" },
    };
    for (const auto& c : cases)
    {
        // Set directly in the table, past setParameter: the title has to follow the type at the
        // time of the call, so it cannot be cached.
        processor->model.parameterTable.setValue (28, c.type);
        EXPECT_EQ (processor->getParameterName (25), c.ctrl1) << "type " << c.type;
        EXPECT_EQ (processor->getParameterName (26), c.ctrl2) << "type " << c.type;
    }
}

TEST_P (ProcessorTest, EveryIndexHasATitleAndOnlyRealParametersAreAutomatable)
{
    // Reserved ids, places and the second indices 994-999 stay settable but are
    // offered to the host for automation once only, under their first index.
    struct { int first, last; bool automatable; } ranges[] =
    {
        { 0, 2, true }, { 3, 6, false }, { 7, 227, true }, { 228, 993, false },
        { 994, 999, false }, { 1000, 1257, true },
    };
    for (const auto& r : ranges)
    {
        for (int i = r.first; i <= r.last; ++i)
        {
            EXPECT_FALSE (processor->getParameterName (i).isEmpty()) << "index " << i;
            EXPECT_EQ (processor->isParameterAutomatable (i), r.automatable) << "index " << i;
        }
    }

    // Titles tell the reserved ids and places apart; a second index shares its twin's.
    juce::StringArray titles;
    // addIfNotAlreadyThere drops repeats, so the size below counts distinct titles: 4 from indices
    // 3 to 6 and 993 - 228 + 1 = 766 from the places.
    for (int i = 3; i < 994; ++i)
        if (i < 7 || i > 227)
            titles.addIfNotAlreadyThere (processor->getParameterName (i));
    EXPECT_EQ (titles.size(), 4 + 766);
    for (int i = 994; i < 1000; ++i)
        EXPECT_EQ (processor->getParameterName (i), processor->getParameterName (i - 994)) << "index " << i;
}

TEST_P (ProcessorTest, SetParameterStoresAndAnnounces)
{
    processor->setParameter (14, 0.625f);
    EXPECT_EQ (value (20), 12);
    processor->setParameter (14, 0.5f);
    EXPECT_EQ (value (20), 0);
    processor->setParameter (14, 0.625f);
    EXPECT_EQ (value (20), 12);
    EXPECT_FLOAT_EQ (processor->getParameter (14), 0.625f);
    EXPECT_EQ (processor->getParameterText (14), table().getValueText (8, 12));

    // The code is 0x10000000 plus the id, here 0x14 = 20. It carries no value, so three changes
    // leave three equal codes, and they are not merged.
    auto events = processor->model.takeEvents();
    EXPECT_EQ (events, (juce::Array<EventCode::Code> { 0x10000014, 0x10000014, 0x10000014 }));

    processor->setParameter (14, 0.625f);     // the same value: nothing happens
    EXPECT_TRUE (processor->model.takeEvents().isEmpty());

    processor->setParameter (300, 1.0f);      // a place without a parameter: stored and announced
    EXPECT_EQ (value (306), 127);
    EXPECT_EQ (processor->model.takeEvents(), (juce::Array<EventCode::Code> { 0x10000000 + 306 }));

    processor->setParameter (1258, 1.0f);     // past the parameters: ignored
    processor->setParameter (-1, 1.0f);
    EXPECT_TRUE (processor->model.takeEvents().isEmpty());
}

TEST_P (ProcessorTest, ControllersAndWheels)
{
    const bool instrument = GetParam() == BuildVariant::instrument;

    // 100 / 127 is the position of 100 in 0..127; rounding on the way in recovers the exact number
    // despite float error.
    processor->setParameter (1001, 100.0f / 127.0f);    // controller 1, the modulation wheel
    processor->setParameter (1256, 1.0f);               // pitch bend
    EXPECT_EQ (value (1011), 100);
    EXPECT_EQ (value (1266), 16383);

    // Both builds store the same values. The variant decides whether the changes also leave event
    // codes.
    const auto events = processor->model.takeEvents();
    if (instrument)
        EXPECT_EQ (events, (juce::Array<EventCode::Code> { 0x0B0000E4, 0x0E00007F }));
    else
        EXPECT_TRUE (events.isEmpty()) << "the control build only stores controllers";
}

TEST_P (ProcessorTest, ProgramNumberAutomation)
{
    processor->model.programChangeWithAutomation = false;
    processor->setParameter (0, 1.0f);
    EXPECT_EQ (value (1000), 299);
    EXPECT_TRUE (processor->model.takeEvents().isEmpty());

    processor->model.programChangeWithAutomation = true;
    // Index 994 is the second way to id 1000, and 5 / 299 scales back to 5. With the flag on, the
    // write also loads program 5 into the edit buffer, as the comparison of bytes below confirms.
    processor->setParameter (994, 5.0f / 299.0f);
    EXPECT_EQ (value (1000), 5);
    EXPECT_EQ (processor->model.takeEvents(), (juce::Array<EventCode::Code> { 0x40000000 }));

    const auto program5 = processor->model.workingBank->getProgram (5);
    const auto record = table().encodeProgram();
    EXPECT_EQ (std::vector<juce::uint8> (record.begin(), record.end()), program5);

    EXPECT_EQ (processor->getParameterText (0), "005 " + processor->model.workingBank->getProgramName (5));
}

TEST_P (ProcessorTest, PendingValuesReachTheHostInOrderInGestures)
{
    // Neither value replaces the other while both wait for flushPending. The second joins the
    // gesture the first opened, so the host gets one 'b', then 58 / 96 and 60 / 96 = 0.625.
    processor->model.receiveValue (20, 10);
    processor->model.receiveValue (20, 12);
    processor->flushPending();

    ASSERT_EQ (host.calls.size(), 3u);
    EXPECT_EQ (host.calls[0].what, 'b');
    EXPECT_EQ (host.calls[0].index, 14);
    EXPECT_EQ (host.calls[1].what, 'v');
    EXPECT_FLOAT_EQ (host.calls[1].value, (10.0f + 48.0f) / 96.0f);
    EXPECT_EQ (host.calls[2].what, 'v');
    EXPECT_FLOAT_EQ (host.calls[2].value, 0.625f);
    EXPECT_EQ (value (20), 12);

    // The gesture of a program parameter ends with the timer, once.
    processor->timerCallback();
    ASSERT_EQ (host.calls.size(), 4u);
    EXPECT_EQ (host.calls[3].what, 'e');
    processor->timerCallback();
    EXPECT_EQ (host.calls.size(), 4u);

    // A controller's gesture ends at once.
    host.calls.clear();
    processor->parameterChanged (1084, 12);
    ASSERT_EQ (host.calls.size(), 3u);
    EXPECT_EQ (host.calls[0].what, 'b');
    EXPECT_EQ (host.calls[0].index, 1074);
    EXPECT_EQ (host.calls[2].what, 'e');
}

TEST_P (ProcessorTest, ValueAlreadyStoredClearsTheEchoMark)
{
    // The synthesizer reports the value the edit buffer already holds. The
    // mark must not survive, or a later edit back to it would never be sent.
    const int current = value (47);
    processor->model.receiveValue (47, current);
    processor->flushPending();
    // 9999 is the cleared mark. It lies outside the 0 to 127 that id 47 can hold, so it matches no
    // real value.
    EXPECT_EQ (table().lastReceived[47].get(), 9999);
}

TEST_P (ProcessorTest, NameAndCategoryFromTheSynthesizerStayOutOfTheHost)
{
    // Ids 0 to 12 have no host index, so flushPending stores and announces these values without
    // calling the listener. The events keep the order of arrival, id 12 before id 0.
    processor->model.receiveValue (12, 3);
    processor->model.receiveValue (0, 'Z');
    processor->flushPending();

    EXPECT_EQ (value (12), 3);
    EXPECT_EQ (value (0), 'Z');
    EXPECT_TRUE (host.calls.empty());
    EXPECT_EQ (processor->model.takeEvents(), (juce::Array<EventCode::Code> { 0x1000000C, 0x10000000 }));
}

TEST_P (ProcessorTest, DestroyingEndsOpenGesturesOnce)
{
    // Opens two gestures, at host indices 1 and 14, and leaves them open. A controller id would
    // not do here, since its gesture ends at once.
    processor->parameterChanged (1001, 90);
    processor->parameterChanged (20, 5);
    processor->removeListener (&host);

    // Joins after the gestures began, so an 'e' in its list comes from the destructor. It has to
    // outlive the processor, which is destroyed while still holding it as a listener.
    ProcessorHostRecorder last;
    processor->addListener (&last);
    processor.reset();

    int ends = 0;
    for (const auto& c : last.calls)
        ends += c.what == 'e' ? 1 : 0;
    EXPECT_EQ (ends, 2);
    // TearDown calls through processor, so an object has to be there again.
    processor = std::make_unique<KarvexAudioProcessor> (GetParam());
}

TEST_P (ProcessorTest, HostPrograms)
{
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->model.currentHostProgram.get(), 0);

    processor->setCurrentProgram (5);
    EXPECT_EQ (processor->getCurrentProgram(), 5);
    EXPECT_EQ (processor->model.takeEvents(), (juce::Array<EventCode::Code> { 0x40000000, 0x50000000 }));
    const auto record = table().encodeProgram();
    EXPECT_EQ (std::vector<juce::uint8> (record.begin(), record.end()), processor->model.programBank->getProgram (5));

    // Renaming also selects program 3, but leaves out the second code that setCurrentProgram
    // queued above.
    processor->changeProgramName (3, "New Name");
    EXPECT_EQ (processor->getProgramName (3), "New Name");
    EXPECT_EQ (processor->getCurrentProgram(), 3);
    EXPECT_EQ (processor->model.takeEvents(), (juce::Array<EventCode::Code> { 0x40000000 }));

    // Indices past the bank are kept inside it or ignored.
    processor->setCurrentProgram (1000);
    EXPECT_EQ (processor->getCurrentProgram(), 299);
    processor->setCurrentProgram (-4);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    // A bad index is dropped here, not clamped as in setCurrentProgram: turning 300 into 299 would
    // rename the wrong program.
    processor->changeProgramName (300, "X");
    processor->changeProgramName (-1, "X");
    EXPECT_EQ (processor->getProgramName (300), "");
    EXPECT_EQ (processor->model.programBank->getNumPrograms(), 300);
}

TEST_P (ProcessorTest, StateRoundTripsThroughAFreshInstance)
{
    // 260 and 299 are here because byte 95140 holds the program modulo 256, which leaves 4 and 43.
    // The restored instance still has to report the full number, so that byte alone is not enough.
    for (int program : { 150, 260, 299, 0 })
    {
        SCOPED_TRACE (program);
        processor->changeProgramName (program, "Saved " + juce::String (program));
        processor->setCurrentProgram (program);
        // The edit follows the selection, which would overwrite it. It makes the edit buffer
        // differ from the bank, so rebuilding the buffer from the program instead of restoring it
        // would fail.
        processor->setParameter (14, 0.75f);

        juce::MemoryBlock state;
        processor->getStateInformation (state);
        ASSERT_EQ (state.getSize(), 95141u + 34u);     // the host values follow the 95,141 bytes
        EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (state.getData()), 24), "ZEB3KarvexBankVersion100");
        EXPECT_EQ ((int) (juce::uint8) state[95140], program % 256);

        KarvexAudioProcessor restored (GetParam());
        restored.model.takeEvents();
        restored.setStateInformation (state.getData(), (int) state.getSize());

        EXPECT_EQ (restored.model.currentHostProgram.get(), program);
        EXPECT_EQ (restored.model.programBank->data, processor->model.programBank->data);
        EXPECT_EQ (restored.model.parameterTable.encodeProgram(), table().encodeProgram());
        // After the code that a program load also queues come ids 1000, 1001 and 1002, which are
        // 0x3E8 to 0x3EA.
        EXPECT_EQ (restored.model.takeEvents(), (juce::Array<EventCode::Code> { 0x40000000, 0x100003E8, 0x100003E9, 0x100003EA }));

        juce::MemoryBlock again;
        restored.getStateInformation (again);
        EXPECT_EQ (again, state);
    }
}

TEST_P (ProcessorTest, MalformedChunksKeepOrRestoreByLength)
{
    juce::MemoryBlock good;
    processor->getStateInformation (good);

    KarvexAudioProcessor other (GetParam());
    other.changeProgramName (7, "Other");
    other.setCurrentProgram (7);
    other.setParameter (14, 1.0f);
    const auto otherBank = other.model.programBank->data;
    const auto otherEdit = other.model.parameterTable.encodeProgram();

    // The sizes lie on both sides of each limit. 94824 is the 24-byte tag plus 300 programs of 316
    // bytes, enough for the bank. Another 316-byte record ends at 95140, but the edit buffer is
    // taken only with the program byte after it, at 95141.
    struct { int size; bool bankRestored; bool editRestored; } cases[] =
    {
        { 0, false, false }, { 1, false, false }, { 343, false, false }, { 344, false, false },
        { 94823, false, false }, { 94824, true, false }, { 95140, true, false }, { 95141, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // A new target for each size, brought to the same state as other, so that one row cannot
        // affect the next.
        KarvexAudioProcessor target (GetParam());
        target.changeProgramName (7, "Other");
        target.setCurrentProgram (7);
        target.setParameter (14, 1.0f);

        target.setStateInformation (good.getData(), c.size);

        EXPECT_EQ (target.model.programBank->data == processor->model.programBank->data, c.bankRestored);
        EXPECT_EQ (target.model.programBank->data == otherBank, ! c.bankRestored);
        EXPECT_EQ (target.model.parameterTable.encodeProgram() == otherEdit, ! c.editRestored);
        EXPECT_EQ (target.model.currentHostProgram.get(), c.editRestored ? 0 : 7);
    }

    // Random bytes of every size class never crash and keep the bank full.
    juce::Random random (7);
    // The sizes run from less than a tag to more than the full 95,175-byte state. The fixed seed
    // gives the same bytes on each run, so a failure can be repeated.
    for (int size : { 5, 344, 2000, 94824, 95141, 200000 })
    {
        juce::MemoryBlock noise ((size_t) size);
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        other.setStateInformation (noise.getData(), (int) noise.getSize());
        other.setCurrentProgramStateInformation (noise.getData(), (int) noise.getSize());
        EXPECT_EQ (other.model.programBank->data.size(), 94800u);
        EXPECT_GE (other.model.currentHostProgram.get(), 0);
        EXPECT_LT (other.model.currentHostProgram.get(), 300);
    }
}

TEST_P (ProcessorTest, ProgramChunkRoundTrip)
{
    juce::MemoryBlock chunk;
    processor->getCurrentProgramStateInformation (chunk);
    // 28 tag bytes plus one 316-byte program record.
    ASSERT_EQ (chunk.getSize(), 344u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()), 28), "ZEB3KarvexSettingsVersion100");

    const auto before = table().encodeProgram();
    processor->setParameter (14, 1.0f);
    processor->model.takeEvents();

    // One byte short refuses the whole chunk: the edit made above stays, and no event is queued.
    processor->setCurrentProgramStateInformation (chunk.getData(), 343);    // too short: nothing
    EXPECT_NE (table().encodeProgram(), before);
    EXPECT_TRUE (processor->model.takeEvents().isEmpty());

    processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (table().encodeProgram(), before);
    EXPECT_EQ (processor->model.takeEvents(), (juce::Array<EventCode::Code> { 0x40000000 }));
}

// Runs each TEST_P once per build. The lambda's result becomes part of the test name, where
// GoogleTest accepts letters, digits and underscores and needs unique names.
INSTANTIATE_TEST_SUITE_P (Builds, ProcessorTest, ::testing::Values (BuildVariant::instrument, BuildVariant::control),
                          [] (const auto& testInfo) { return std::string (testInfo.param == BuildVariant::instrument ? "Instrument" : "Control"); });

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
