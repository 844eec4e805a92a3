// The library at 1,000 and 10,000 programs: reading its file as the default
// library and as an import with the check for equal records, writing it back
// over another window's changes, rebuilding the rows under a filter,
// selection steps, a scroll step with its paint, and saving. Each beside a baseline of the same run; the import must grow about
// tenfold from 1,000 to 10,000 programs, not a hundredfold.
#include "librarian/ZysFile.h"
#include "model/SettingsBlock.h"
#include "plugin/KarvexAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <map>

using namespace karvex;

namespace
{
// n different programs (category i % 8) in a library file image.
juce::MemoryBlock libraryImage (int n)
{
    // Serves only to turn the records into a file image, so it needs no processor.
    ZysFile list (nullptr);
    list.programs.resize ((size_t) n * 316);

    for (int i = 0; i < n; ++i)
    {
        auto* r = list.programs.data() + (size_t) i * 316;
        // A record is 316 bytes: 12 of name padded with spaces, the category, then 303 of filler.
        // Program 10 becomes "Prog 10" plus five spaces, with category 2.
        const auto name = ("Prog " + juce::String (i)).paddedRight (' ', 12);

        for (int k = 0; k < 12; ++k)
            r[k] = (juce::uint8) name[k];

        r[12] = (juce::uint8) (i % 8);

        // The mask keeps the filler to 7 bits. Without i >> 8 it would repeat every 128 programs;
        // the names differ in any case, so no two records are equal.
        for (int k = 13; k < 316; ++k)
            r[k] = (juce::uint8) ((i * 131 + k * 7 + (i >> 8)) & 0x7f);
    }

    return list.buildLibraryImage();
}

juce::File libraryFile (int n)
{
    // Each size is written once per run and its path kept, so later benchmarks find the file
    // ready.
    static std::map<int, juce::File> files;

    if (auto it = files.find (n); it != files.end())
        return it->second;

    // Lies under the home folder, which main points at a temporary one before the benchmarks run.
    auto f = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("bench-library")
                 .getChildFile ("lib" + juce::String (n) + ".qzlib");
    replaceFileContents (f, libraryImage (n));
    return files[n] = f;
}

void fillList (ZysFile& list, int n)
{
    list.loadLibraryImage (libraryImage (n));
    list.listWidth = 302;
    list.setSize (334, 510);
    // Called once the programs and the size are set, so that the timed loops start with rows in
    // place.
    list.rebuildVisibleRows (0);
}
}

static void BM_LibraryReadAsDefaultLibrary (benchmark::State& state)
{
    const auto n = (int) state.range (0);
    replaceFileContents (getDefaultLibraryFile(), libraryImage (n));

    for (auto _ : state)
    {
        // A new list each round, so its construction and destruction are part of the time. A wrong
        // program count is reported as an error instead of passing as a fast read.
        ZysFile list (nullptr);
        if (! list.readDefaultLibrary().taken() || list.getNumPrograms() != n)
            state.SkipWithError ("not taken");
    }
}
BENCHMARK (BM_LibraryReadAsDefaultLibrary)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);

// A window closing after another wrote the default library: the file read
// again and this window's changes (one program renamed, one deleted, one
// added) laid over the other's (one added), then written.
static void BM_LibraryWrittenOverAnotherWindowsChanges (benchmark::State& state)
{
    const auto n = (int) state.range (0);
    const auto before = libraryImage (n);
    auto others = before;
    // Records start at byte 13 of the image. The copy of the first one therefore begins at n * 316
    // + 13, byte 316,013 for 1,000 programs, and the X written there changes the first letter of
    // its name.
    others.append (static_cast<const char*> (before.getData()) + 13, 316);
    others[(size_t) n * 316 + 13] = 'X';                        // another window's new program

    for (auto _ : state)
    {
        // The previous round has overwritten the library, so each one restores it untimed. The
        // order matters: the list must read `before` and make its own changes before `others`
        // replaces the file, or the write would find no foreign change to merge.
        state.PauseTiming();
        replaceFileContents (getDefaultLibraryFile(), before);
        ZysFile list (nullptr);
        list.readDefaultLibrary();
        list.renameProgram (n / 2, "Renamed");
        list.selectRow (1);
        list.deleteSelectedProgram();
        // Reuses the bytes of the first stored program under a new name, copied into a block
        // before the list grows.
        list.addProgram ("Added", juce::MemoryBlock (list.programs.data(), 316));
        replaceFileContents (getDefaultLibraryFile(), others);
        state.ResumeTiming();

        if (list.writeDefaultLibrary() != getDefaultLibraryFile())
            state.SkipWithError ("not written");
    }
}
BENCHMARK (BM_LibraryWrittenOverAnotherWindowsChanges)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);

