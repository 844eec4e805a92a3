// The all-data file: 300 program dumps (112,800 bytes) read from disk and
// taken apart, and the whole bank saved through the save path (a dialog that
// answers at once, then the file replaced through a temporary one). The
// baselines read and write the same bytes plainly in the same run.
#include "librarian/FileMan.h"
#include "midi/SysExMessages.h"
#include "model/Bank_Program.h"
#include "model/FactoryImages.h"

#include <benchmark/benchmark.h>

using namespace karvex;

namespace
{
juce::File benchFolder()
{
    // The lambda initialises the static, so the folder is resolved and created on the first call
    // only; later calls return the same path.
    static const juce::File folder = []
    {
        // Inside the benchmarks' own HOME, which goes at exit.
        auto f = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("bench-files");
        f.createDirectory();
        return f;
    }();
    return folder;
}

juce::File dumpsFile()
{
    // Written once, on the first call, then shared by both read benchmarks, so they read the same
    // file.
    static const juce::File file = []
    {
        const auto programs = getFactoryPrograms (1);
        juce::MemoryBlock all;

        // Program n starts n * programSize bytes into the factory image, and its dump lands at n *
        // kProgramDumpSize in the block: 300 dumps of 376 bytes give the 112,800.
        for (int n = 0; n < Bank_Program::programCount; ++n)
            all.append (SysEx::makeProgramDump (1, n, programs.data + n * Bank_Program::programSize,
                                                (size_t) Bank_Program::programSize).getData(), (size_t) kProgramDumpSize);

        auto f = benchFolder().getChildFile ("dumps.qzdat");
        f.replaceWithData (all.getData(), all.getSize());
        return f;
    }();
    return file;
}

// A dialog that picks one path at once.
struct ChooseAtOnce : FileMan::Chooser
{
    explicit ChooseAtOnce (juce::File f) : file (std::move (f)) {}

    // The answer runs before open returns, so no message loop has to turn for the save to get its
    // path.
    void open (const FileMan::DialogRequest&, std::function<void (bool, const juce::String&)> answer) override
    {
        answer (true, file.getFullPathName());
    }

    juce::File file;
};
}

static void BM_ReadAllDataFileOfDumps (benchmark::State& state)
{
    // Fetched ahead of the loop: the first call builds and writes the dumps, which must not count
    // as reading time.
    const auto file = dumpsFile();
    for (auto _ : state)
    {
        auto result = FileMan::readAllDataFile (file);
        if (! result.taken())
            state.SkipWithError ("not taken");
        benchmark::DoNotOptimize (result.bytes.getData());
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * file.getSize());
}
BENCHMARK (BM_ReadAllDataFileOfDumps);

static void BM_Baseline_ReadSameFilePlainly (benchmark::State& state)
{
    const auto file = dumpsFile();
    for (auto _ : state)
    {
        // A new block each time, because loadFileAsData appends: a block kept across iterations
        // would grow by the file's size on every pass.
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        benchmark::DoNotOptimize (block.getData());
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * file.getSize());
}
BENCHMARK (BM_Baseline_ReadSameFilePlainly);

static void BM_SaveAllDataFile (benchmark::State& state)
{
    Bank_Program bank ("Working", 1);
    bank.restoreFactoryBank();
    const auto target = benchFolder().getChildFile ("saved.qzdat");

    // The chooser is installed before the loop and names the same target each time, so once one
    // save has succeeded the later ones replace an existing file.
    FileMan fileMan;
    FileMan::Dialogs dialogs;
    dialogs.chooser = std::make_unique<ChooseAtOnce> (target);
    fileMan.setDialogs (std::move (dialogs));

    // The callback holds state by reference, so it must have run before this function returns.
    for (auto _ : state)
        fileMan.saveAllDataFile (bank, "Vespiral Data", [&state] (FileSaveResult r)
        {
            if (! r.saved)
                state.SkipWithError ("not saved");
        });

    state.SetBytesProcessed ((int64_t) state.iterations() * Bank_Program::bankSize);
}
BENCHMARK (BM_SaveAllDataFile);

static void BM_Baseline_WriteSameBytesPlainly (benchmark::State& state)
{
    Bank_Program bank ("Working", 1);
    bank.restoreFactoryBank();
    const auto target = benchFolder().getChildFile ("plain.qzdat");

    for (auto _ : state)
    {
        juce::FileOutputStream out (target);
        // A FileOutputStream opens an existing file at its end. Going to 0 first matters, since
        // truncate cuts at the current position; without the pair each iteration would add another
        // copy of the bank.
        out.setPosition (0);
        out.truncate();
        out.write (bank.data.data(), bank.data.size());
        // Flushed inside the loop so that writing out the stream's buffer is part of the measured
        // time.
        out.flush();
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * Bank_Program::bankSize);
}
BENCHMARK (BM_Baseline_WriteSameBytesPlainly);
