// Library files: the bytes written, what the two readers take and refuse,
// the default library, and the import of library and bank files.
#include "LibraryTestSupport.h"

#include "librarian/FileMan.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>

using karvex::FileRefusal;
using karvex::ZysFile;
using namespace library_test;

namespace
{
// The two records have different names, categories and contents, so a swapped, lost or doubled
// record shows up in a comparison.
juce::MemoryBlock twoPrograms()   { return join ({ record ("Alpha", 1, 1), record ("Beta", 2, 2) }); }

// Builds the expected library image by hand, independently of buildLibraryImage: the 13 bytes of
// the start marker, the records, then the end marker. Passing another text as the end gives a
// damaged or cut marker, and an empty text leaves it out.
juce::MemoryBlock marked (const juce::MemoryBlock& body, const char* end = karvex::libraryEndMarker)
{
    juce::MemoryBlock image (karvex::libraryStartMarker, 13);
    image.append (body.getData(), body.getSize());
    image.append (end, std::strlen (end));
    return image;
}

// The standard fixes the sequence of mt19937 for a given seed, so the same seed gives the same
// bytes on every run and platform, and a case built on them cannot change its outcome by chance.
juce::MemoryBlock randomBytes (size_t n, unsigned seed)
{
    std::mt19937 random (seed);
    juce::MemoryBlock b (n);

    for (size_t i = 0; i < n; ++i)
        b[i] = (char) (random() & 0xff);

    return b;
}

std::vector<juce::uint8> fileBytesOf (const juce::MemoryBlock& b)
{
    const auto* p = static_cast<const juce::uint8*> (b.getData());
    return { p, p + b.getSize() };
}

// The block stays empty when the file cannot be read, so a missing file and an empty one compare
// alike here.
juce::MemoryBlock contentOf (const juce::File& f)
{
    juce::MemoryBlock b;
    f.loadFileAsData (b);
    return b;
}

// The settings folder is where the default library lives. Deleting it before a test means that the
// test starts with no default library, whatever an earlier one wrote there.
class LibraryFile : public karvex::test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        karvex::getSettingsFolder().deleteRecursively();
    }

    ZysFile list { nullptr };
};

/** A file's bytes and what both readers make of them. */
struct ReadCase
{
    const char* what;
    const char* fileName;
    juce::MemoryBlock bytes;
    FileRefusal refusal;
    // Empty records mean different things to the two readers: loading an image then leaves the
    // library as it was, while an import leaves the pending list empty.
    juce::MemoryBlock records;      // taken
};

// What decides between taking and refusing is the start marker alone. After it, whole records are
// read for as long as 316 bytes remain, and whatever is left over is ignored, be it an end marker,
// part of one, or a record cut short.
std::vector<ReadCase> readCases()
{
    const auto two = twoPrograms();
    const auto three = join ({ record ("a", 1, 1), record ("b", 2, 2), record ("c", 3, 3) });

    auto damagedEnd = marked (two, "<PX__xx__Libr");
    auto cutEnd = marked (two, "<PX___");
    // The fourth record lacks its last byte, so it is dropped and the three before it are still
    // taken.
    auto threeAndAPart = marked (three, "");
    threeAndAPart.append (record ("d", 4, 4).getData(), 315);

    // One changed byte within the 13 of the start marker is enough for a refusal, although the
    // records behind it are intact.
    auto wrongStart = marked (two);
    wrongStart[5] = 'x';

    std::vector<ReadCase> cases;
    cases.push_back ({ "as written",                   "two.qzlib",   marked (two),   FileRefusal::none, two });
    cases.push_back ({ "end marker damaged",           "damaged.qzlib", damagedEnd,   FileRefusal::none, two });
    cases.push_back ({ "end marker cut off",           "cut.qzlib",   cutEnd,         FileRefusal::none, two });
    cases.push_back ({ "no end marker",                "bare.qzlib",  marked (two, ""), FileRefusal::none, two });
    cases.push_back ({ "13 + 3 x 316 + 315 bytes",     "three.qzlib", threeAndAPart,  FileRefusal::none, three });
    // 13 + 315 = 328 bytes: the marker is right but there is no whole record. That is not a
    // refusal, only a file with nothing to take.
    cases.push_back ({ "marked, 328 bytes",            "short.qzlib", marked (juce::MemoryBlock (315, true), ""), FileRefusal::none, {} });
    cases.push_back ({ "the start marker alone",       "marker.qzlib", marked ({}, ""), FileRefusal::none, {} });
    cases.push_back ({ "wrong start marker",           "wrong.qzlib", wrongStart,     FileRefusal::notLibrary, {} });
    // The size would fit the marker and four whole records, so the refusal can only come from the
    // content of the first 13 bytes.
    cases.push_back ({ "random bytes",                 "random.qzlib", randomBytes (13 + 316 * 4, 7), FileRefusal::notLibrary, {} });
    // 100 x 316 bytes, the size of a bank. The name ends in .qzlib, so it is read as a library and
    // fails on the marker.
    cases.push_back ({ "a bank file named as library", "bank.qzlib",  randomBytes (31600, 8), FileRefusal::notLibrary, {} });
    // All the bytes present are right, but the marker is one byte short, so the length has to be
    // checked as well as the content.
    cases.push_back ({ "12 bytes of the marker",       "twelve.qzlib", juce::MemoryBlock (karvex::libraryStartMarker, 12), FileRefusal::notLibrary, {} });
    cases.push_back ({ "empty",                        "empty.qzlib", {},             FileRefusal::notLibrary, {} });
    return cases;
}
} // namespace

