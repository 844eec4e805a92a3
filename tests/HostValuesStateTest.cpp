// The host's view of the parameters: a saved state brings back the program
// number, volume and pan beside the Program Bank and the edit buffer, so a
// host that writes back what it reads changes nothing; and whatever replaces
// many values at once tells the host to read them all again.
#include "plugin/KarvexAudioProcessor.h"
#include "plugin/StateChunks.h"
#include "support/MessageLoop.h"
#include "support/SynthProcessorTestBed.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <memory>
#include <thread>

using namespace karvex;

namespace
{
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

constexpr int hostValuesBlockSize = 8 + 2 + 2 + 3 * 6 + 4;
constexpr int stateSize = StateChunks::bankChunkSize + hostValuesBlockSize;

/** Counts the processor's reports that many values changed at once. */
struct ValuesChangedCounter : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override   { ++singleValues; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.parameterInfoChanged)
        {
            ++reports;

            // The host hears of it on its own thread only, where it reads the
            // values again.
            if (juce::Thread::getCurrentThreadId() != hostThread)
                ++reportsOffTheHostThread;
        }
    }

    const juce::Thread::ThreadID hostThread = juce::Thread::getCurrentThreadId();
    std::atomic<int> reports { 0 }, singleValues { 0 }, reportsOffTheHostThread { 0 };
};

int hostIndexNamed (KarvexAudioProcessor& p, const juce::String& name)
{
    for (int i = 7; i < 228; ++i)
        if (p.getParameterName (i) == name)
            return i;
    return -1;
}

std::vector<juce::uint8> editBuffer (KarvexAudioProcessor& p)
{
    const auto record = p.model.parameterTable.encodeProgram();
    return { record.begin(), record.end() };
}

/** What a host does after loading a project: it writes back every value it
    reads. */
void writeBackEveryValue (KarvexAudioProcessor& p)
{
    for (int i = 0; i < HostParameterMap::numHostParameters; ++i)
        p.setParameter (i, p.getParameter (i));
}

/** A chunk of today's size followed by a host-values block. */
juce::MemoryBlock chunkWith (const StateChunks::HostValues& values)
{
    juce::MemoryBlock chunk ((size_t) StateChunks::bankChunkSize, true);
    StateChunks::appendHostValues (chunk, values);
    return chunk;
}

juce::uint32 bigEndianAt (const juce::MemoryBlock& b, size_t at)
{
    auto* p = static_cast<const juce::uint8*> (b.getData()) + at;
    return (juce::uint32) p[0] << 24 | (juce::uint32) p[1] << 16 | (juce::uint32) p[2] << 8 | p[3];
}

void putBigEndian (juce::MemoryBlock& b, size_t at, juce::uint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + (size_t) i] = (char) (v >> (8 * (bytes - 1 - i)));
}

/** Writes the block's checksum again after a change to its body. */
void reseal (juce::MemoryBlock& chunk)
{
    const auto start = (size_t) StateChunks::hostValuesOffset;
    const auto bodySize = (size_t) bigEndianAt (chunk, start + 4);
    const auto* block = static_cast<const juce::uint8*> (chunk.getData()) + start;
    putBigEndian (chunk, start + 8 + bodySize, StateChunks::crc32 (block, 8 + bodySize), 4);
}
} // namespace

