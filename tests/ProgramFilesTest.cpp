// Program, bank and data files: one table of fixtures, each read three ways
// (the byte functions, the file readers, the loaders behind a scripted
// dialog), damaged input, and round trips through the savers.
#include "librarian/FileMan.h"
#include "midi/SysExMessages.h"
#include "model/Bank_Program.h"
#include "model/FactoryImages.h"
#include "model/MidiCntrState.h"
#include "model/SettingsBlock.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace karvex;
using karvex::test::scriptDialogsOf;

namespace
{
using Bytes = std::vector<juce::uint8>;

// A record with no F0 or F7 in it, different for every seed.
Bytes record (int seed)
{
    // Seed 0 starts 0, 7, 14; index 34 gives 238 and index 35 wraps, 245 % 240 = 5. The highest
    // value is 0xEF, so a start or end marker in a raw fixture is there only because a case wrote
    // it.
    Bytes r (316);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = (juce::uint8) ((i * 7 + (size_t) seed * 13) % 0xF0);
    return r;
}

// Record n comes from seed firstSeed + n, the same numbering that dumps uses from 0, so records
// (300) is what a loader should get out of dumps (300).
Bytes records (int count, int firstSeed = 0)
{
    Bytes all;
    for (int n = 0; n < count; ++n)
    {
        const auto r = record (firstSeed + n);
        all.insert (all.end(), r.begin(), r.end());
    }
    return all;
}

// Turns a memory block into a vector so that it can be compared with a fixture by ==. It serves
// for decoded records as well as for dumps.
Bytes dumpBytesOf (const juce::MemoryBlock& b)
{
    const auto* p = static_cast<const juce::uint8*> (b.getData());
    return Bytes (p, p + b.getSize());
}

Bytes currentDump (const Bytes& r)           { return dumpBytesOf (SysEx::makeCurrentProgramDump (5, r.data(), r.size())); }
// A numbered dump takes 376 bytes against 374 for a current-program dump, and this is the form
// that bank and data files are made of.
Bytes numberedDump (const Bytes& r, int n)   { return dumpBytesOf (SysEx::makeProgramDump (3, n, r.data(), r.size())); }

// With a count of 100, record 0 carries number 99 and record 99 carries number 0. A loader that
// sorted by number would return the records reversed and fail against records (100).
Bytes dumps (int count)
{
    Bytes all;
    for (int n = 0; n < count; ++n)
    {
        // Numbers backwards: the file's order counts, not the numbers.
        const auto d = numberedDump (record (n), count - 1 - n);
        all.insert (all.end(), d.begin(), d.end());
    }
    return all;
}

Bytes join (std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const auto& p : parts)
        all.insert (all.end(), p.begin(), p.end());
    return all;
}

// Leaves out the terminating zero, since the header texts in the table have to come to exactly 13
// bytes.
Bytes text (const char* t)               { return Bytes (t, t + std::strlen (t)); }
Bytes filled (size_t size, juce::uint8 v) { return Bytes (size, v); }

// The same size and seed give the same bytes, so a case can call this once for the file and again
// for the expected records.
Bytes randomBytes (size_t size, int seed)
{
    juce::Random random (seed);
    Bytes b (size);
    for (auto& x : b)
        x = (juce::uint8) random.nextInt (256);
    return b;
}

// The caller has to keep from + count within the size of b.
Bytes slice (const Bytes& b, size_t from, size_t count)
{
    return Bytes (b.begin() + (std::ptrdiff_t) from, b.begin() + (std::ptrdiff_t) (from + count));
}

Bytes factoryImage()
{
    // The image holds 94,852 bytes: 13 of header, 94,800 of records and 39 more that the data
    // loader leaves out.
    const auto image = getFactoryImage (0);
    return Bytes (image.data, image.data + image.size);
}

// A short message, a 316-byte span from the first F0 to the first F7.
Bytes span316()
{
    auto b = record (9);
    // Overwriting the two ends is enough, since record leaves neither marker in between.
    b.front() = SysEx::start;
    b.back() = SysEx::end;
    return b;
}