TEST_F (LibraryFile, TwoProgramsWriteTheMarkersAroundTheRecords)
{
    fill (list, { record ("Alpha", 1, 1), record ("Beta", 2, 2) });
    // Nothing has made the folder "sub" yet, so saving has to create it.
    const auto file = folder.getChildFile ("sub/two.qzlib");

    ASSERT_TRUE (list.saveLibraryTo (file));

    const auto written = contentOf (file);
    // 13 for the start marker, 2 x 316 = 632 for the records and 13 for the end marker. The end
    // marker therefore starts at 13 + 632 = 645.
    ASSERT_EQ (written.getSize(), 658u);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (written.getData()), 13), "PX______Libr>");
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (written.getData()) + 645, 13), "<PX______Libr");
    EXPECT_EQ (written, marked (twoPrograms()));
    // The image in memory and the saved file are the same bytes, so either can be checked in place
    // of the other.
    EXPECT_EQ (list.buildLibraryImage(), written);

    // Read back byte for byte, and written again the same.
    ZysFile again { nullptr };
    ASSERT_TRUE (again.loadLibraryImage (written).taken());
    EXPECT_EQ (programsOf (again), twoPrograms());
    EXPECT_EQ (again.getNumRows(), 0);              // the caller rebuilds the rows
    ASSERT_TRUE (again.saveLibraryTo (folder.getChildFile ("again.qzlib")));
    EXPECT_EQ (contentOf (folder.getChildFile ("again.qzlib")), written);
}

// Each case goes through loadLibraryImage, which works on bytes and replaces the library, and
// through importLibraryFileAt, which works on a file and fills the pending list. Both have to give
// the same refusal for the same bytes.
TEST_F (LibraryFile, BothReadersTakeWholeRecordsAfterTheStartMarkerOrRefuse)
{
    for (const auto& c : readCases())
    {
        SCOPED_TRACE (c.what);
        const auto file = write (c.fileName, fileBytesOf (c.bytes));

        // As the default library reads bytes: a refusal or no record leaves
        // the library as it was.
        ZysFile library { nullptr };
        // A library with a program of its own, so that "left as it was" can be told apart from
        // "emptied".
        fill (library, { record ("Mine", 5, 99) });
        const auto loaded = library.loadLibraryImage (c.bytes);

        EXPECT_EQ (loaded.refusal, c.refusal);
        EXPECT_EQ (programsOf (library), c.records.isEmpty() ? record ("Mine", 5, 99) : c.records);

        // As the import reads a file: the pending list holds the records,
        // or nothing, whatever an earlier import left there.
        library.parsePendingPrograms (record ("Earlier", 1, 5), 0);
        const auto imported = library.importLibraryFileAt (file.getFullPathName());

        EXPECT_EQ (imported.refusal, c.refusal);
        EXPECT_EQ (pendingOf (library), c.records);
        EXPECT_EQ (imported.fileName, c.fileName);

        if (c.refusal != FileRefusal::none)
        {
            EXPECT_EQ (imported.getMessage(), juce::String ("\"") + c.fileName + "\" was not loaded: it is not a library file.");
        }

        // The import leaves the library itself alone; its records get there only through
        // commitPendingPrograms.
        EXPECT_EQ (programsOf (library), c.records.isEmpty() ? record ("Mine", 5, 99) : c.records);
    }
}