//==============================================================================
TEST (HostValuesBlock, ReadsBackWhatWasWrittenAndRefusesEveryDamage)
{
    const ParameterTable table;
    const StateChunks::HostValues written { 287, { { 1000, 287 }, { 1001, 32 }, { 1002, 95 } } };
    const auto chunk = chunkWith (written);
    ASSERT_EQ ((int) chunk.getSize(), stateSize);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + StateChunks::hostValuesOffset, 4), "KXHV");
    EXPECT_EQ (StateChunks::crc32 (reinterpret_cast<const juce::uint8*> ("123456789"), 9), 0xCBF43926u);

    const auto read = [&] (const juce::MemoryBlock& b, size_t size)
    {
        return StateChunks::readHostValues (static_cast<const juce::uint8*> (b.getData()), size, table);
    };

    const auto intact = read (chunk, chunk.getSize());
    ASSERT_TRUE (intact.has_value());
    EXPECT_EQ (intact->currentHostProgram, 287);
    EXPECT_EQ (intact->values, written.values);

    // Cut anywhere inside the block, or any bit of it changed: refused whole.
    for (size_t size = 0; size < chunk.getSize(); ++size)
        EXPECT_FALSE (read (chunk, size).has_value()) << "cut to " << size;

    for (size_t at = (size_t) StateChunks::hostValuesOffset; at < chunk.getSize(); ++at)
        for (int bit = 0; bit < 8; ++bit)
        {
            auto damaged = chunk;
            damaged[at] = (char) (damaged[at] ^ (1 << bit));
            EXPECT_FALSE (read (damaged, damaged.getSize()).has_value()) << "byte " << at << " bit " << bit;
        }

    // Intact but impossible values are refused too; ids this version does
    // not carry are passed over.
    struct Case { const char* what; StateChunks::HostValues values; bool accepted; };
    const Case cases[] =
    {
        { "program 300",                  { 300, {} },                               false },
        { "program number 300",           { 0, { { 1000, 300 } } },                  false },
        { "volume 128",                   { 0, { { 1001, 128 } } },                  false },
        { "pan -1",                       { 0, { { 1002, -1 } } },                   false },
        { "an edit-buffer id",            { 0, { { 20, 5 }, { 1001, 7 } } },         true },
        { "controller 7",                 { 0, { { 1017, 500 }, { 1002, 7 } } },     true },
        { "no values",                    { 12, {} },                                true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::MemoryBlock b ((size_t) StateChunks::bankChunkSize, true);
        StateChunks::appendHostValues (b, c.values);

        // appendHostValues keeps a program inside the bank: put the raw one back.
        putBigEndian (b, (size_t) StateChunks::hostValuesOffset + 8, (juce::uint32) c.values.currentHostProgram, 2);
        reseal (b);

        const auto result = read (b, b.getSize());
        ASSERT_EQ (result.has_value(), c.accepted);
        if (result.has_value())
        {
            EXPECT_EQ (result->values.size(), c.values.values.empty() ? 0u : 1u);
        }
    }

    // A longer block from a later version, with more after it: read as far as
    // this version knows.
    auto longer = chunkWith ({ 5, { { 1001, 9 }, { 1500, 1 } } });
    longer.append ("more", 4);
    const auto later = read (longer, longer.getSize());
    ASSERT_TRUE (later.has_value());
    EXPECT_EQ (later->currentHostProgram, 5);
    EXPECT_EQ (later->values, (std::vector<std::pair<int, int>> { { 1001, 9 } }));
}

//==============================================================================
namespace
{
class HostValuesProcessor : public ::testing::TestWithParam<BuildVariant>
{
protected:
    void SetUp() override
    {
        getSettingsFolder().deleteRecursively();
        processor = std::make_unique<KarvexAudioProcessor> (GetParam());
        processor->addListener (&counter);
    }

    void TearDown() override
    {
        processor->removeListener (&counter);
        processor.reset();
        getSettingsFolder().deleteRecursively();
    }

    juce::MemoryBlock save (KarvexAudioProcessor& p)
    {
        juce::MemoryBlock state;
        p.getStateInformation (state);
        return state;
    }

    int value (KarvexAudioProcessor& p, int id)   { return p.model.parameterTable.value[(size_t) id].get(); }

    ValuesChangedCounter counter;
    std::unique_ptr<KarvexAudioProcessor> processor;
};
} // namespace

