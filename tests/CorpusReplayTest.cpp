// Every file of the fuzzers' corpora (tests/corpus/<fuzzer>/) replayed through
// the same target and the same checks the fuzzer runs, so that a damaged file
// that once broke a parser stays covered by the normal suite.
#include "fuzz/PortFileTarget.h"
#include "fuzz/ProgramFileTarget.h"
#include "fuzz/SettingsFileTarget.h"
#include "fuzz/StateChunkTarget.h"
#include "fuzz/WorkingBankTarget.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
juce::File corpusFolder (const char* fuzzer)
{
    return juce::File (KARVEX_TESTS_DIR).getChildFile ("corpus").getChildFile (fuzzer);
}

using Target = std::function<karvex::fuzz::Verdict (const std::uint8_t*, size_t)>;

void replayCorpus (const char* fuzzer, const Target& target)
{
    auto files = corpusFolder (fuzzer).findChildFiles (juce::File::findFiles, false);
    files.sort();
    ASSERT_FALSE (files.isEmpty()) << "no corpus in " << corpusFolder (fuzzer).getFullPathName();

    for (const auto& file : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes) || file.getSize() == 0) << file.getFullPathName();

        const auto verdict = target (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        EXPECT_TRUE (verdict.isEmpty()) << fuzzer << "/" << file.getFileName() << ": " << verdict;
    }
}

// The file targets write the settings folder; leave it as a fresh one.
class CorpusReplay : public ::testing::Test
{
protected:
    void SetUp() override      { karvex::getSettingsFolder().deleteRecursively(); }
    void TearDown() override   { karvex::getSettingsFolder().deleteRecursively(); }
};
} // namespace

TEST_F (CorpusReplay, StateChunks)
{
    karvex::KarvexAudioProcessor processor;
    replayCorpus ("state_chunk", [&] (const std::uint8_t* d, size_t s) { return karvex::fuzz::runStateChunkInput (processor, d, s); });
}

TEST_F (CorpusReplay, SettingsFiles)
{
    replayCorpus ("settings_file", karvex::fuzz::runSettingsFileInput);
}

TEST_F (CorpusReplay, WorkingBankFiles)
{
    replayCorpus ("working_bank", karvex::fuzz::runWorkingBankInput);
}

TEST_F (CorpusReplay, PortFiles)
{
    karvex::MidiCntrState model;
    replayCorpus ("port_file", [&] (const std::uint8_t* d, size_t s) { return karvex::fuzz::runPortFileInput (model, d, s); });
}

TEST_F (CorpusReplay, ProgramFiles)
{
    replayCorpus ("program_file", karvex::fuzz::runProgramFileInput);

    // The seeds' dumps are packed by the seed script, not by the code under
    // test: they must carry the factory program they were made from.
    juce::MemoryBlock dump;
    ASSERT_TRUE (corpusFolder ("program_file").getChildFile ("numbered_dump").loadFileAsData (dump));
    const auto loaded = karvex::FileMan::parseSingleProgram (dump);
    const auto programs = karvex::getFactoryPrograms (1);
    ASSERT_EQ (loaded.bytes.getSize(), 316u);
    EXPECT_EQ (std::memcmp (loaded.bytes.getData(), programs.data + 17 * 316, 316), 0);
}

// Each target's checks catch what they are there for: a broken invariant is
// reported, not passed over.
TEST_F (CorpusReplay, TargetsReportWhatTheyCheck)
{
    juce::StringArray entries { "in", "out", "third", "0" };
    EXPECT_TRUE (karvex::fuzz::detail::checkReadsBack (entries).isEmpty());

    // The option goes through its number: "007" reads back as "7".
    entries.set (3, "007");
    EXPECT_FALSE (karvex::fuzz::detail::checkReadsBack (entries).isEmpty());

    karvex::MidiCntrState model;
    EXPECT_TRUE (karvex::fuzz::detail::checkStartedModel (model).isEmpty());
    model.midiChannel = 0;
    EXPECT_FALSE (karvex::fuzz::detail::checkStartedModel (model).isEmpty());

    karvex::FileLoadResult result;
    result.bytes.setSize (315);
    EXPECT_FALSE (karvex::fuzz::detail::checkLoadResult ("program", result, 316).isEmpty());
    result.refusal = karvex::FileRefusal::tooShort;
    EXPECT_FALSE (karvex::fuzz::detail::checkLoadResult ("program", result, 316).isEmpty());
    result.bytes.reset();
    EXPECT_TRUE (karvex::fuzz::detail::checkLoadResult ("program", result, 316).isEmpty());
}