TEST_F (LibraryFile, AnImportDropsEqualRecords)
{
    const auto file = write ("twice.qzlib", fileBytesOf (marked (join ({ record ("a", 1, 1), record ("b", 2, 2), record ("a", 1, 1) }))));

    ASSERT_TRUE (list.importLibraryFileAt (file.getFullPathName()).taken());
    EXPECT_EQ (pendingOf (list), join ({ record ("a", 1, 1), record ("b", 2, 2) }));
}

TEST_F (LibraryFile, ABankFileInTheImportIsReadAsABank)
{
    // 100 records, the second fifty equal to the first.
    juce::MemoryBlock bank, distinct;

    for (int i = 0; i < 100; ++i)
    {
        // The name, the category and the last argument all depend on i % 50, so record 50 equals
        // record 0 and record 99 equals record 49. The category runs from 0 to 7.
        const auto r = record (("P" + juce::String (i % 50)).toRawUTF8(), (i % 50) % 8, i % 50);
        bank.append (r.getData(), r.getSize());

        if (i < 50)
            distinct.append (r.getData(), r.getSize());
    }

    ASSERT_EQ (bank.getSize(), 31600u);
    const auto file = write ("bank.qzubn", fileBytesOf (bank));

    const auto result = list.importLibraryFileAt (file.getFullPathName());
    ASSERT_TRUE (result.taken()) << result.getMessage();
    // The bank goes through the same removal of equal records as a library does: 100 records come
    // in and the first 50 stay, in their order.
    EXPECT_EQ (pendingOf (list), distinct);

    // A bank file of another size is refused as a bank, and leaves nothing.
    const auto odd = write ("odd.qzubn", fileBytesOf (marked (twoPrograms())));
    const auto refused = list.importLibraryFileAt (odd.getFullPathName());
    EXPECT_EQ (refused.refusal, FileRefusal::tooShort);
    EXPECT_EQ (list.getNumPendingPrograms(), 0);
}

TEST_F (LibraryFile, MissingFoldersAndHugeFilesAreRefusedUnread)
{
    EXPECT_EQ (list.importLibraryFileAt (folder.getChildFile ("none.qzlib").getFullPathName()).refusal, FileRefusal::missing);
    EXPECT_EQ (list.importLibraryFileAt (folder.getFullPathName()).refusal, FileRefusal::folder);
    // An empty path counts as a missing file.
    EXPECT_EQ (list.importLibraryFileAt ({}).refusal, FileRefusal::missing);

    // A sparse file over the read limit, its start marked.
    const auto huge = write ("huge.qzlib", fileBytesOf (marked (twoPrograms())));
    // Growing the file fills it with zeros after the image already there. It ends one byte over
    // the limit, and since its start would pass as a library, the refusal has to come from the
    // size.
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), (std::uintmax_t) karvex::largestFileRead + 1);

    EXPECT_EQ (ZysFile::readLibraryFile (huge).refusal, FileRefusal::tooLarge);
    EXPECT_EQ (list.importLibraryFileAt (huge.getFullPathName()).refusal, FileRefusal::tooLarge);
    EXPECT_EQ (list.getNumPendingPrograms(), 0);
}