TEST_P (HostValuesProcessor, AStateBringsBackTheProgramVolumeAndPanAndAHostWritingBackChangesNothing)
{
    struct Way { const char* what; int program; std::function<void (KarvexAudioProcessor&)> choose; };
    const auto programNumber = [] (int hostIndex, int program)
    {
        return [=] (KarvexAudioProcessor& p) { p.setParameter (hostIndex, (float) program / 299.0f); };
    };

    const Way ways[] =
    {
        { "program number, index 0",         7,   programNumber (0, 7) },
        { "program number, index 994",       7,   programNumber (994, 7) },
        { "program number 260",              260, programNumber (0, 260) },
        { "host program",                    7,   [] (KarvexAudioProcessor& p) { p.setCurrentProgram (7); } },
        { "host program 287",                287, [] (KarvexAudioProcessor& p) { p.setCurrentProgram (287); } },
        { "host program, then CUTOFF",       7,   [] (KarvexAudioProcessor& p)
                                                  {
                                                      p.setCurrentProgram (7);
                                                      const int cutoff = hostIndexNamed (p, "CUTOFF");
                                                      ASSERT_GE (cutoff, 0);
                                                      p.setParameter (cutoff, 1.0f - p.getParameter (cutoff) * 0.5f);
                                                  } },
    };

    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.what);
        KarvexAudioProcessor original (GetParam());
        way.choose (original);
        original.setParameter (1, 0.25f);      // VOLUME
        original.setParameter (2, 0.75f);      // PAN

        const auto left = editBuffer (original);
        const auto state = save (original);
        ASSERT_EQ ((int) state.getSize(), stateSize);
        EXPECT_EQ ((int) (juce::uint8) state[StateChunks::bankCurrentProgramOffset], way.program % 256);

        KarvexAudioProcessor reopened (GetParam());
        reopened.setStateInformation (state.getData(), (int) state.getSize());
        writeBackEveryValue (reopened);

        EXPECT_EQ (editBuffer (reopened), left);
        EXPECT_EQ (value (reopened, ParameterTable::idProgramNumber), way.program);
        EXPECT_EQ (reopened.getCurrentProgram(), way.program);
        EXPECT_EQ (reopened.getParameter (1), original.getParameter (1));
        EXPECT_EQ (reopened.getParameter (2), original.getParameter (2));
        EXPECT_NEAR (reopened.getParameter (1), 0.25f, 0.5f / 127.0f);
        EXPECT_NEAR (reopened.getParameter (2), 0.75f, 0.5f / 127.0f);
        EXPECT_EQ (save (reopened), state) << "a reopened project saves what it was opened from";
    }
}

TEST_P (HostValuesProcessor, StatesOfTheEarlierFormatRestoreAsBefore)
{
    // Current host program 12, an edit, volume and pan changed: today's
    // format keeps the first three, not volume and pan.
    KarvexAudioProcessor original (GetParam());
    original.setCurrentProgram (12);
    original.setParameter (14, 1.0f);
    original.setParameter (1, 0.25f);
    original.setParameter (2, 0.75f);
    const auto state = save (original);

    auto damagedBlock = state;
    damagedBlock[(size_t) stateSize - 6] ^= 0x10;

    const std::pair<const char*, juce::MemoryBlock> earlier[] =
    {
        { "the earlier format",        juce::MemoryBlock (state.getData(), (size_t) StateChunks::bankChunkSize) },
        { "a damaged host-values block", damagedBlock },
        { "a block cut short",         juce::MemoryBlock (state.getData(), (size_t) stateSize - 1) },
    };

    for (const auto& [what, chunk] : earlier)
    {
        SCOPED_TRACE (what);
        KarvexAudioProcessor reopened (GetParam());
        reopened.setStateInformation (chunk.getData(), (int) chunk.getSize());

        EXPECT_EQ (reopened.model.programBank->data, original.model.programBank->data);
        EXPECT_EQ (editBuffer (reopened), editBuffer (original));
        EXPECT_EQ (reopened.getCurrentProgram(), 12);
        EXPECT_EQ (value (reopened, ParameterTable::idProgramNumber), 12) << "the program the edit buffer came from";
        EXPECT_EQ (value (reopened, ParameterTable::idVolume), 100) << "volume is not in the earlier format";
        EXPECT_EQ (value (reopened, ParameterTable::idPan), 0);

        // What it saves again starts with the same 95,141 bytes.
        const auto again = save (reopened);
        EXPECT_EQ (juce::MemoryBlock (again.getData(), (size_t) StateChunks::bankChunkSize),
                   juce::MemoryBlock (state.getData(), (size_t) StateChunks::bankChunkSize));
    }
}