// Cuts b when size is smaller and pads it when larger. The fill matters for program files: padding
// with F0 adds start markers with no end marker after them.
Bytes withLength (Bytes b, size_t size, juce::uint8 fill = 0x11)
{
    b.resize (size, fill);
    return b;
}

enum class Kind { program, bank, data };

// The bytes are made by functions, so a fixture is built only when its case runs. The refusal is
// none exactly in the cases that have an expected function.
struct Case
{
    const char* shows;
    Kind kind;
    std::function<Bytes()> file;
    std::function<Bytes()> expected;       // empty function: refused
    FileRefusal refusal;
};

// An empty std::function tests as false, and expectResult relies on that to tell a refused case
// from a taken one.
const auto none = std::function<Bytes()>();

const std::vector<Case>& cases()
{
    // A record is 316 bytes and a numbered dump 376, so a bank is 31,600 or 37,600 bytes and a
    // data file 94,800 or 112,800. A data file of 94,801 to 94,812 bytes counts as too short,
    // because 13 header bytes and the records need 94,813. From there up to 112,799 it is the
    // header form, and only the 94,800 bytes after the header are taken. Raw records carry no
    // markers, so random bytes of the right size load too.
    static const std::vector<Case> table = {
        // Single program.
        { "315 bytes with a short SysEx", Kind::program,
          [] { return withLength (join ({ { 0xF0, 1, 2, 0xF7 } }), 315); }, none, FileRefusal::tooShort },
        { "316 raw bytes without F0", Kind::program, [] { return record (1); }, none, FileRefusal::noDumpSpan },
        { "316 raw bytes with F0 but no F7 after it", Kind::program,
          [] { auto b = record (1); b[100] = 0xF0; return b; }, none, FileRefusal::noDumpSpan },
        { "a 316-byte first span is taken as it stands", Kind::program, span316, span316, FileRefusal::none },
        { "a current-program dump", Kind::program, [] { return currentDump (record (2)); }, [] { return record (2); }, FileRefusal::none },
        { "a program dump, its number ignored", Kind::program,
          [] { return numberedDump (record (3), 299); }, [] { return record (3); }, FileRefusal::none },
        { "text before a dump and messages after it: the first message", Kind::program,
          [] { return join ({ text ("Vespiral program\r\n"), numberedDump (record (4), 7), currentDump (record (5)), numberedDump (record (6), 1) }); },
          [] { return record (4); }, FileRefusal::none },
        { "a first message of another length", Kind::program,
          [] { auto change = SysEx::makeParameterChange (1, 0, 1, 2);
               // The first message decides. The parameter change has the wrong length, so the file
               // is refused although a good dump follows it.
               return join ({ text ("x"), Bytes (change.begin(), change.end()), currentDump (record (5)) }); },
          none, FileRefusal::noDumpSpan },

        // Program bank.
        { "31,600 bytes as they are", Kind::bank, [] { return records (100); }, [] { return records (100); }, FileRefusal::none },
        { "31,600 random bytes load as records", Kind::bank, [] { return randomBytes (31600, 1); }, [] { return randomBytes (31600, 1); }, FileRefusal::none },
        { "31,599 bytes", Kind::bank, [] { return withLength (records (100), 31599); }, none, FileRefusal::tooShort },
        { "31,601 bytes", Kind::bank, [] { return withLength (records (100), 31601); }, none, FileRefusal::wrongSize },
        { "37,600 bytes of dumps", Kind::bank, [] { return dumps (100); }, [] { return records (100); }, FileRefusal::none },
        { "37,600 random bytes", Kind::bank, [] { return randomBytes (37600, 2); }, none, FileRefusal::notDumps },
        { "37,600 bytes of dumps with one piece broken", Kind::bank,
          [] { auto b = dumps (100); b[99 * 376 + 375] = 0; return b; }, none, FileRefusal::notDumps },
        { "37,600 bytes of current-program dumps and padding", Kind::bank,
          [] { Bytes b; for (int n = 0; n < 100; ++n) { auto d = withLength (currentDump (record (n)), 376, 0xF7); b.insert (b.end(), d.begin(), d.end()); } return b; },
          none, FileRefusal::notDumps },

        // All data.
        { "94,799 bytes", Kind::data, [] { return withLength (records (300), 94799); }, none, FileRefusal::tooShort },
        { "94,800 bytes as they are", Kind::data, [] { return records (300); }, [] { return records (300); }, FileRefusal::none },
        { "94,800 random bytes load as records", Kind::data, [] { return randomBytes (94800, 3); }, [] { return randomBytes (94800, 3); }, FileRefusal::none },
        { "94,801 bytes: a header form cut short", Kind::data, [] { return join ({ text ("VespiralData>"), withLength (records (300), 94788) }); },
          none, FileRefusal::tooShort },
        { "94,812 bytes: a header form cut short", Kind::data, [] { return join ({ text ("VespiralData>"), withLength (records (300), 94799) }); },
          none, FileRefusal::tooShort },
        { "94,813 bytes: the header form", Kind::data, [] { return join ({ text ("ANY 13 BYTES!"), records (300) }); },
          [] { return records (300); }, FileRefusal::none },
        { "112,799 bytes: the header form, the rest ignored", Kind::data,
          [] { return withLength (join ({ text ("ANY 13 BYTES!"), records (300) }), 112799, 0xF0); },
          [] { return records (300); }, FileRefusal::none },
        { "94,852 bytes: a factory image gives its 300 programs", Kind::data, factoryImage,
          [] { return slice (factoryImage(), 13, 94800); }, FileRefusal::none },
        { "112,800 bytes of dumps: the 300 in file order", Kind::data, [] { return dumps (300); }, [] { return records (300); }, FileRefusal::none },
        { "112,800 random bytes", Kind::data, [] { return randomBytes (112800, 4); }, none, FileRefusal::notDumps },
        { "112,801 bytes", Kind::data, [] { return withLength (dumps (300), 112801); }, none, FileRefusal::wrongSize },

        // Damaged input of every kind.
        { "empty program file", Kind::program, [] { return Bytes(); }, none, FileRefusal::tooShort },
        { "empty bank file", Kind::bank, [] { return Bytes(); }, none, FileRefusal::tooShort },
        { "empty data file", Kind::data, [] { return Bytes(); }, none, FileRefusal::tooShort },
        { "one byte program file", Kind::program, [] { return Bytes { 0xF0 }; }, none, FileRefusal::tooShort },
        { "one byte bank file", Kind::bank, [] { return Bytes { 0xF0 }; }, none, FileRefusal::tooShort },
        { "one byte data file", Kind::data, [] { return Bytes { 0xF7 }; }, none, FileRefusal::tooShort },
        { "program file ending in F0", Kind::program, [] { return withLength (record (1), 400, 0xF0); }, none, FileRefusal::noDumpSpan },
    };
    return table;
}

