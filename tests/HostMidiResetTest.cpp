// The synthesizer's notes waiting for the host when the host releases and
// prepares the plug-in again (a new buffer size while a key is held): the
// note offs survive, the note ons do not.
#include "support/SynthProcessorTestBed.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
using MidiBytes = std::vector<int>;

// Feeds synthesizer messages straight into the model and reads what the next processBlock leaves
// in the block's MIDI buffer. The fixture turns that buffer into a list of bytes with sample
// positions, so one assertion compares a block with a literal. The first test puts a release and a
// new prepare between queueing and reading; the second looks at the held-note table after a
// release.
struct ResetPlaced
{
    MidiBytes bytes;
    int position;
    bool operator== (const ResetPlaced& o) const { return bytes == o.bytes && position == o.position; }
};

// GoogleTest finds this operator for its failure messages; a note on of key 48 at sample 0 prints
// as "@0: 144 48 90", in decimal.
std::ostream& operator<< (std::ostream& os, const ResetPlaced& p)
{
    os << "@" << p.position << ":";
    for (auto b : p.bytes)
        os << " " << b;
    return os;
}

class HostMidiReset : public SynthProcessorTestBed
{
protected:
    // The MIDI buffer goes in empty, so whatever it holds afterwards was put there by the
    // processor.
    std::vector<ResetPlaced> process (int numSamples = 512)
    {
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> audio (2, numSamples);
        audio.clear();
        processor->processBlock (audio, midi);

        std::vector<ResetPlaced> out;
        for (const auto metadata : midi)
            out.push_back ({ MidiBytes (metadata.data, metadata.data + metadata.numBytes), metadata.samplePosition });
        return out;
    }
};
} // namespace

TEST_F (HostMidiReset, WaitingNoteOffsSurviveTheResetAndWaitingNoteOnsDoNot)
{
    struct Case
    {
        const char* what;
        juce::MidiMessage noteOff;
        MidiBytes expected;
    };

    // The second case has the status byte of a note on, so telling the two apart by status alone
    // would lose it.
    const Case cases[] =
    {
        { "note off",                    juce::MidiMessage::noteOff (1, 48, (juce::uint8) 64), { 0x80, 48, 64 } },
        { "note on of velocity 0",       juce::MidiMessage (0x90, 48, 0),                       { 0x90, 48, 0 } },
    };

    for (auto variant : { BuildVariant::instrument, BuildVariant::control })
    {
        for (const auto& c : cases)
        {
            const auto what = std::string (variant == BuildVariant::control ? "control: " : "instrument: ") + c.what;
            makeProcessor (44100.0, 512, variant);
            ASSERT_FALSE (HasFatalFailure());
            auto& model = processor->model;

            model.handleSynthMessage (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 90));
            // Delivers the first note on before the reset, leaving the next two messages as the
            // ones that wait.
            ASSERT_EQ (process(), (std::vector<ResetPlaced> { { { 0x90, 48, 90 }, 0 } })) << what;

            // The key is let go, another is struck, then the host changes
            // its buffer size before the next block.
            model.handleSynthMessage (c.noteOff);
            model.handleSynthMessage (juce::MidiMessage::noteOn (1, 52, (juce::uint8) 80));
            processor->releaseResources();
            processor->setRateAndBufferSizeDetails (44100.0, 256);
            processor->prepareToPlay (44100.0, 256);

            EXPECT_EQ (process (256), (std::vector<ResetPlaced> { { c.expected, 0 } })) << what;
            EXPECT_TRUE (process (256).empty()) << what << ": delivered once";
            processor.reset();
        }
    }
}

TEST_F (HostMidiReset, TheResetClearsTheHeldNotes)
{
    for (auto variant : { BuildVariant::instrument, BuildVariant::control })
    {
        makeProcessor (44100.0, 512, variant);
        ASSERT_FALSE (HasFatalFailure());
        auto& model = processor->model;
        {
            // The braces give the lock back before releaseResources runs.
            const juce::ScopedLock sl (model.lock);
            model.heldNotes[60] = 1;
        }

        processor->releaseResources();
        EXPECT_EQ (model.heldNotes[60], 0);
        processor.reset();
    }
}
