// Host automation at block rate against a MIDI cable's pace: the simulated
// synthesizer listens behind an output that takes as long to write as the
// cable would. However many lanes are automated, the output never holds more
// than one change per parameter (so the synthesizer is at most one round of
// the waiting parameters behind), and the synthesizer ends on the host's
// values.
#include "support/SynthProcessorTestBed.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace karvex;

namespace
{
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

constexpr double laneSampleRate = 48000.0;
constexpr int laneBlockSize = 64;
constexpr int hostSeconds = 10;

class WireRateAutomation : public SynthProcessorTestBed, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        SynthProcessorTestBed::SetUp();
        if (HasFatalFailure())
            return;

        synth.fromPlugin->setWireRate (true);
        makeProcessor (laneSampleRate, laneBlockSize);
    }

    /** Host indices of program parameters the synthesizer has an address
        for, one per lane. */
    std::vector<int> lanes (int count) const
    {
        std::vector<int> indices;

        for (int index = 1; (int) indices.size() < count; ++index)
        {
            const int id = processor->hostParameterMap.idForHost (index);

            if (id >= 0 && id < ParameterTable::numProgramParameters && id != ParameterTable::idSteps
                && SimulatedSynth::addressOf (id).page >= 0)
                indices.push_back (index);
        }

        return indices;
    }
};
} // namespace

TEST_P (WireRateAutomation, TheSynthesizerKeepsUpAndEndsOnTheHostsValues)
{
    const auto indices = lanes (GetParam());
    auto& ports = *processor->model.ports;
    auto* output = openOutputOf (ports);
    ASSERT_NE (output, nullptr);
    ASSERT_TRUE (waitUntilOutputDrained (ports));     // what start-up sent
    output->resetMostWaiting();

    juce::AudioBuffer<float> audio (2, laneBlockSize);
    juce::MidiBuffer midi;

    // Blocks at the host's pace, each moving every lane to a new value.
    const int blocks = (int) (hostSeconds * laneSampleRate / laneBlockSize);
    const auto blockDuration = std::chrono::duration<double> (laneBlockSize / laneSampleRate);
    const auto start = std::chrono::steady_clock::now();

    for (int b = 0; b < blocks; ++b)
    {
        for (size_t lane = 0; lane < indices.size(); ++lane)
            processor->setParameter (indices[lane], (float) ((b * 7 + (int) lane * 13) % 101) / 100.0f);

        audio.clear();
        midi.clear();
        processor->processBlock (audio, midi);
        std::this_thread::sleep_until (start + std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockDuration * (b + 1)));
    }

    ASSERT_TRUE (waitUntilOutputDrained (ports));
    EXPECT_LE (output->getMostWaiting(), (int) indices.size());
    EXPECT_GT (synth.getHeard().parameterChangesApplied, 0);

    // Field by field, the synthesizer's edit buffer holds what the host left.
    const auto hostRecord = processor->model.parameterTable.encodeProgram();
    const auto synthRecord = synth.getEditBuffer();

    for (const int index : indices)
    {
        const int id = processor->hostParameterMap.idForHost (index);
        const auto field = SimulatedSynth::fieldOf (id);
        ASSERT_GE (field.offset, 0) << "id " << id;

        for (int i = 0; i < field.width; ++i)
            EXPECT_EQ (synthRecord[(size_t) (field.offset + i)], hostRecord[(size_t) (field.offset + i)]) << "id " << id;
    }
}

INSTANTIATE_TEST_SUITE_P (Lanes, WireRateAutomation, ::testing::Values (1, 8, 50),
                          [] (const ::testing::TestParamInfo<int>& lanes) { return std::to_string (lanes.param) + "Lanes"; });

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