// This is the size after loading, whatever form the file had: a 376-byte dump still gives 316
// bytes, and 112,800 bytes of dumps give 94,800.
size_t sizeOf (Kind k)
{
    return k == Kind::program ? 316u : k == Kind::bank ? 31600u : 94800u;
}

// A vector can own more memory than its size shows: records (100) cut to 31,599 bytes still has
// the cut byte behind it, and a read one too far would land there unnoticed.
FileLoadResult parse (Kind k, const Bytes& b)
{
    // An exact copy: a read one byte past the end lands outside the heap block.
    juce::HeapBlock<juce::uint8> copy (b.size());
    std::copy (b.begin(), b.end(), copy.get());

    switch (k)
    {
        case Kind::program: return FileMan::parseSingleProgram (copy.get(), b.size());
        case Kind::bank:    return FileMan::parseProgramBank (copy.get(), b.size());
        case Kind::data:    return FileMan::parseAllData (copy.get(), b.size());
    }
    return {};
}

FileLoadResult readFile (Kind k, const juce::File& f)
{
    switch (k)
    {
        case Kind::program: return FileMan::readSingleProgramFile (f);
        case Kind::bank:    return FileMan::readProgramBankFile (f);
        case Kind::data:    return FileMan::readAllDataFile (f);
    }
    return {};
}

// With a scripted dialog the loader has called then by the time it returns. The tests depend on
// this, as they look at the result straight after the call.
void load (Kind k, FileMan& fileMan, std::function<void (FileLoadResult)> then)
{
    switch (k)
    {
        case Kind::program: fileMan.loadSingleProgramFile (std::move (then)); break;
        case Kind::bank:    fileMan.loadProgramBankFile (std::move (then)); break;
        case Kind::data:    fileMan.loadAllDataFile (std::move (then)); break;
    }
}