TEST_F (LibraryFile, AnEmptyLibrarySavesNoFileButClearsTheDefaultOne)
{
    const auto previous = marked (twoPrograms());
    const auto file = write ("keep.qzlib", fileBytesOf (previous));

    EXPECT_TRUE (list.buildLibraryImage().isEmpty());
    // Saving to a file the user chose fails for an empty library and keeps the file's old content.
    // The default library follows another rule, shown next.
    EXPECT_FALSE (list.saveLibraryTo (file));
    EXPECT_EQ (contentOf (file), previous);

    // The default library is written empty: programs cleared stay cleared.
    const auto defaultFile = karvex::getDefaultLibraryFile();
    ASSERT_TRUE (karvex::replaceFileContents (defaultFile, previous));
    // Reading first matters: the list then knows that the two programs came from the file, and
    // clearing them counts as a change to be written.
    ASSERT_TRUE (list.readDefaultLibrary().taken());
    list.clearAll();
    // writeDefaultLibrary returns the file it wrote, or an empty juce::File when it wrote none.
    EXPECT_EQ (list.writeDefaultLibrary(), defaultFile);
    EXPECT_EQ (contentOf (defaultFile), marked ({}));

    ZysFile next { nullptr };
    // Two markers with nothing between them are a valid library of no programs, so the next window
    // starts empty without a refusal.
    EXPECT_TRUE (next.readDefaultLibrary().taken());
    EXPECT_EQ (next.getNumPrograms(), 0);

    // No default file and nothing in the library: no file is made.
    ASSERT_TRUE (defaultFile.deleteFile());
    ZysFile none { nullptr };
    none.readDefaultLibrary();
    EXPECT_EQ (none.writeDefaultLibrary(), juce::File());
    EXPECT_FALSE (defaultFile.exists());

    // Two windows: one never held a program while the other filled the
    // file; closing the first leaves the other's programs there, whether it
    // found no file or an empty one.
    for (const bool emptyFileFirst : { false, true })
    {
        SCOPED_TRACE (emptyFileFirst ? "an empty file first" : "no file first");
        // Removes the file that the previous round filled, so both rounds start from a known
        // state.
        defaultFile.deleteFile();
        if (emptyFileFirst)
        {
            ASSERT_TRUE (karvex::replaceFileContents (defaultFile, marked ({})));
        }

        // Both windows read before either writes, so the idle one knows nothing of what the busy
        // one is about to store.
        ZysFile idle { nullptr };
        idle.readDefaultLibrary();
        ZysFile busy { nullptr };
        busy.readDefaultLibrary();
        busy.addProgram ("Alpha", record ("Alpha", 1, 1));
        ASSERT_EQ (busy.writeDefaultLibrary(), defaultFile);
        const auto filled = contentOf (defaultFile);

        // The idle window's library is empty, but it was empty from the start. Having changed
        // nothing, it writes nothing, where writing its empty library would wipe out "Alpha".
        EXPECT_EQ (idle.writeDefaultLibrary(), juce::File());
        EXPECT_EQ (contentOf (defaultFile), filled);
    }
}

TEST_F (LibraryFile, AFailedWriteLeavesWhatWasThere)
{
    fill (list, { record ("a", 1, 1) });

    // A file where the folder would have to be.
    const auto blocker = write ("blocker", { 1, 2, 3 });
    // The path asks for a folder named like an existing file. Saving fails, and the file in the
    // way keeps its three bytes.
    EXPECT_FALSE (list.saveLibraryTo (blocker.getChildFile ("lib.qzlib")));
    EXPECT_EQ (contentOf (blocker), juce::MemoryBlock ("\x01\x02\x03", 3));

    // A folder where the file would be.
    const auto taken = folder.getChildFile ("folder.qzlib");
    ASSERT_TRUE (taken.createDirectory());
    // The folder is not removed or replaced to make room for the file.
    EXPECT_FALSE (list.saveLibraryTo (taken));
    EXPECT_TRUE (taken.isDirectory());
}

TEST_F (LibraryFile, TheDefaultLibraryIsReadAndWrittenBack)
{
    const auto defaultFile = karvex::getDefaultLibraryFile();
    EXPECT_EQ (defaultFile.getFileName(), "default_Lib.qzlib");
    EXPECT_EQ (defaultFile.getParentDirectory(), karvex::getSettingsFolder());

    {
        // None yet: the library stays empty and the page's programs are
        // written at its close.
        ZysFile page { nullptr };
        Recorder recorder;
        page.addListener (&recorder);
        // A missing default library is reported as a refusal but is the normal first start: the
        // library can still be written to that place later.
        EXPECT_EQ (page.readDefaultLibrary().refusal, FileRefusal::missing);
        EXPECT_TRUE (recorder.reports.empty());
        page.addProgram ("Alpha", record ("Alpha", 1, 1));
        page.addProgram ("Beta", record ("Beta", 2, 2));
        ASSERT_TRUE (page.writeDefaultLibrary().existsAsFile());
    }

    ZysFile page { nullptr };
    Recorder recorder;
    page.addListener (&recorder);
    // Selecting in a list with no rows adds no report, so the single recount checked below comes
    // from the reading.
    page.selectRow (0);
    ASSERT_TRUE (page.readDefaultLibrary().taken());

    EXPECT_EQ (programsOf (page), twoPrograms());
    EXPECT_EQ (page.getNumRows(), 2);                           // rebuilt with all programs
    EXPECT_EQ (recorder.take(), (std::vector<std::pair<int, int>> { { 202, 100 } }));

    page.addProgram ("Gamma", record ("Gamma", 3, 3));
    // The returned file is the default one itself, because it was readable when this page opened
    // and still is.
    ASSERT_EQ (page.writeDefaultLibrary(), defaultFile);
    EXPECT_EQ (contentOf (defaultFile), marked (join ({ record ("Alpha", 1, 1), record ("Beta", 2, 2), record ("Gamma", 3, 3) })));
}