TEST_P (HostValuesProcessor, TellsTheHostWhenManyValuesChangeAtOnceAndOnlyThen)
{
    const auto state = save (*processor);
    juce::MemoryBlock programChunk;
    processor->getCurrentProgramStateInformation (programChunk);

    struct Change { const char* what; std::function<void()> make; bool manyValues; };
    const Change changes[] =
    {
        { "host program",                 [&] { processor->setCurrentProgram (9); },                                   true },
        { "host program renamed",         [&] { processor->changeProgramName (4, "Renamed"); },                        true },
        { "state restored",               [&] { processor->setStateInformation (state.getData(), (int) state.getSize()); }, true },
        { "program chunk restored",       [&] { processor->setCurrentProgramStateInformation (programChunk.getData(), (int) programChunk.getSize()); }, true },
        { "program from the editor",      [&] { juce::MemoryBlock r (processor->model.workingBank->getProgram (3).data(), 316);
                                                processor->model.storeReceivedProgram (false, 0, r); },              true },
        { "host program on another thread", [&] { std::thread ([&] { processor->setCurrentProgram (11); }).join(); }, true },
        { "program number on the audio thread", [&] { std::thread ([&] { processor->setParameter (0, 42.0f / 299.0f); }).join(); }, true },
        { "one edit",                     [&] { processor->setParameter (14, 0.25f); },                                false },
        { "one value from the synthesizer", [&] { processor->model.receiveSynthValue (20, 3); },                        false },
    };

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        ASSERT_TRUE (runMessageLoopForTimerTicks (HostValueRefresh::pollIntervalMs, 2));
        counter.reports = 0;

        change.make();

        if (change.manyValues)
        {
            EXPECT_TRUE (runMessageLoopUntil ([&] { return counter.reports.load() > 0; }));
            ASSERT_TRUE (runMessageLoopForTimerTicks (HostValueRefresh::pollIntervalMs, 2));
            EXPECT_EQ (counter.reports.load(), 1) << "once for the whole change";
        }
        else
        {
            ASSERT_TRUE (runMessageLoopForTimerTicks (HostValueRefresh::pollIntervalMs, 3));
            EXPECT_EQ (counter.reports.load(), 0);
        }
    }

    EXPECT_EQ (counter.reportsOffTheHostThread.load(), 0);

    // The program number chosen on the audio thread is the current program a
    // state keeps.
    EXPECT_EQ (processor->getCurrentProgram(), 42);
}