// A failed ASSERT leaves only this helper, so the caller still goes on to its next way of reading
// the same fixture.
void expectResult (const FileLoadResult& r, const Case& c)
{
    EXPECT_EQ (r.refusal, c.refusal);
    EXPECT_FALSE (r.cancelled);

    // The two outcomes share nothing: a taken file has bytes of full size and an empty message,
    // while a refused one has no bytes and a reason that can be put into words.
    if (c.expected)
    {
        ASSERT_EQ (r.bytes.getSize(), sizeOf (c.kind));
        EXPECT_TRUE (dumpBytesOf (r.bytes) == c.expected());
        EXPECT_TRUE (r.getMessage().isEmpty());
    }
    else
    {
        EXPECT_TRUE (r.bytes.isEmpty());
        EXPECT_TRUE (describeRefusal (r.refusal).isNotEmpty());
    }
}

using ProgramFiles = karvex::test::TempFolderTest;
} // namespace

// One fixture has to give the same result as bytes, as a file and through the dialog, so a failure
// in just one of them points to the layer named in the inner trace.
TEST_F (ProgramFiles, EachFixtureIsTakenOrRefusedWithItsReason)
{
    for (const auto& c : cases())
    {
        SCOPED_TRACE (c.shows);
        const auto bytes = c.file();

        {
            // The surrounding braces end this label with its block; without them it would also be
            // printed for failures in the later parts.
            SCOPED_TRACE ("bytes");
            expectResult (parse (c.kind, bytes), c);
        }

        const auto file = write ("fixture.syx", bytes);

        {
            SCOPED_TRACE ("file");
            const auto r = readFile (c.kind, file);
            expectResult (r, c);
            EXPECT_EQ (r.fileName, "fixture.syx");
        }

        {
            SCOPED_TRACE ("dialog");
            FileMan fileMan;
            auto script = scriptDialogsOf (fileMan);
            // The answer has to be queued before load, because the dialog is asked for during that
            // call.
            script->willChoose (file.getFullPathName());

            // The checks inside the callback prove nothing if it does not run, so its calls are
            // counted. A second call would fail the test as well.
            int calls = 0;
            load (c.kind, fileMan, [&] (FileLoadResult r)
            {
                ++calls;
                expectResult (r, c);

                // The loader knows which file was chosen, so its message has to quote the name in
                // addition to giving the reason.
                if (! c.expected)
                {
                    EXPECT_TRUE (r.getMessage().contains ("\"fixture.syx\"")) << r.getMessage();
                }
            });
            EXPECT_EQ (calls, 1);
            EXPECT_EQ (script->requests.size(), 1u);
        }
    }
}

TEST_F (ProgramFiles, LoadersReadOnlySizesTheyTake)
{
    // A header-form data file: the bytes after the records are never read,
    // so what they hold cannot matter; a bank file of the wrong size is not
    // read at all; the single and bank loaders keep what they read.
    const auto headerForm = write ("image.qzdat", factoryImage());
    // Five million bytes match neither bank size, 31,600 or 37,600.
    const auto wrongBank = write ("big.qzubn", filled (5'000'000, 0x20));
    const auto bank = write ("bank.qzubn", records (100));

    FileMan fileMan;
    auto script = scriptDialogsOf (fileMan);

    script->willChoose (bank.getFullPathName());
    // An empty callback is passed here, and the outcome is read from fileBytes instead.
    fileMan.loadProgramBankFile ({});
    EXPECT_EQ (fileMan.fileBytes.getSize(), 31600u);

    script->willChoose (headerForm.getFullPathName());
    FileLoadResult data;
    fileMan.loadAllDataFile ([&] (FileLoadResult r) { data = std::move (r); });
    EXPECT_TRUE (data.taken());
    // The 31,600 bytes of the bank loaded before must be gone too, so it is not enough for the
    // data loader to leave the buffer alone.
    EXPECT_TRUE (fileMan.fileBytes.isEmpty());

    script->willChoose (wrongBank.getFullPathName());
    FileLoadResult refused;
    fileMan.loadProgramBankFile ([&] (FileLoadResult r) { refused = std::move (r); });
    EXPECT_EQ (refused.refusal, FileRefusal::wrongSize);
    EXPECT_TRUE (fileMan.fileBytes.isEmpty());

    juce::MemoryBlock start;
    // The file has 94,852 bytes, yet asking for 94,813, the header plus the records, returns just
    // that many.
    EXPECT_EQ (readFileStart (headerForm, 94813, start), FileReadStatus::read);
    EXPECT_EQ (start.getSize(), 94813u);
}

