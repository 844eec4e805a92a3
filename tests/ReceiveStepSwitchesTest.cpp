// The arpeggiator's step switches as the synthesizer sends them: one
// parameter change per step at the address of "STEPS" plus the step, each
// setting the bit of its own step (the first step is the top bit).
#include "model/MidiCntrState.h"
#include "support/MidiTestBed.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
class ReceiveStepSwitches : public MidiTestBed
{
protected:
    void SetUp() override
    {
        getSettingsFolder().deleteRecursively();
        model = std::make_unique<MidiCntrState>();
        model->takeEvents();
    }

    void TearDown() override
    {
        model.reset();
        getSettingsFolder().deleteRecursively();
    }

    void deliver (int page, int index, int value)
    {
        const auto m = SimulatedSynth::parameterChange (1, page, index, value);
        model->handleIncomingMidiMessage (nullptr, juce::MidiMessage (m.data(), (int) m.size(), 0.0));
    }

    std::vector<std::pair<int, int>> pending()
    {
        juce::Array<int> ids, values;
        model->takePending (ids, values);
        std::vector<std::pair<int, int>> result;
        for (int i = 0; i < ids.size(); ++i)
            result.emplace_back (ids[i], values[i]);
        return result;
    }

    std::unique_ptr<MidiCntrState> model;
};
} // namespace

TEST_F (ReceiveStepSwitches, EachSwitchSetsTheBitOfItsStep)
{
    struct Case { const char* name; int stored; std::vector<std::pair<int, int>> switches; int expected; };
    const Case cases[] =
    {
        { "first step on",                        0x00, { { 11, 1 } }, 0x80 },
        { "first step on keeps the other steps",  0x35, { { 11, 1 } }, 0xB5 },
        { "first step off keeps the other steps", 0xFF, { { 11, 0 } }, 0x7F },
        { "second step on",                       0x00, { { 12, 1 } }, 0x40 },
        { "eighth step on",                       0x80, { { 18, 1 } }, 0x81 },
        { "eighth step off",                      0x81, { { 18, 0 } }, 0x80 },
        { "any value but 0 is on",                0x00, { { 13, 5 } }, 0x20 },
        { "switches in a row build on each other", 0x00, { { 11, 1 }, { 12, 1 }, { 18, 1 }, { 11, 0 } }, 0x41 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        model->parameterTable.value[ParameterTable::idSteps] = c.stored;
        model->parameterTable.lastReceived[ParameterTable::idSteps] = ParameterTable::noValueReceived;

        for (const auto& [index, value] : c.switches)
            deliver (8, index, value);

        // One value for the host, marked as received so it is not echoed.
        EXPECT_EQ (pending(), (std::vector<std::pair<int, int>> { { ParameterTable::idSteps, c.expected } }));
        EXPECT_EQ (model->parameterTable.lastReceived[ParameterTable::idSteps].get(), c.expected);
    }
}

TEST_F (ReceiveStepSwitches, NeighboursOfTheSwitchesAreUntouched)
{
    // The tempo and the arpeggiator switch sit on the same page before the
    // steps; nothing lives past the eighth step.
    model->parameterTable.value[ParameterTable::idSteps] = 0x12;
    deliver (8, 1, 300);
    deliver (8, 0, 1);
    deliver (8, 10, 3);
    deliver (8, 19, 1);

    EXPECT_EQ (pending(), (std::vector<std::pair<int, int>> { { 221, 300 }, { 222, 1 }, { 231, 3 } }));
    EXPECT_EQ (model->parameterTable.value[ParameterTable::idSteps].get(), 0x12);
}