// Once the default library has been refused, the list is marked as refused and picks a name in the
// same folder, keptLibraryFile. From then on writeDefaultLibrary goes to that file, so content
// that could not be understood is kept for its owner.
TEST_F (LibraryFile, ADefaultLibraryNotTakenIsNeverWrittenOverAndTheLibraryGoesBesideIt)
{
    const auto defaultFile = karvex::getDefaultLibraryFile();

    for (const auto& c : readCases())
    {
        if (c.refusal == FileRefusal::none)
            continue;

        SCOPED_TRACE (c.what);
        // The empty case may fail here, as the condition allows; the block below then makes the
        // empty file another way.
        ASSERT_TRUE (karvex::replaceFileContents (defaultFile, c.bytes) || c.bytes.isEmpty());

        if (c.bytes.isEmpty())
        {
            ASSERT_TRUE (defaultFile.replaceWithText ({}) && defaultFile.existsAsFile());
        }

        {
            ZysFile page { nullptr };
            const auto result = page.readDefaultLibrary();
            EXPECT_EQ (result.refusal, c.refusal);
            EXPECT_EQ (result.getMessage(), "\"default_Lib.qzlib\" was not loaded: it is not a library file.");
            EXPECT_EQ (page.defaultLibrary, ZysFile::DefaultLibrary::refused);

            const auto kept = page.keptLibraryFile;
            EXPECT_EQ (kept.getParentDirectory(), defaultFile.getParentDirectory());
            // At this point only the name has been chosen. The file is made when there is
            // something to write.
            EXPECT_FALSE (kept.exists());

            page.addProgram ("New", record ("New", 1, 1));
            EXPECT_EQ (page.writeDefaultLibrary(), kept);        // as the page does at its close
            EXPECT_EQ (contentOf (kept), marked (record ("New", 1, 1)));
            // Removed so that the check after clearAll shows that no new file was made, and so
            // that the next case finds the folder as this one did.
            kept.deleteFile();

            // An empty library there is nothing to keep.
            page.clearAll();
            EXPECT_EQ (page.writeDefaultLibrary(), juce::File());
            EXPECT_FALSE (kept.exists());
        }

        // Compared after the page is gone, so a write at its destruction would be noticed too.
        EXPECT_EQ (contentOf (defaultFile), c.bytes);
    }

    // Nor one over the read limit, which is not read at all.
    ASSERT_TRUE (karvex::replaceFileContents (defaultFile, marked (twoPrograms())));
    std::filesystem::resize_file (defaultFile.getFullPathName().toStdString(), (std::uintmax_t) karvex::largestFileRead + 1);
    {
        ZysFile page { nullptr };
        // The size is checked before the content, so even a file that starts as a proper library
        // is refused and no program is taken from it.
        EXPECT_EQ (page.readDefaultLibrary().refusal, FileRefusal::tooLarge);
        EXPECT_EQ (page.getNumPrograms(), 0);
        page.addProgram ("New", record ("New", 1, 1));

        // The name chosen at the reading was taken meanwhile: another one.
        ASSERT_TRUE (page.keptLibraryFile.replaceWithText ("someone else's"));
        // The name was free when the page opened but is taken now. The writing has to look again,
        // or it would replace a file that somebody else made in between.
        const auto written = page.writeDefaultLibrary();
        EXPECT_EQ (written.getParentDirectory(), defaultFile.getParentDirectory());
        EXPECT_NE (written, page.keptLibraryFile);
        EXPECT_EQ (contentOf (written), marked (record ("New", 1, 1)));
        EXPECT_EQ (page.keptLibraryFile.loadFileAsString(), "someone else's");
    }
    // Only the size is compared, which avoids loading a file larger than the program itself would
    // read.
    EXPECT_EQ (defaultFile.getSize(), karvex::largestFileRead + 1);

    // A list that never read the default library does not write it either.
    ZysFile unread { nullptr };
    unread.addProgram ("New", record ("New", 1, 1));
    // Without a reading there is nothing to compare the library with, so the list cannot tell its
    // own changes from what the file holds, and it leaves the default library alone.
    EXPECT_EQ (unread.writeDefaultLibrary(), juce::File());
}