TEST_F (ProgramFiles, WhatIsNotAReadableFileIsRefusedWithItsReason)
{
    // Over the limit: refused by its size, unread (a sparse file, so the
    // test writes almost nothing).
    const auto huge = folder.getChildFile ("huge.qzprg");
    // resize_file works only on a file that exists and throws otherwise, so creation is asserted
    // first.
    ASSERT_TRUE (huge.create());
    std::filesystem::resize_file (huge.getFullPathName().toStdString(), (std::uintmax_t) largestFileRead + 1);

    struct Case
    {
        const char* what;
        juce::File file;
        FileRefusal refusal;
    };

    const Case files[] = {
        { "folder",    folder,                       FileRefusal::folder },
        { "missing",   folder.getChildFile ("gone"), FileRefusal::missing },
        { "over the limit", huge,                    FileRefusal::tooLarge },
    };

    // These refusals do not depend on the format, so the three readers have to agree on them.
    for (const auto& c : files)
        for (auto kind : { Kind::program, Kind::bank, Kind::data })
        {
            SCOPED_TRACE (c.what);
            const auto r = readFile (kind, c.file);
            EXPECT_EQ (r.refusal, c.refusal);
            EXPECT_TRUE (r.bytes.isEmpty());
            EXPECT_TRUE (r.getMessage().contains (c.file.getFileName()));
        }

    FileMan fileMan;
    EXPECT_TRUE (fileMan.loadFile (huge.getFullPathName()).isEmpty());

    // The bounded read itself: nothing from a file over its limit, at most
    // the count from one under it.
    const auto small = write ("small", filled (100, 1));
    // Starts with one byte in it, so the refused read has to empty the block and not merely leave
    // it untouched.
    juce::MemoryBlock into ("x", 1);
    // The file's 100 bytes exceed the limit of 99, whatever the count. A limit of 100 lets it
    // pass, as equal is allowed, and the count then cuts the read to 10. A count of 1000 gives the
    // 100 bytes there are.
    EXPECT_EQ (readFileStart (small, 1000, into, 99), FileReadStatus::tooLarge);
    EXPECT_TRUE (into.isEmpty());
    EXPECT_EQ (readFileStart (small, 10, into, 100), FileReadStatus::read);
    EXPECT_EQ (into.getSize(), 10u);
    EXPECT_EQ (readFileStart (small, 1000, into), FileReadStatus::read);
    EXPECT_EQ (into.getSize(), 100u);
}

TEST_F (ProgramFiles, ACancelCarriesNoReason)
{
    for (auto kind : { Kind::program, Kind::bank, Kind::data })
    {
        FileMan fileMan;
        auto script = scriptDialogsOf (fileMan);
        script->willCancel();
        FileLoadResult result;
        load (kind, fileMan, [&] (FileLoadResult r) { result = std::move (r); });

        EXPECT_TRUE (result.cancelled);
        EXPECT_FALSE (result.taken());
        // A cancel has the same refusal value as a taken file, so a caller has to ask taken() or
        // cancelled and cannot go by the refusal alone.
        EXPECT_EQ (result.refusal, FileRefusal::none);
        EXPECT_TRUE (result.getMessage().isEmpty());
    }
}

