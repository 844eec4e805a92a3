// The library's programs, rows, counts and selection, and its pending import.
#include "LibraryTestSupport.h"

#include "model/Bank_Program.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

using karvex::ZysFile;
using namespace library_test;

namespace
{
using LibraryReports = std::vector<std::pair<int, int>>;

// A list paired with a recorder of what it reports to its listeners. The tests drain earlier
// reports with take(), act, and then compare the next take() with the exact pairs expected, so an
// extra report fails as surely as a missing one.
class LibraryData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.addListener (&recorder);
        list.setSize (334, 510);        // 15 rows of 34
    }

    ZysFile list { nullptr };
    Recorder recorder;
};
} // namespace

// The filter mode is the argument of rebuildVisibleRows, but the category is read from
// filterCategory, which has to be set before the call.
TEST_F (LibraryData, FilterOfACategoryNoProgramHasShowsNothingAndStillRecounts)
{
    fill (list, { record ("Bass", 2, 1), record ("Lead", 1, 2), record ("Bass 2", 2, 3) });
    // With a row selected first, the -1 values below show that the rebuild dropped the selection.
    list.selectRow (1);
    recorder.take();

    list.filterCategory = 5;
    list.rebuildVisibleRows (1);

    EXPECT_EQ (list.getNumRows(), 0);
    EXPECT_EQ (list.selectedRow, -1);
    EXPECT_EQ (list.selectedProgram, -1);
    EXPECT_EQ (recorder.take(), (LibraryReports { { 202, 100 } }));

    list.filterCategory = 2;
    list.rebuildVisibleRows (1);
    // The rows hold program numbers: the categories are 2, 1 and 2, so a filter on 2 leaves
    // programs 0 and 2.
    EXPECT_EQ (list.rows, juce::Array<int> ({ 0, 2 }));

    // The category is kept when the filter goes back to all programs.
    list.rebuildVisibleRows (0);
    EXPECT_EQ (list.getNumRows(), 3);
    EXPECT_EQ (list.filterCategory, 2);
}

TEST_F (LibraryData, CountsEveryCategoryByteBelowThirty)
{
    fill (list, { record ("a", 0, 1), record ("b", 7, 2), record ("c", 7, 3), record ("d", 29, 4), record ("e", 30, 5),
                  record ("f", 255, 6) });

    EXPECT_EQ (list.categoryCounts[0], 1);
    EXPECT_EQ (list.categoryCounts[7], 2);
    EXPECT_EQ (list.categoryCounts[29], 1);
    // Six programs but a sum of four: the bytes 30 and 255 are not counted under some other
    // category either.
    EXPECT_EQ (std::accumulate (list.categoryCounts.begin(), list.categoryCounts.end(), 0), 4);
}