namespace
{
// What one window does to its library between reading and writing the
// default library.
using LibraryEdit = std::function<void (ZysFile&)>;

// The name is taken from the record's first twelve bytes without the padding. addProgram pads it
// again, so the stored record equals r. The record is captured by copy because the edit runs long
// after this function has returned.
LibraryEdit addingProgram (const juce::MemoryBlock& r)
{
    return [r] (ZysFile& l) { l.addProgram (juce::String::fromUTF8 ((const char*) r.getData(), 12).trimEnd(), r); };
}

// Deleting works on the selected row, so the program number is turned into a row first. That needs
// rows that have been rebuilt, as readDefaultLibrary does when it takes programs.
LibraryEdit deletingProgram (int program)
{
    return [program] (ZysFile& l) { l.selectRow (l.getRowOfProgram (program)); l.deleteSelectedProgram(); };
}

LibraryEdit renamingProgram (int program, const char* name)
{
    return [program, name] (ZysFile& l) { l.renameProgram (program, name); };
}

// The same two steps as an import by the user: fill the pending list, then let it replace the
// library.
LibraryEdit replacingLibrary (const juce::MemoryBlock& records)
{
    return [records] (ZysFile& l) { l.parsePendingPrograms (records, 0); l.commitPendingPrograms (false); };
}

const LibraryEdit clearingAll = [] (ZysFile& l) { l.clearAll(); };
const LibraryEdit leavingAlone = [] (ZysFile&) {};

juce::MemoryBlock renamed (const juce::MemoryBlock& r, const char* name)   { return ZysFile::makeNamedRecord (name, r); }

// The names of a library image's records, so that a failure reads.
std::vector<std::string> namesInImage (const juce::MemoryBlock& image)
{
    // The records start after the 13 bytes of the start marker. The end marker is shorter than a
    // record, so the loop stops before taking it for one.
    std::vector<std::string> names;

    for (size_t at = 13; at + 316 <= image.getSize(); at += 316)
        names.push_back (juce::String::fromUTF8 (static_cast<const char*> (image.getData()) + at, 12).trimEnd().toStdString());

    return names;
}

// One pair of edits and the records expected in the default file after both windows have closed,
// for either order of closing. The orders need separate results, since the window that closes last
// adds its programs behind those of the other.
struct TwoWindowsCase
{
    const char* what;
    // No value means that the file does not exist, which is not the same start as a file with no
    // records.
    std::optional<juce::MemoryBlock> fileBefore;     // none: no default file yet
    LibraryEdit first, second;
    juce::MemoryBlock firstClosedFirst, secondClosedFirst;
};
} // namespace