//==============================================================================
namespace
{
// The callback writes to a local variable by reference, so the save has to finish before this
// returns, as it does with a scripted dialog. An answer that came later would write to a variable
// that no longer exists.
FileSaveResult saveAs (FileMan& fileMan, const juce::File& file, std::function<void (FileMan&, std::function<void (FileSaveResult)>)> save)
{
    auto script = scriptDialogsOf (fileMan);
    script->willChoose (file.getFullPathName());
    FileSaveResult result;
    save (fileMan, [&] (FileSaveResult r) { result = std::move (r); });
    return result;
}

// Uses a FileMan of its own, so the bytes that come back were read from disk and are not left over
// from the saver.
FileLoadResult loadFrom (const juce::File& file, Kind kind)
{
    FileMan fileMan;
    auto script = scriptDialogsOf (fileMan);
    script->willChoose (file.getFullPathName());
    FileLoadResult result;
    load (kind, fileMan, [&] (FileLoadResult r) { result = std::move (r); });
    return result;
}
} // namespace

TEST_F (ProgramFiles, SavedProgramsLoadBackTheSameRecord)
{
    MidiCntrState model;
    const auto r = record (42);
    const juce::MemoryBlock recordBlock (r.data(), r.size());

    struct Case
    {
        const char* what;
        juce::MemoryBlock dump;
        size_t size;
    };

    // The slot's dump is two bytes longer than the edit buffer's, and both have to load back as
    // the same 316 bytes.
    const Case cases[] = {
        { "the edit buffer",  model.makeCurrentProgramDump (recordBlock), 374 },
        { "a slot",           model.makeProgramDump (recordBlock, 123),   376 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FileMan fileMan;
        auto script = scriptDialogsOf (fileMan);
        // Chosen without an extension, which the saver has to add.
        script->willChoose (folder.getChildFile ("lead").getFullPathName());
        FileSaveResult saved;
        fileMan.saveProgramFile (c.dump, "Lead/Pad    ", [&] (FileSaveResult s) { saved = std::move (s); });

        ASSERT_TRUE (saved.saved) << saved.getMessage();
        EXPECT_EQ (saved.fileName, "lead.qzprg");
        // The suggested name is the program name without its padding spaces, passed through JUCE's
        // createLegalFileName because of the slash.
        EXPECT_EQ (script->requests[0].initialFile.getFileName(), juce::File::createLegalFileName ("Lead/Pad"));

        const auto file = folder.getChildFile ("lead.qzprg");
        EXPECT_EQ (file.getSize(), (juce::int64) c.size);

        const auto loaded = loadFrom (file, Kind::program);
        ASSERT_TRUE (loaded.taken()) << loaded.getMessage();
        EXPECT_TRUE (dumpBytesOf (loaded.bytes) == r);
        // Removed so that the second case cannot pass by reading the file of the first.
        EXPECT_TRUE (file.deleteFile());
    }
}

TEST_F (ProgramFiles, SavedBanksAndDataLoadBackWhatWasThere)
{
    Bank_Program bank ("Working", 0);
    bank.restoreFactoryBank();
    // Has to be a copy, since the slots of the bank are overwritten below.
    const auto original = bank.data;

    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE ("bank " + std::to_string (k));
        const auto file = folder.getChildFile ("bank" + juce::String (k) + ".qzubn");
        FileMan fileMan;
        const auto saved = saveAs (fileMan, file, [&] (FileMan& f, auto then) { f.saveProgramBankFile (bank, k, "USER", std::move (then)); });
        ASSERT_TRUE (saved.saved);
        EXPECT_EQ (file.getSize(), 31600);

        // Other programs in those slots, then the file back over them.
        for (int p = 100 * k; p < 100 * k + 100; ++p)
            bank.setProgram (p, record (p));

        auto loaded = loadFrom (file, Kind::bank);
        ASSERT_TRUE (loaded.taken());
        bank.importSubBank (k, loaded.bytes);
        // The whole bank is compared and not just sub-bank k. For k = 1 the import may touch
        // programs 100 to 199 only, and a write to other slots would fail here.
        EXPECT_TRUE (bank.data == original);
    }

    const auto dataFile = folder.getChildFile ("all.qzdat");
    FileMan fileMan;
    ASSERT_TRUE (saveAs (fileMan, dataFile, [&] (FileMan& f, auto then) { f.saveAllDataFile (bank, "Vespiral Data", std::move (then)); }).saved);
    // The saver writes the plain form, 300 * 316 bytes, without the 13-byte header that the loader
    // also accepts.
    EXPECT_EQ (dataFile.getSize(), 94800);

    const auto loaded = loadFrom (dataFile, Kind::data);
    ASSERT_TRUE (loaded.taken());
    EXPECT_TRUE (dumpBytesOf (loaded.bytes) == original);
}

