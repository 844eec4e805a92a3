// Host automation on the audio thread: VST3 hosts apply it through
// setParameter on the thread that runs the audio callback, just before the
// block. Once the plug-in is prepared, neither that nor the callback itself
// may reach the heap.
#include "plugin/KarvexAudioProcessor.h"
#include "midi/PortSettings.h"
#include "support/CountingAllocator.h"
#include "support/MidiTestBed.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

#include <memory>

using namespace karvex;

namespace
{
    /** Counts the heap allocations this thread makes while it lives. */
    struct AllocationCount
    {
        AllocationCount()     { allocationsOnThisThread = 0; countingThisThread = true; }
        ~AllocationCount()    { countingThisThread = false; }
        long long get() const { return allocationsOnThisThread; }
    };
}

namespace
{
/** A processor whose output port is open to a simulated synthesizer, so that
    every send goes the whole way to the output's queue. */
class AutomationAllocation : public MidiTestBed,
                             public ::testing::WithParamInterface<BuildVariant>
{
protected:
    void SetUp() override
    {
        if (! allocationsCounted)
            GTEST_SKIP() << "allocations are not counted in this build";

        getSettingsFolder().deleteRecursively();
        ASSERT_TRUE (replaceFileContents (getPortSettingsFile(), portFileForSimulatedSynth()));

        processor = std::make_unique<KarvexAudioProcessor> (GetParam());
        ASSERT_TRUE (processor->model.isOutputOpen());
        processor->model.clockEnabled = true;
        processor->setRateAndBufferSizeDetails (48000.0, blockSize);
        processor->prepareToPlay (48000.0, blockSize);
        processor->setPlayHead (&playHead);
        audio.setSize (2, blockSize);
        audio.clear();
        midi.ensureSize (4096);
    }

    void TearDown() override
    {
        processor.reset();
        getSettingsFolder().deleteRecursively();
    }

    /** One block with the given host MIDI, the transport playing on. */
    void process (const juce::MidiBuffer& hostMidi = {})
    {
        // Copied into room made beforehand, as a host's own buffer is.
        midi.clear();
        midi.addEvents (hostMidi, 0, -1, 0);
        processor->processBlock (audio, midi);
        playHead.advance (blockSize);
    }

    int value (int id) const   { return processor->model.parameterTable.value[(size_t) id].get(); }

    /** Plays at 120 bpm from the song's start. */
    struct PlayingHead : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setPpqPosition ((double) samples / 24000.0);
            info.setTimeInSamples (samples);
            info.setIsPlaying (true);
            return info;
        }

        void advance (int numSamples)   { samples += numSamples; }

        juce::int64 samples = 0;
    };

    static constexpr int blockSize = 512;

    SimulatedSynth synth { *backend, "Vespiral SIM", 1 };
    PlayingHead playHead;
    std::unique_ptr<KarvexAudioProcessor> processor;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
};
} // namespace

TEST_P (AutomationAllocation, SetParameterAndTheBlockAllocateNothing)
{
    struct Case { int index; float first, second; int id; int expected; };
    const Case cases[] =
    {
        { 14,   0.25f, 0.75f, 20,   24 },     // TRANSPOSE: a SysEx parameter change
        { 226,  0.25f, 0.75f, 232,  0 },      // STEPS: one switch per changed step
        { 1,    0.25f, 0.75f, 1001, 95 },     // volume: controller 7
        { 300,  0.25f, 0.75f, 306,  95 },     // a place without a parameter
        { 0,    7.0f / 299.0f, 150.0f / 299.0f, 1000, 150 },  // program number: selects a program
        { 994,  7.0f / 299.0f, 42.0f / 299.0f,  1000, 42 },   // its second index
        { 1001, 0.25f, 0.75f, 1011, 95 },     // the modulation wheel
        { 1128, 0.25f, 0.75f, 1138, 95 },     // key pressure of note 0
        { 1256, 0.25f, 0.75f, 1266, 12287 },  // pitch bend
        { 1257, 0.25f, 0.75f, 1267, 95 },     // channel pressure
    };

    processor->model.programChangeWithAutomation = true;

    for (const auto& c : cases)
    {
        // The first change of each kind may make what lives for the program
        // (thread-local state of the libraries, say); the second is a block
        // of playback like any other.
        processor->setParameter (c.index, c.first);
        process();

        long long allocations = 0;
        {
            const AllocationCount count;
            processor->setParameter (c.index, c.second);
            process();
            allocations = count.get();
        }

        EXPECT_EQ (allocations, 0) << "host index " << c.index;

        if (c.id != ParameterTable::idSteps)
        {
            EXPECT_EQ (value (c.id), c.expected) << "host index " << c.index;
        }
    }

    // The program chosen last is the edit buffer.
    const auto program42 = processor->model.workingBank->getProgram (42);
    const auto record = processor->model.parameterTable.encodeProgram();
    EXPECT_EQ (std::vector<juce::uint8> (record.begin(), record.end()), program42);
}

TEST_P (AutomationAllocation, HostMidiAndClockAllocateNothing)
{
    juce::MidiBuffer hostMidi;
    const juce::uint8 sysEx[] = { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF7 };
    hostMidi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    hostMidi.addEvent (juce::MidiMessage::controllerEvent (1, 1, 100), 10);
    hostMidi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 20);
    hostMidi.addEvent (juce::MidiMessage::controllerEvent (1, 32, 1), 30);
    hostMidi.addEvent (juce::MidiMessage::programChange (1, 5), 31);
    hostMidi.addEvent (sysEx, (int) sizeof (sysEx), 40);
    hostMidi.addEvent (juce::MidiMessage::noteOff (1, 60), 500);

    for (int warmUp = 0; warmUp < 4; ++warmUp)
        process (hostMidi);

    long long allocations = 0;
    {
        const AllocationCount count;

        for (int block = 0; block < 100; ++block)
            process (hostMidi);

        allocations = count.get();
    }

    EXPECT_EQ (allocations, 0);
}

INSTANTIATE_TEST_SUITE_P (Builds, AutomationAllocation, ::testing::Values (BuildVariant::instrument, BuildVariant::control),
                          [] (const auto& testInfo) { return std::string (testInfo.param == BuildVariant::instrument ? "Instrument" : "Control"); });