// Two windows (of one plug-in or of both) have the library page open at once;
// each changes its library and writes the default file when it closes.
TEST_F (LibraryFile, TwoWindowsClosedInEitherOrderKeepEachOthersChanges)
{
    const auto a = record ("Alpha", 1, 1), b = record ("Beta", 2, 2), g = record ("Gamma", 3, 3);
    const auto d = record ("Delta", 4, 4), e = record ("Echo", 5, 5);
    // Shares no record with the others, so replacing the library with these counts as deleting all
    // the old programs and adding three new ones.
    const auto factory = join ({ record ("F1", 0, 11), record ("F2", 1, 12), record ("F3", 2, 13) });
    const auto abc = join ({ a, b, g });
    // Only the name differs from Beta. Since the name is part of the record, the file sees another
    // record in its place.
    const auto bravo = renamed (b, "Bravo");

    // A closing window applies its own changes to the file as it then is. In "deleted here,
    // renamed there", closing the deleting window first leaves Alpha and Gamma; Beta's place is
    // gone, so Bravo goes to the end. In the other order Bravo takes Beta's place, and the
    // deletion then finds no Beta to remove.
    const std::vector<TwoWindowsCase> cases
    {
        { "factory programs here, one added there, no file before", std::nullopt,
          replacingLibrary (factory), addingProgram (d),
          join ({ factory, d }), join ({ d, factory }) },
        { "added here, added there",            abc, addingProgram (d), addingProgram (e),
          join ({ abc, d, e }), join ({ abc, e, d }) },
        { "added here, nothing there",          abc, addingProgram (d), leavingAlone,
          join ({ abc, d }), join ({ abc, d }) },
        { "the same program added in both",     abc, addingProgram (d), addingProgram (d),
          join ({ abc, d }), join ({ abc, d }) },
        { "deleted here, added there",          abc, deletingProgram (1), addingProgram (d),
          join ({ a, g, d }), join ({ a, g, d }) },
        { "deleted here, deleted there",        abc, deletingProgram (0), deletingProgram (2),
          join ({ b }), join ({ b }) },
        { "renamed here, added there",          abc, renamingProgram (1, "Bravo"), addingProgram (d),
          join ({ a, bravo, g, d }), join ({ a, bravo, g, d }) },
        { "renamed here, another deleted there", abc, renamingProgram (1, "Bravo"), deletingProgram (0),
          join ({ bravo, g }), join ({ bravo, g }) },
        { "deleted here, renamed there",        abc, deletingProgram (1), renamingProgram (1, "Bravo"),
          join ({ a, g, bravo }), join ({ a, bravo, g }) },
        { "cleared here, added there",          abc, clearingAll, addingProgram (d),
          join ({ d }), join ({ d }) },
        { "cleared here, nothing there",        abc, clearingAll, leavingAlone,
          juce::MemoryBlock(), juce::MemoryBlock() },
        { "replaced here, added there",         abc, replacingLibrary (factory), addingProgram (d),
          join ({ factory, d }), join ({ d, factory }) },
    };

    const auto defaultFile = karvex::getDefaultLibraryFile();

    for (const auto& c : cases)
        for (const bool firstClosesFirst : { true, false })
        {
            SCOPED_TRACE (juce::String (c.what) + (firstClosesFirst ? ", this window closed first" : ", that window closed first"));
            // The previous round left its result here, which would otherwise become the starting
            // point of this one.
            defaultFile.deleteFile();

            if (c.fileBefore)
            {
                ASSERT_TRUE (karvex::replaceFileContents (defaultFile, marked (*c.fileBefore)));
            }

            auto first = std::make_unique<ZysFile> (nullptr);
            auto second = std::make_unique<ZysFile> (nullptr);
            // Both windows read the same file before either changes or writes anything. Reading
            // the second one later would let it see the first one's changes and hide a conflict.
            first->readDefaultLibrary();
            second->readDefaultLibrary();
            c.first (*first);
            c.second (*second);

            // The closing is the explicit write, done one after the other, so the second write
            // meets the file that the first has just left.
            for (auto* closing : firstClosesFirst ? std::vector<ZysFile*> { first.get(), second.get() }
                                                  : std::vector<ZysFile*> { second.get(), first.get() })
                closing->writeDefaultLibrary();

            const auto expected = marked (firstClosesFirst ? c.firstClosedFirst : c.secondClosedFirst);
            // The names are compared first because a mismatch there can be read; the bytes
            // compared next cover the rest of each record and the markers.
            EXPECT_EQ (namesInImage (contentOf (defaultFile)), namesInImage (expected));
            EXPECT_EQ (contentOf (defaultFile), expected);

            ZysFile next { nullptr };
            EXPECT_TRUE (next.readDefaultLibrary().taken());
        }
}

// The file as this window found it when it closes, after another one wrote
// it or made it unreadable.
TEST_F (LibraryFile, AWindowWritesOnlyWhatItChangedOverTheFileAsItIsNow)
{
    const auto defaultFile = karvex::getDefaultLibraryFile();
    const auto a = record ("Alpha", 1, 1), b = record ("Beta", 2, 2), d = record ("Delta", 4, 4);
    ASSERT_TRUE (karvex::replaceFileContents (defaultFile, marked (join ({ a, b }))));

    {
        // Changed nothing: not even the file's time changes.
        ZysFile idle { nullptr };
        idle.readDefaultLibrary();
        ASSERT_TRUE (karvex::replaceFileContents (defaultFile, marked (join ({ a, b, d }))));
        // This window still holds Alpha and Beta only. Writing its library as it stands would drop
        // the Delta that was added after it read the file.
        EXPECT_EQ (idle.writeDefaultLibrary(), juce::File());
        EXPECT_EQ (contentOf (defaultFile), marked (join ({ a, b, d })));
    }

    {
        // Deleted by hand meanwhile: this window's library is all there is.
        ZysFile page { nullptr };
        page.readDefaultLibrary();
        // The file holds Alpha, Beta and Delta here, so row 0 is Alpha and the library is left
        // with Beta and Delta.
        page.selectRow (0);
        page.deleteSelectedProgram();
        ASSERT_TRUE (defaultFile.deleteFile());
        EXPECT_EQ (page.writeDefaultLibrary(), defaultFile);
        // With no file to apply the deletion to, the whole library is written, not just the
        // programs this window added.
        EXPECT_EQ (contentOf (defaultFile), marked (join ({ b, d })));
    }

    {
        // No longer a library: left as it is, the library goes beside it.
        ZysFile page { nullptr };
        page.readDefaultLibrary();
        page.addProgram ("Alpha", a);
        const std::vector<juce::uint8> foreign (700, 0x55);
        // 700 bytes would be long enough for two records, but they do not begin with the start
        // marker. The file was fine when the page read it, so it has to be checked again at the
        // time of writing.
        ASSERT_TRUE (defaultFile.replaceWithData (foreign.data(), foreign.size()));
        const auto written = page.writeDefaultLibrary();
        EXPECT_EQ (written.getParentDirectory(), defaultFile.getParentDirectory());
        EXPECT_NE (written, defaultFile);
        // Beta and Delta came from the file when the page opened and Alpha was added since; the
        // file beside it receives all three, because the default file can no longer supply the
        // first two.
        EXPECT_EQ (contentOf (written), marked (join ({ b, d, a })));
        EXPECT_EQ (contentOf (defaultFile), juce::MemoryBlock (foreign.data(), foreign.size()));
    }

    {
        // A file of no program leaves what the list held before it was read,
        // and that is the list's own.
        ASSERT_TRUE (karvex::replaceFileContents (defaultFile, marked ({})));
        ZysFile page { nullptr };
        fill (page, { a });
        page.readDefaultLibrary();
        ASSERT_TRUE (karvex::replaceFileContents (defaultFile, marked (d)));
        EXPECT_EQ (page.writeDefaultLibrary(), defaultFile);
        // Delta comes from the file as it is now. Alpha was in the list but not in the file that
        // was read, so it counts as this window's addition and goes behind.
        EXPECT_EQ (contentOf (defaultFile), marked (join ({ d, a })));
    }
}

