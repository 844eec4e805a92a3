// Every input of the MIDI input fuzzer's committed corpus, replayed through
// the model's input callbacks in the normal suite: no crash, and the fuzzer's
// invariants hold (the banks stay 94,800 bytes, the channel 1-16, the SysEx
// being collected bounded). Seeds come from fuzz/make_midi_input_corpus.py;
// inputs the fuzzer found are added beside them.
#include "fuzz/MidiInputFeed.h"
#include "support/MidiTestBed.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
juce::File corpusFolder()
{
    return juce::File (KARVEX_TESTS_DIR).getChildFile ("corpus/midi_input");
}

class ReceiveCorpus : public MidiTestBed
{
protected:
    void SetUp() override      { getSettingsFolder().deleteRecursively(); }
    void TearDown() override   { model.reset(); getSettingsFolder().deleteRecursively(); }

    std::unique_ptr<MidiCntrState> model = std::make_unique<MidiCntrState>();
};
} // namespace

TEST_F (ReceiveCorpus, EveryInputKeepsTheInvariants)
{
    const auto files = corpusFolder().findChildFiles (juce::File::findFiles, false);
    ASSERT_GE (files.size(), 20) << corpusFolder().getFullPathName();

    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFileName();

        const auto wrong = fuzzing::feedMidiInput (*model, static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        EXPECT_EQ (wrong, "") << file.getFileName();
    }
}

TEST_F (ReceiveCorpus, SeedsReachWhatTheyAreNamedFor)
{
    // A few seeds checked for their effect, so that a change of the input
    // layout that made the corpus meaningless shows here.
    const auto play = [this] (const char* name)
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (corpusFolder().getChildFile (name).loadFileAsData (bytes)) << name;
        auto* data = static_cast<const std::uint8_t*> (bytes.getData());

        if (bytes.getSize() > 0)
        {
            fuzzing::prepareForInput (*model, data[0]);
            fuzzing::playPieces (*model, data + 1, bytes.getSize() - 1);
        }

        const auto events = model->takeEvents();
        return std::vector<EventCode::Code> (events.begin(), events.end());
    };

    EXPECT_EQ (play ("identity_reply"), (std::vector<EventCode::Code> { 0x48000000, 0x41100000 }));
    EXPECT_EQ (model->midiChannel.get(), 3);

    EXPECT_EQ (play ("current_dump"), (std::vector<EventCode::Code> { 0x40000002 }));
    EXPECT_EQ (play ("bank_receive_last"), (std::vector<EventCode::Code> { 0x4400012B, 0x46000000, 0x43000000 }));
    EXPECT_EQ (play ("bank_receive_number_300"), (std::vector<EventCode::Code> {}));
    EXPECT_EQ (play ("single_dump_program_42"), (std::vector<EventCode::Code> { 0x46000000, 0x40000000 }));
    EXPECT_EQ (play ("single_dump_program_int_max"), (std::vector<EventCode::Code> { 0x40000000 }));

    play ("parameter_change_clock_inside");
    juce::Array<int> ids, values;
    model->takePending (ids, values);
    EXPECT_EQ (ids, juce::Array<int> { 221 });
    EXPECT_EQ (values, juce::Array<int> { 300 });
}