TEST_F (ProgramFiles, AShortBanksFilesAreWholeWithZerosPastItsEnd)
{
    Bank_Program bank ("Short", 0);
    // 150 records end halfway through sub-bank 1: programs 100 to 149 exist and 150 to 199 do not,
    // so its file needs 50 * 316 = 15,800 zero bytes at the end.
    const auto first = records (150);
    bank.data = first;

    const auto bank1 = dumpBytesOf (FileMan::makeProgramBankFileBytes (bank, 1));
    ASSERT_EQ (bank1.size(), 31600u);
    EXPECT_TRUE (slice (bank1, 0, 50 * 316) == slice (first, 100 * 316, 50 * 316));
    EXPECT_TRUE (slice (bank1, 50 * 316, 50 * 316) == Bytes (50 * 316, 0));

    // Sub-bank 2 lies wholly past the end and still gives a file of full size, while 3 and -1 are
    // outside 0 to 2 and give no bytes.
    EXPECT_EQ (FileMan::makeProgramBankFileBytes (bank, 2), juce::MemoryBlock (31600, true));
    EXPECT_TRUE (FileMan::makeProgramBankFileBytes (bank, 3).isEmpty());
    EXPECT_TRUE (FileMan::makeProgramBankFileBytes (bank, -1).isEmpty());

    const auto all = dumpBytesOf (FileMan::makeAllDataFileBytes (bank));
    ASSERT_EQ (all.size(), 94800u);
    EXPECT_TRUE (slice (all, 0, first.size()) == first);
    EXPECT_TRUE (slice (all, first.size(), 94800 - first.size()) == Bytes (94800 - first.size(), 0));
}

TEST_F (ProgramFiles, ASaveThatCannotWriteKeepsWhatWasThereAndSaysSo)
{
    Bank_Program bank ("Working", 0);
    bank.restoreFactoryBank();

    // A folder where the file should go, and a file where a folder should.
    const auto folderInTheWay = folder.getChildFile ("taken.qzdat");
    // Creating a file inside also creates the folder and keeps it from being empty, so a saver
    // that cleared the path first would destroy something checked at the end.
    ASSERT_TRUE (folderInTheWay.getChildFile ("inside").create());
    const auto plainFile = write ("plain", text ("keep me"));

    // The second target has a plain file as its parent, so no folder can be made there to hold it.
    for (const auto& target : { folderInTheWay, plainFile.getChildFile ("x.qzdat") })
    {
        SCOPED_TRACE (target.getFullPathName());
        FileMan fileMan;
        const auto result = saveAs (fileMan, target, [&] (FileMan& f, auto then) { f.saveAllDataFile (bank, "x", std::move (then)); });

        EXPECT_FALSE (result.saved);
        // A failed write is not a cancel: the user did choose a file and has to be told why it is
        // not there.
        EXPECT_FALSE (result.cancelled);
        EXPECT_TRUE (result.getMessage().contains ("\"" + target.getFileName() + "\"")) << result.getMessage();
    }

    EXPECT_TRUE (folderInTheWay.getChildFile ("inside").existsAsFile());
    EXPECT_EQ (plainFile.loadFileAsString(), "keep me");
}

TEST_F (ProgramFiles, NothingToSaveOpensNoDialog)
{
    FileMan fileMan;
    auto script = scriptDialogsOf (fileMan);
    FileSaveResult result;
    // Set to true beforehand, so that a callback which is not run cannot pass for a refusal.
    result.saved = true;

    // Not a whole dump: no file the loader would take back.
    fileMan.saveProgramFile (juce::MemoryBlock (316, true), "Pad", [&] (FileSaveResult r) { result = std::move (r); });
    EXPECT_FALSE (result.saved);
    // The refusal still arrives through the callback with a message, and it is not a cancel,
    // because the user was not asked anything.
    EXPECT_FALSE (result.cancelled);
    EXPECT_TRUE (result.getMessage().isNotEmpty());
    EXPECT_TRUE (script->requests.empty());
}