TEST_F (LibraryData, AddingSelectsTheLastRowWhenTheFilterShowsTheProgram)
{
    struct Case
    {
        const char* what;
        int filterMode, filterCategory, category;
        bool equalToFirst;
        int programs;           // afterwards
        LibraryReports reports;        // after the rebuild's recount
    };

    // A 201 report carries the program number, not the row. In the third case the filter shows the
    // new program alone, at row 0, yet the report says 2.
    const Case cases[] =
    {
        { "all programs, new record",            0, 0, 3, false, 3, { { 202, 100 }, { 201, 2 } } },
        // An equal record appends nothing, but the rows are rebuilt and the
        // last row is still selected.
        { "all programs, equal record",          0, 0, 1, true,  2, { { 202, 100 }, { 201, 1 } } },
        { "filter of its category",              1, 3, 3, false, 3, { { 202, 100 }, { 201, 2 } } },
        { "filter of another category",          1, 2, 3, false, 3, { { 202, 100 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fill (list, { record ("First", 1, 1), record ("Second", 2, 2) });
        list.filterCategory = c.filterCategory;
        list.rebuildVisibleRows (c.filterMode);
        recorder.take();

        // The equal record is also added under the first program's name, because another name
        // would make it another record.
        const auto added = c.equalToFirst ? record ("First", 1, 1) : record ("x", c.category, 9);
        EXPECT_EQ (list.addProgram (c.equalToFirst ? "First" : "Third", added), ! c.equalToFirst);

        EXPECT_EQ (list.getNumPrograms(), c.programs);
        EXPECT_EQ (recorder.take(), c.reports);
        // Two reports mean that a selection followed the recount; with one, the new program is
        // hidden and nothing stays selected.
        EXPECT_EQ (list.selectedRow, c.reports.size() == 2 ? list.getNumRows() - 1 : -1);
        list.clearAll();
    }
}

TEST_F (LibraryData, AddingStampsTheNameAndRefusesOtherSizes)
{
    // A record starts with twelve bytes of name and has its category at byte 12. The name passed
    // in replaces the record's own and is cut to twelve characters, while the 4 behind it stays.
    list.addProgram ("A much longer name", record ("old", 4, 1));
    EXPECT_EQ (list.getProgramName (0), "A much longe");
    EXPECT_EQ (list.programs[12], 4);

    // The name is part of the record: the same bytes under another name are
    // another record.
    list.addProgram ("Other", record ("old", 4, 1));
    EXPECT_EQ (list.getNumPrograms(), 2);

    recorder.take();
    // One byte too few and one too many: a record has to be exactly 316 bytes.
    EXPECT_FALSE (list.addProgram ("Short", juce::MemoryBlock (315, true)));
    EXPECT_FALSE (list.addProgram ("Long", juce::MemoryBlock (317, true)));
    EXPECT_EQ (list.getNumPrograms(), 2);
    EXPECT_TRUE (recorder.take().empty());
}

TEST_F (LibraryData, NamesReadAndWriteByTheNameByteRule)
{
    auto r = record ("Organ", 0, 1);
    static_cast<juce::uint8*> (r.getData())[1] = 0x80;
    static_cast<juce::uint8*> (r.getData())[2] = 0x1f;
    static_cast<juce::uint8*> (r.getData())[3] = 0x7f;
    fill (list, { r });

    // The bytes 0x80 and 0x1f read as "A", while 0x7f passes through unchanged.
    EXPECT_EQ (list.getProgramName (0), juce::String ("OAA") + juce::String::charToString (0x7f) + "n       ");

    const struct { juce::String text; juce::String read; } renames[] =
    {
        { "Fifteen chars!!",                                   "Fifteen char" },
        { "Short",                                             "Short       " },
        // Beyond code 159 a space; 20-31 stored as they stand but read as "A".
        { juce::String ("Caf") + juce::String::charToString (0xe9) + "s",  "Caf s       " },
        { juce::String ("x") + juce::String::charToString (20) + "y",     "xAy         " },
    };

    for (const auto& c : renames)
    {
        // A new name fills all twelve bytes, padded with spaces, so nothing of the longer name
        // before it shows through.
        list.renameProgram (0, c.text);
        EXPECT_EQ (list.getProgramName (0), c.read) << c.text;
    }

    list.renameProgram (0, juce::String ("Caf") + juce::String::charToString (0xe9));
    // Looks at the stored byte, since the name read back could not tell a stored space from one
    // put in while reading.
    EXPECT_EQ (list.programs[3], ' ');
    EXPECT_EQ (list.programs[12], 0);       // the category stays

    // Numbers on either side of the only program, 0, are ignored.
    list.renameProgram (1, "nobody");
    list.renameProgram (-1, "nobody");
    EXPECT_EQ (list.getNumPrograms(), 1);
    EXPECT_TRUE (list.getProgramName (1).isEmpty());
}

TEST_F (LibraryData, DeletingRemovesTheSelectedProgramUnderTheFilter)
{
    fill (list, { record ("a", 1, 1), record ("b", 2, 2), record ("c", 1, 3) });
    list.filterCategory = 1;
    list.rebuildVisibleRows (1);
    list.selectRow (1);                                 // program 2
    ASSERT_EQ (list.selectedProgram, 2);

    list.deleteSelectedProgram();

    // Row 1 of the filtered rows stands for program 2, so "c" goes. Taking the row for a program
    // number would have removed "b", which the filter hides.
    EXPECT_EQ (programsOf (list), join ({ record ("a", 1, 1), record ("b", 2, 2) }));
    EXPECT_EQ (list.rows, juce::Array<int> ({ 0 }));
    EXPECT_EQ (list.selectedRow, -1);

    // No selection: nothing goes.
    list.deleteSelectedProgram();
    EXPECT_EQ (list.getNumPrograms(), 2);

    list.clearAll();
    EXPECT_EQ (list.getNumPrograms(), 0);
    EXPECT_EQ (list.filterMode, 0);
}

TEST_F (LibraryData, AnImportKeepsEachRecordOnceAndAnAppendDoesNotLookAtTheLibrary)
{
    fill (list, { record ("a", 1, 1) });

    // The second argument is the byte at which the records start. Of five records three stay, in
    // the order of their first appearance.
    list.parsePendingPrograms (join ({ record ("a", 1, 1), record ("b", 2, 2), record ("a", 1, 1), record ("b", 2, 2),
                                       record ("c", 3, 3) }), 0);
    EXPECT_EQ (pendingOf (list), join ({ record ("a", 1, 1), record ("b", 2, 2), record ("c", 3, 3) }));

    ASSERT_TRUE (list.commitPendingPrograms (true));
    EXPECT_EQ (programsOf (list), join ({ record ("a", 1, 1), record ("a", 1, 1), record ("b", 2, 2), record ("c", 3, 3) }));
    EXPECT_EQ (list.getNumPendingPrograms(), 3);        // kept until the next import

    // With false the pending list replaces the library instead of being added to it.
    ASSERT_TRUE (list.commitPendingPrograms (false));
    EXPECT_EQ (programsOf (list), join ({ record ("a", 1, 1), record ("b", 2, 2), record ("c", 3, 3) }));
}

TEST_F (LibraryData, PendingListTakesWholeRecordsFromItsStart)
{
    fill (list, { record ("keep", 1, 1) });

    // 13 bytes skipped, a trailing part ignored.
    juce::MemoryBlock bytes (13, true);
    // 632 bytes are two records of 316.
    bytes.append (join ({ record ("a", 1, 1), record ("b", 2, 2) }).getData(), 632);
    bytes.append ("tail", 4);
    list.parsePendingPrograms (bytes, 13);
    EXPECT_EQ (pendingOf (list), join ({ record ("a", 1, 1), record ("b", 2, 2) }));

    // Fewer than 316 bytes after the start change nothing.
    list.parsePendingPrograms (juce::MemoryBlock (13 + 315, true), 13);
    list.parsePendingPrograms (juce::MemoryBlock (10, true), 13);
    EXPECT_EQ (list.getNumPendingPrograms(), 2);

    list.pending.clear();
    // An empty pending list is refused even as a replacement, which would otherwise empty the
    // library.
    EXPECT_FALSE (list.commitPendingPrograms (false));
    EXPECT_EQ (programsOf (list), record ("keep", 1, 1));
}

TEST_F (LibraryData, ABankGoesIntoThePendingListWithZerosPastItsEnd)
{
    karvex::Bank_Program bank ("", 0);
    bank.setProgramBlock (0, record ("a", 1, 1));
    bank.setProgramBlock (1, record ("b", 2, 2));
    bank.data.resize (316 + 100);                       // program 1 cut short

    // Asks for three programs from 416 bytes. Program 1 lacks its last 216 bytes, which become
    // zeros, and program 2 is all zeros but still a whole record in the list.
    list.addBankToPending (bank, 3);

    auto cut = record ("b", 2, 2);
    std::memset (static_cast<char*> (cut.getData()) + 100, 0, 216);
    EXPECT_EQ (pendingOf (list), join ({ record ("a", 1, 1), cut, juce::MemoryBlock (316, true) }));
}

TEST_F (LibraryData, SelectingWithTheKeysKeepsTheRowInView)
{
    fillMany (list, 40);
    ASSERT_EQ (list.getVisibleRows(), 15);

    struct Case { int scrolledTo, row, firstVisible; };

    // V is the 15 visible rows. A row below the view becomes its last: with rows 10 to 24 in view,
    // row 25 makes 25 - 14 = 11 the first. A row above the view becomes the first, unless it is
    // below 14, when the view goes to the top.
    const Case cases[] =
    {
        { 0,  14, 0 },          // the last visible row: nothing moves
        { 0,  15, 1 },          // just below it: one row down
        { 10, 25, 11 },
        { 20, 19, 19 },         // above the first visible row: it becomes first
        { 20, 14, 14 },
        { 20, 13, 0 },          // within the first V - 1 rows: the top
        { 20, 0,  0 },
        { 25, 39, 25 },
    };

    for (const auto& c : cases)
    {
        list.setScrollPosition (c.scrolledTo);
        recorder.take();

        list.selectRowAndNotify (c.row);

        EXPECT_EQ (list.firstVisibleRow, c.firstVisible) << "from " << c.scrolledTo << " to row " << c.row;
        // The keys move firstVisibleRow alone; scrollPosition keeps the value set above.
        EXPECT_EQ (list.scrollPosition, c.scrolledTo);
        EXPECT_EQ (recorder.take(), (LibraryReports { { 201, c.row } }));
    }
}

TEST_F (LibraryData, UpAndDownWithNothingSelected)
{
    fillMany (list, 5);
    recorder.take();

    // The keys pass the selected row minus or plus one.
    list.selectRowAndNotify (list.selectedRow - 1);
    EXPECT_EQ (list.selectedRow, -1);
    EXPECT_TRUE (recorder.take().empty());

    list.selectRowAndNotify (list.selectedRow + 1);
    EXPECT_EQ (list.selectedRow, 0);

    list.selectRowAndNotify (4);
    list.selectRowAndNotify (list.selectedRow + 1);
    EXPECT_EQ (list.selectedRow, 4);
    // Four calls but two reports: rows -2 and 5 lie outside the five rows and are ignored.
    EXPECT_EQ (recorder.take(), (LibraryReports { { 201, 0 }, { 201, 4 } }));
}

TEST_F (LibraryData, EqualRecordsAreFoundByAllTheirBytes)
{
    const auto a = record ("a", 1, 1);
    auto differsLast = a;
    // Flips one bit of the very last byte, so a comparison that stopped before byte 315 would find
    // the two equal.
    static_cast<juce::uint8*> (differsLast.getData())[315] ^= 1;

    std::vector<juce::uint8> block;
    const auto* p = static_cast<const juce::uint8*> (differsLast.getData());
    block.assign (p, p + 316);

    EXPECT_FALSE (ZysFile::containsProgram (block, static_cast<const juce::uint8*> (a.getData())));
    EXPECT_TRUE (ZysFile::containsProgram (block, p));

    // The bytes that remain still match, but the block no longer holds one whole record.
    block.resize (315);
    EXPECT_FALSE (ZysFile::containsProgram (block, p));
}
