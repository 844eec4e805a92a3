// A program change in the host's MIDI, with or without the bank number
// (controller 32) before it, as JUCE's VST3 hosting delivers it to the
// instrument bundle: the controllers through the wrapper's MIDI CC
// parameters, the program change as an event of the block. It selects
// program bank x 100 + p - 1 of the working bank; the host program stays.
// (LockedHostTest drives the way Ardour delivers it: the program-change
// parameter.)
#include "HostStream.h"
#include "HostUnderTest.h"

#include "model/ParameterTable.h"
#include "plugin/StateChunks.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <optional>

namespace
{
using namespace hosttest;

/** What the plug-in's saved state says it holds: the program number and the
    current host program. */
struct ProgramChangeHeld
{
    int programNumber = -1;
    int hostProgram = -1;
};

std::optional<ProgramChangeHeld> programChangeHeldBy (juce::AudioPluginInstance& p)
{
    HostStream stream;
    componentOf (p)->getState (&stream);
    const auto state = stream.written();

    if (state.getSize() < (size_t) (framingSize + bankChunkSize))
        return std::nullopt;

    karvex::ParameterTable table;
    const auto* chunk = static_cast<const juce::uint8*> (state.getData()) + framingSize;
    const auto values = karvex::StateChunks::readHostValues (chunk, state.getSize() - (size_t) framingSize, table);

    if (! values.has_value())
        return std::nullopt;

    ProgramChangeHeld held;
    held.hostProgram = values->currentHostProgram;

    for (const auto& [id, value] : values->values)
        if (id == karvex::ParameterTable::idProgramNumber)
            held.programNumber = value;

    return held;
}

void playProgramChangeBlock (juce::AudioPluginInstance& p, const juce::MidiBuffer& midi)
{
    juce::AudioBuffer<float> audio (juce::jmax (2, p.getTotalNumOutputChannels()), blockSize);
    audio.clear();
    auto copy = midi;
    p.processBlock (audio, copy);
}

struct HostProgramChangeCase
{
    int bank;       // controller 32 before the program change, or -1 for none
    int program;    // the program change's number
    int selected;   // the working-bank program it selects
};

std::vector<HostProgramChangeCase> hostProgramChangeCases()
{
    return {
        { 1, 5, 104 },
        { 1, 0, 100 },
        { -1, 0, 0 },
        { -1, 2, 1 },
        { -1, 51, 50 },
        { -1, 127, 126 },
        { 2, 100, 299 },
    };
}

class HostProgramChange : public ::testing::TestWithParam<HostProgramChangeCase>
{
protected:
    Host host { KARVEX_INSTRUMENT_BINARY };
};
} // namespace

TEST_P (HostProgramChange, SelectsBankTimesHundredPlusProgramMinusOneAndLeavesTheHostProgram)
{
    const auto c = GetParam();
    ASSERT_TRUE (host.found());

    auto p = host.instantiate();
    ASSERT_NE (p, nullptr);

    // A host program other than any the cases select, so that a program
    // change taken for a host program shows.
    p->setCurrentProgram (7);
    playProgramChangeBlock (*p, {});

    juce::MidiBuffer midi;
    if (c.bank >= 0)
    {
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 0, 0), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 32, c.bank), 0);
    }
    midi.addEvent (juce::MidiMessage::programChange (1, c.program), 0);
    playProgramChangeBlock (*p, midi);

    // The selection reaches the model off the audio thread.
    std::optional<ProgramChangeHeld> held;
    karvex::runMessageLoopUntil ([&]
    {
        playProgramChangeBlock (*p, {});
        held = programChangeHeldBy (*p);
        return held.has_value() && held->programNumber == c.selected;
    });

    ASSERT_TRUE (held.has_value());
    EXPECT_EQ (held->programNumber, c.selected);
    EXPECT_EQ (held->hostProgram, 7) << "a program change from the host's MIDI is not a host program";
    EXPECT_TRUE (p->getParameters()[0]->getCurrentValueAsText().startsWith (juce::String (c.selected).paddedLeft ('0', 3) + " "))
        << p->getParameters()[0]->getCurrentValueAsText();
}

INSTANTIATE_TEST_SUITE_P (Cases, HostProgramChange, ::testing::ValuesIn (hostProgramChangeCases()),
                          [] (const auto& testInfo)
                          {
                              const auto& c = testInfo.param;
                              return (c.bank >= 0 ? "Bank" + std::to_string (c.bank) : std::string ("NoBank"))
                                     + "Program" + std::to_string (c.program);
                          });