static void BM_LibraryImportWithEqualRecordCheck (benchmark::State& state)
{
    const auto n = (int) state.range (0);
    // Fetched ahead of the loop, as the first call for a size also writes the file.
    const auto path = libraryFile (n).getFullPathName();
    ZysFile list (nullptr);

    // The same list takes every import. The pending count must be n after each one, so programs
    // piling up from round to round would show as an error.
    for (auto _ : state)
        if (! list.importLibraryFileAt (path).taken() || list.getNumPendingPrograms() != n)
            state.SkipWithError ("not taken");

    state.SetComplexityN (n);
}
BENCHMARK (BM_LibraryImportWithEqualRecordCheck)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);

static void BM_Baseline_ReadLibraryBytesAlone (benchmark::State& state)
{
    // The very file the import benchmark reads, so the difference between the two is what parsing
    // and comparing records cost.
    const auto file = libraryFile ((int) state.range (0));

    for (auto _ : state)
    {
        juce::MemoryBlock bytes;
        readFileStart (file, largestFileRead, bytes);
        benchmark::DoNotOptimize (bytes.getData());
    }
}
BENCHMARK (BM_Baseline_ReadLibraryBytesAlone)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);

static void BM_LibraryRebuildFilteredRowsAndRecount (benchmark::State& state)
{
    ZysFile list (nullptr);
    fillList (list, (int) state.range (0));
    // Set after the list is filled, so the first filtered rebuild falls into the timing. The
    // categories run i % 8, giving each an eighth of the programs: 125 of 1,000.
    list.filterCategory = 2;

    for (auto _ : state)
        list.rebuildVisibleRows (1);
}
BENCHMARK (BM_LibraryRebuildFilteredRowsAndRecount)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);

static void BM_LibraryHundredSelectionSteps (benchmark::State& state)
{
    ZysFile list (nullptr);
    fillList (list, (int) state.range (0));

    for (auto _ : state)
        for (int row = 0; row < 100; ++row)
            list.selectRowAndNotify (row);
}
BENCHMARK (BM_LibraryHundredSelectionSteps)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);

static void BM_LibraryScrollStepWithPaint (benchmark::State& state)
{
    KarvexAudioProcessor processor;     // the category names
    // Declared after the processor it points to, and so destroyed before it.
    ZysFile list (&processor);
    fillList (list, (int) state.range (0));
    juce::Image image (juce::Image::ARGB, 334, 510, true);

    for (auto _ : state)
    {
        // Asks for the next position up to 200, then starts again at 0, so successive rounds paint
        // different positions.
        list.setScrollPosition (list.scrollPosition + 1 > 200 ? 0 : list.scrollPosition + 1);
        juce::Graphics g (image);
        list.paint (g);
    }
}
BENCHMARK (BM_LibraryScrollStepWithPaint)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);

static void BM_Baseline_FillListArea (benchmark::State& state)
{
    // The same 334 x 510 pixels as the scroll benchmark's image, filled once in a single colour.
    juce::Image image (juce::Image::ARGB, 334, 510, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff373535));
    }
}
BENCHMARK (BM_Baseline_FillListArea)->Unit (benchmark::kMicrosecond);

static void BM_LibrarySave (benchmark::State& state)
{
    ZysFile list (nullptr);
    fillList (list, (int) state.range (0));
    // libraryFile (1) is called for its folder alone. The first round creates the target and later
    // ones replace it.
    const auto target = libraryFile (1).getSiblingFile ("saved.qzlib");

    for (auto _ : state)
        if (! list.saveLibraryTo (target))
            state.SkipWithError ("not saved");
}
BENCHMARK (BM_LibrarySave)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);

static void BM_Baseline_WriteLibraryBytesPlainly (benchmark::State& state)
{
    const auto image = libraryImage ((int) state.range (0));
    const auto target = libraryFile (1).getSiblingFile ("plain.qzlib");

    for (auto _ : state)
    {
        juce::FileOutputStream out (target);
        // JUCE opens an existing file with the position at its end. Without going back to 0 and
        // truncating, the file would grow by one image a round.
        out.setPosition (0);
        out.truncate();
        out.write (image.getData(), image.getSize());
        out.flush();
    }
}
BENCHMARK (BM_Baseline_WriteLibraryBytesPlainly)->Arg (1000)->Arg (10000)->Unit (benchmark::kMicrosecond);