TEST_F (LibraryFile, ProgramBankImportThroughTheBankDialog)
{
    auto script = std::make_shared<karvex::test::FileDialogScript>();
    // The script stands in for the real file dialogs and is shared with the factory, so each
    // dialog opened later takes its answers from the same object.
    karvex::FileMan::setDefaultDialogs ([script] { return script->makeDialogs(); });

    juce::MemoryBlock bank;

    for (int i = 0; i < 100; ++i)
        bank.append (record ("P", 1, i % 60).getData(), 316);

    const auto file = write ("bank.qzubn", fileBytesOf (bank));
    std::vector<karvex::FileLoadResult> results;
    const auto keep = [&results] (karvex::FileLoadResult r) { results.push_back (std::move (r)); };

    // The answer is queued before the dialog opens, so the callback has already run when
    // importProgramBankFile returns and the result can be checked at once.
    script->willChoose (file.getFullPathName());
    list.importProgramBankFile (keep);
    ASSERT_EQ (results.size(), 1u);
    EXPECT_TRUE (results[0].taken());
    EXPECT_EQ (script->requests.back().title, "Load Vespiral Program Bank");
    EXPECT_EQ (list.getNumPendingPrograms(), 60);

    // A cancel or a file of another size leaves the pending list empty.
    script->willCancel();
    list.importProgramBankFile (keep);
    EXPECT_TRUE (results.back().cancelled);
    // The 60 programs of the import before are gone: the pending list is emptied even when nothing
    // is chosen.
    EXPECT_EQ (list.getNumPendingPrograms(), 0);

    // Puts a program back, since the cancel has already emptied the list and a refusal that
    // cleared nothing would go unnoticed. The file chosen next is one byte short of the 31600 of a
    // bank.
    list.parsePendingPrograms (record ("x", 1, 1), 0);
    script->willChoose (write ("short.qzubn", fileBytesOf (juce::MemoryBlock (31599, true))).getFullPathName());
    list.importProgramBankFile (keep);
    EXPECT_EQ (results.back().refusal, FileRefusal::tooShort);
    EXPECT_EQ (list.getNumPendingPrograms(), 0);

    // The list goes while its dialog is open: the late answer does nothing.
    {
        ZysFile gone { nullptr };
        // No answer is queued this time, so the dialog stays open when the block ends and the list
        // is destroyed.
        gone.importProgramBankFile (keep);
    }
    EXPECT_TRUE (script->choose (file.getFullPathName()));
    // The three results are those of the import, the cancel and the refusal. The late answer
    // reaches the dialog, but the callback is not called for a list that no longer exists.
    EXPECT_EQ (results.size(), 3u);

    // The dialogs are a setting shared by the whole process, so the scripted ones are removed
    // before other tests run.
    karvex::FileMan::setDefaultDialogs ({});
}