// Values replaced off the host's thread while the host's thread runs no
// loop of ours (no window open): the next audio block reports every value as
// a change, on the audio thread, which a host takes as output changes.
TEST_P (HostValuesProcessor, ABlockReportsEveryValueWhenTheHostsValuesAreStale)
{
    struct Recorder : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float v) override
        {
            if (juce::Thread::getCurrentThreadId() != audioThread)
                ++offTheAudioThread;
            else if (index >= 0 && index < HostParameterMap::numHostParameters)
                values[(size_t) index] = v;
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        juce::Thread::ThreadID audioThread {};
        std::vector<float> values = std::vector<float> ((size_t) HostParameterMap::numHostParameters, -1.0f);
        int offTheAudioThread = 0;
    } recorder;

    // The host's thread runs no loop of ours when the host made the
    // processor on a thread the message loop does not run on.
    processor->removeListener (&counter);
    processor.reset();
    std::thread ([&] { processor = std::make_unique<KarvexAudioProcessor> (GetParam()); }).join();
    processor->addListener (&counter);

    processor->prepareToPlay (48000.0, 256);
    processor->addListener (&recorder);

    juce::AudioBuffer<float> audio (juce::jmax (2, processor->getTotalNumOutputChannels()), 256);
    juce::MidiBuffer midi;
    auto block = [&]
    {
        std::thread ([&]
        {
            recorder.audioThread = juce::Thread::getCurrentThreadId();
            audio.clear();
            midi.clear();
            processor->processBlock (audio, midi);
        }).join();
    };

    block();   // whatever the start-up left
    std::fill (recorder.values.begin(), recorder.values.end(), -1.0f);

    // A program chosen through the program number on the audio thread.
    std::thread ([&] { processor->setParameter (0, 23.0f / 299.0f); }).join();
    ASSERT_EQ (value (*processor, ParameterTable::idProgramNumber), 23);
    block();

    const HostParameterMap map;
    int reported = 0;

    for (int index = 0; index < HostParameterMap::numHostParameters; ++index)
    {
        if (map.idForHost (index) < 0)
            continue;

        ++reported;
        EXPECT_EQ (recorder.values[(size_t) index], processor->getParameter (index)) << "index " << index;
    }

    EXPECT_GT (reported, 228);
    EXPECT_EQ (recorder.offTheAudioThread, 0);

    // Told once: the next block reports nothing.
    std::fill (recorder.values.begin(), recorder.values.end(), -1.0f);
    block();
    EXPECT_TRUE (std::all_of (recorder.values.begin(), recorder.values.end(), [] (float v) { return v < 0.0f; }));

    processor->removeListener (&recorder);
    processor->releaseResources();
}

// With the message loop on the host's thread (a window attached) the host is
// told there, where it reads every value again: a block never takes the mark
// first, whichever comes first.
TEST_P (HostValuesProcessor, WithTheLoopOnTheHostsThreadABlockLeavesTheTellingToIt)
{
    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> audio (juce::jmax (2, processor->getTotalNumOutputChannels()), 256);
    juce::MidiBuffer midi;

    runMessageLoopFor (2 * HostValueRefresh::pollIntervalMs);
    counter.reports = 0;

    processor->setCurrentProgram (12);
    std::thread ([&] { processor->processBlock (audio, midi); }).join();

    EXPECT_TRUE (runMessageLoopUntil ([&] { return counter.reports.load() > 0; }));
    EXPECT_EQ (counter.reportsOffTheHostThread.load(), 0);
    processor->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Builds, HostValuesProcessor, ::testing::Values (BuildVariant::instrument, BuildVariant::control),
                          [] (const auto& testInfo) { return std::string (testInfo.param == BuildVariant::instrument ? "Instrument" : "Control"); });

//==============================================================================
// A program the synthesizer sends replaces the edit buffer on the MIDI input
// thread; the host hears of it on the message thread.
namespace
{
class HostValuesFromTheSynth : public SynthProcessorTestBed {};
}

TEST_F (HostValuesFromTheSynth, AProgramDumpOrProgramChangeTellsTheHost)
{
    makeProcessor (48000.0, 256);
    ValuesChangedCounter counter;
    processor->addListener (&counter);

    const std::pair<const char*, std::function<void()>> arrivals[] =
    {
        { "current-program dump", [&] { synth.sendCurrentProgramDump(); } },
        { "numbered dump",        [&] { synth.sendProgramDump (5); } },
    };

    for (const auto& [what, send] : arrivals)
    {
        SCOPED_TRACE (what);
        ASSERT_TRUE (runMessageLoopForTimerTicks (HostValueRefresh::pollIntervalMs, 2));
        counter.reports = 0;

        send();
        EXPECT_TRUE (synth.waitUntilDelivered (midiWaitMs));
        EXPECT_TRUE (runMessageLoopUntil ([&] { return counter.reports.load() > 0; }));
    }

    EXPECT_EQ (counter.reportsOffTheHostThread.load(), 0) << "told on the MIDI input's thread";
    processor->removeListener (&counter);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
