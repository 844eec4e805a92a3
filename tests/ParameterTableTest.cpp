/*
 * Checks a freshly built table of parameter rows, read by id, against values written out by hand:
 * names, ranges, record bytes, panel bounds and starting values. Hand-picked rows pin single
 * cells, while sweeps over whole id ranges check relations between rows, such as timbre B
 * repeating timbre A 80 ids later, or a record byte having one owner at most. The tests build
 * their own tables, so a value written in one cannot reach another. The last test shares one table
 * between a writing and a reading thread.
 */
#include "model/ParameterTable.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using karvex::ParameterTable;

namespace
{
// One expected row. spotRows fills it by position, so a field added or moved here shifts the
// numbers of those rows.
struct RowExpectation
{
    int id;
    const char* longName;
    const char* shortName;
    int section, minimum, maximum, byteOffset, displayType, controlKind;
    int x, y, width, height;
};

// Rows written down from the synthesizer's program layout, one per kind of row.
const RowExpectation spotRows[] =
{
    {   13, "VOICE MODE",     "VOICE MODE",     0,    0,     2,  13, 21,  88,  10,  10,  80,  51 },
    {   16, "VOICE ASSIGN ",  "VOICE ASSIGN ", 11,    0,     2,  16,  7,  88,   6,  22,  85,  51 },
    {   17, "UNISON SW",      "SWITCH",        11,    0,     3,  17, 71,   0,  96,  32,  66,  22 },
    {   28, "OSC TYPE",       "OSC TYPE",       7,    0,   138,  28, 60,  89,  10,  20, 100,  65 },
    {  108, "OSC TYPE",       "OSC TYPE",      19,    0,   138, 136, 60,  89,  10,  20, 100,  65 },
    {  176, "PREFX TYPE",     "PREFX TYPE",    25,    0,     5, 232, 30,  34,  12,  80, 194, 116 },
    {  201, "BAND 1 PAR",     "BAND 1 PAR",    27,    0, 32767, 260,  0,   3,  10, 380,  65,  52 },
    {  216, "BAND 16 PAR",    "BAND 16 PAR",   27,    0, 32767, 290,  0,   3, 486, 470,  65,  52 },
    {  221, "TEMPO",          "TEMPO",         26,   20,   300, 296,  6,   3, 136,  70,  65,  52 },
    {  229, "SWING",          "SWING",         26, -100,   100, 305, 53,   3, 361,  70,  65,  52 },
    {  232, "STEPS",          "STEPS",         26,    0,   255, 308,  0, 202, 105, 201, 320,  30 },
    {  233, "KEY RESPONSE",   "KEY RESPONSE",   0,    0,     2, 312, 23,   0, 230,  10,  80,  20 },
    {   20, "TRANSPOSE",      "TRANSPOSE",     10,  -48,    48,  20,  8,   3,   5,  22,  65,  52 },
    {   62, "LEVEL VELO INT.", "LEVEL VELO INT.", 2, -63,    63,  72,  9,   3, 654,  40,  70,  52 },
    {  135, "PANPOT",         "PANPOT",        13,    0,   127, 172, 13,   3,  75,  22,  65,  52 },
    {  171, "DESTINATION",    "DESTINATION",   24,    0,    41, 225, 20,   0, 196, 221, 100,  22 },
    {  195, "FORMANTO SHIFT", "FORMANTO SHIFT", 27,   0,     4, 252, 41,   3, 128, 210,  65,  52 },
};

// Compares one row column by column with EXPECT, not ASSERT, so that a wrong column does not hide
// the ones after it.
void expectRow (const ParameterTable& t, const RowExpectation& e)
{
    // The checks below run for many rows from the same source lines; the trace puts the id into a
    // failure's message.
    SCOPED_TRACE ("id " + std::to_string (e.id));
    const auto i = (size_t) e.id;
    EXPECT_STREQ (t.longName.get (e.id), e.longName);
    EXPECT_STREQ (t.shortName.get (e.id), e.shortName);
    EXPECT_EQ (t.section[i], e.section);
    EXPECT_EQ (t.minimum[i].get(), e.minimum);
    // The maximum is compared as a float. The largest one expected here, 32767, has an exact float
    // value, so plain equality holds.
    EXPECT_EQ (t.maximum[i].get(), (float) e.maximum);
    EXPECT_EQ (t.byteOffset[i], e.byteOffset);
    EXPECT_EQ (t.displayType[i], e.displayType);
    EXPECT_EQ (t.controlKind[i], e.controlKind);
    EXPECT_EQ (t.x[i], e.x);
    EXPECT_EQ (t.y[i], e.y);
    EXPECT_EQ (t.width[i], e.width);
    EXPECT_EQ (t.height[i], e.height);
}

// Ids whose value takes two record bytes. In spotRows, id 201 starts at byte 260 and id 216 at
// byte 290: 15 rows on, 30 bytes on.
bool isTwoByteRow (int id)   { return (id >= 201 && id <= 216) || id == 221; }
} // namespace

TEST (ParameterTable, SpotRowsMatchTheProgramLayout)
{
    ParameterTable t;
    for (const auto& e : spotRows)
        expectRow (t, e);
}

// The unnamed ids are checked too: they still carry a range and a starting value.
TEST (ParameterTable, MidiSideRows)
{
    ParameterTable t;

    struct { int id; const char* longName; float maximum; } rows[] =
    {
        { 1000, "PROGRAM", 299.0f }, { 1001, "VOLUME", 127.0f }, { 1002, "PAN", 127.0f },
        { 1266, "", 16383.0f }, { 1003, "", 127.0f }, { 1006, "", 127.0f }, { 1010, "", 127.0f },
        { 1267, "", 127.0f }, { 234, "", 127.0f }, { 999, "", 127.0f },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.id);
        EXPECT_STREQ (t.longName.get (r.id), r.longName);
        EXPECT_STREQ (t.shortName.get (r.id), "");   // the host falls back to the long name
        EXPECT_EQ (t.minimum[(size_t) r.id].get(), 0);
        EXPECT_EQ (t.maximum[(size_t) r.id].get(), r.maximum);
        EXPECT_EQ (t.value[(size_t) r.id].get(), 0);
    }
}

TEST (ParameterTable, NamesKeepTheirExactSpelling)
{
    ParameterTable t;
    EXPECT_EQ (t.longName[17], "UNISON SW");
    EXPECT_EQ (t.shortName[17], "SWITCH");
    EXPECT_EQ (t.longName[16], "VOICE ASSIGN ");   // trailing space is part of the name
    EXPECT_EQ (t.longName[29], "SEMITONE ");
    // The band number follows from the id: the bands start at 201, so 212 is band 212 - 201 + 1 =
    // 12.
    EXPECT_EQ (t.longName[212], "BAND 12 PAR");
    EXPECT_EQ (t.maximum[12].get(), 8.0f);          // one more than there are category names
}

// A row of timbre B lies 80 ids, 12 sections and 108 bytes after its twin. OSC TYPE shows it: id
// 28 is in section 7 at byte 28, id 108 in section 19 at byte 136.
TEST (ParameterTable, TimbreBRepeatsTimbreA)
{
    ParameterTable t;

    // Bounds where timbre B's panels differ from timbre A's.
    const std::set<int> boundsExceptions { 107, 135, 147, 170, 171, 173, 174 };

    for (int a = 16; a <= 95; ++a)
    {
        const int b = a + 80;
        SCOPED_TRACE ("timbre A id " + std::to_string (a));
        EXPECT_STREQ (t.longName.get (b), t.longName.get (a));
        EXPECT_STREQ (t.shortName.get (b), t.shortName.get (a));
        EXPECT_EQ (t.section[(size_t) b], t.section[(size_t) a] + 12);
        EXPECT_EQ (t.byteOffset[(size_t) b], t.byteOffset[(size_t) a] + 108);
        EXPECT_EQ (t.minimum[(size_t) b].get(), t.minimum[(size_t) a].get());
        EXPECT_EQ (t.maximum[(size_t) b].get(), t.maximum[(size_t) a].get());
        EXPECT_EQ (t.displayType[(size_t) b], t.displayType[(size_t) a]);
        EXPECT_EQ (t.controlKind[(size_t) b], t.controlKind[(size_t) a]);
        // The height stands outside the exception check below, so it must match even for the rows
        // whose other bounds differ.
        EXPECT_EQ (t.height[(size_t) b], t.height[(size_t) a]);

        // The set holds timbre B ids, so it is asked for b, not a.
        if (boundsExceptions.count (b) == 0)
        {
            EXPECT_EQ (t.x[(size_t) b], t.x[(size_t) a]);
            EXPECT_EQ (t.y[(size_t) b], t.y[(size_t) a]);
            EXPECT_EQ (t.width[(size_t) b], t.width[(size_t) a]);
        }
    }

    // The differing bounds are pinned by hand, since the loop skipped them. The pairs are again 80
    // ids apart, such as 107 and 27.
    EXPECT_EQ (t.width[107], 65);   EXPECT_EQ (t.width[27], 60);
    EXPECT_EQ (t.x[135], 75);       EXPECT_EQ (t.x[55], 74);
    EXPECT_EQ (t.width[147], 65);   EXPECT_EQ (t.width[67], 70);
    EXPECT_EQ (t.y[170], 171);      EXPECT_EQ (t.y[90], 172);
    EXPECT_EQ (t.y[173], 171);
    EXPECT_EQ (t.y[171], 221);      EXPECT_EQ (t.y[91], 222);
    EXPECT_EQ (t.y[174], 221);
}

TEST (ParameterTable, RowsCoverTheProgramRecordExactly)
{
    ParameterTable t;
    // For a record byte, the id that claims it, or -1 while nobody does. Zero could not mark a
    // free byte, because 0 is an id.
    std::array<int, ParameterTable::programRecordSize> owners {};
    owners.fill (-1);

    for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
    {
        const int first = t.byteOffset[(size_t) id];
        const int width = isTwoByteRow (id) ? 2 : 1;

        for (int b = first; b < first + width; ++b)
        {
            // These two must be ASSERTs: after a failed EXPECT the loop would go on and index
            // owners out of its range.
            ASSERT_GE (b, 0);
            ASSERT_LT (b, ParameterTable::programRecordSize);
            // Checked before the new owner is stored, so the message can still name both ids.
            EXPECT_EQ (owners[(size_t) b], -1) << "byte " << b << " claimed by ids " << owners[(size_t) b] << " and " << id;
            owners[(size_t) b] = id;
        }
    }

    // Bytes no parameter may claim. From 141 to 231 the list repeats the entries 33 to 123, moved
    // by timbre B's 108 bytes. In a record of 316 bytes, 65 reserved ones leave 251: one for 234
    // ids and a second one for the 17 two-byte ids.
    const std::set<int> reserved { 33, 34, 35, 41, 42, 43, 49, 50, 51, 67, 73, 74, 75, 81, 82, 83, 89, 90, 91,
                                   97, 98, 99, 103, 107, 111, 115, 119, 123,
                                   141, 142, 143, 149, 150, 151, 157, 158, 159, 175, 181, 182, 183, 189, 190, 191,
                                   197, 198, 199, 205, 206, 207, 211, 215, 219, 223, 227, 231,
                                   243, 258, 259, 309, 310, 311, 313, 314, 315 };
    // A set drops duplicates silently, so the count catches a number typed twice in the list.
    ASSERT_EQ (reserved.size(), 65u);

    // Comparing the two conditions checks both directions: an unclaimed byte has to be reserved,
    // and a reserved byte has to be unclaimed.
    for (int b = 0; b < ParameterTable::programRecordSize; ++b)
        EXPECT_EQ (owners[(size_t) b] == -1, reserved.count (b) == 1) << "byte " << b;
}

TEST (ParameterTable, FreshTableHoldsEveryValueAtItsMinimum)
{
    ParameterTable t;

    for (int id = 0; id < 1500; ++id)
    {
        // ASSERT stops at the first wrong id instead of reporting up to 1500 of them.
        ASSERT_EQ (t.value[(size_t) id].get(), t.minimum[(size_t) id].get()) << "id " << id;
        ASSERT_EQ (t.lastReceived[(size_t) id].get(), 9999) << "id " << id;
    }

    // The loop compares two columns of the same table, which could be wrong alike; these fixed
    // numbers would show that.
    EXPECT_EQ (t.value[20].get(), -48);     // TRANSPOSE
    EXPECT_EQ (t.value[221].get(), 20);     // TEMPO
    EXPECT_EQ (t.value[230].get(), 1);      // LAST STEP
    EXPECT_EQ (t.value[1000].get(), 0);
    EXPECT_EQ (t.value[1266].get(), 0);

    // Three ids of timbre A and their twins 80 later carry the flag; on any other id a flag of 1
    // fails.
    for (int id = 0; id < 1500; ++id)
        EXPECT_EQ (t.hasDependents[(size_t) id] == 1,
                   id == 28 || id == 33 || id == 38 || id == 108 || id == 113 || id == 118) << "id " << id;
}

// Takes a copy of the values first, then expects the one written id to change and the other 1499
// to stay as they were.
TEST (ParameterTable, SetValueStoresOnlyItsRow)
{
    struct { int id; int value; } cases[] = { { 50, -20 }, { 1000, 5 }, { 1266, 16383 }, { 232, 255 } };

    for (const auto& c : cases)
    {
        ParameterTable t;
        std::array<int, 1500> before {};
        for (int id = 0; id < 1500; ++id)
            before[(size_t) id] = t.value[(size_t) id];

        t.setValue (c.id, c.value);

        for (int id = 0; id < 1500; ++id)
            ASSERT_EQ (t.value[(size_t) id].get(), id == c.id ? c.value : before[(size_t) id]) << "set " << c.id << ", read " << id;
    }
}

TEST (ParameterTable, ProgramBlockIsAlwaysOneRecord)
{
    ParameterTable t;
    // Values at both ends of the 16-bit range, far outside what most spot rows allow, must not
    // change the size of the block.
    for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
        t.setValue (id, id % 2 == 0 ? 32767 : -32768);

    EXPECT_EQ (t.getProgramBlock().getSize(), 316u);
}

TEST (ParameterTable, NameCellsCanBeReadWhileAnotherThreadSwitchesThem)
{
    // One thread switches a dependent row's names between fixed texts as an
    // oscillator-type change does; a reader copies them at the same time.
    // Every text read must be one of the texts written (run under the
    // sanitizers, this also shows the reads are free of data races).
    ParameterTable t;
    const char* texts[] = { "", "CTRL 1", "GAIN", "WAVE" };
    std::atomic<bool> stop { false };

    std::thread writer ([&]
    {
        for (int i = 0; ! stop.load(); ++i)
        {
            t.longName.set (31, texts[i % 4]);
            // The short name runs one text ahead of the long one, so the two cells are given
            // different texts in a pass.
            t.shortName.set (31, texts[(i + 1) % 4]);
        }
    });

    for (int i = 0; i < 20000; ++i)
    {
        // One copy is taken and then compared four times. Reading the cell anew for each
        // comparison could meet a different text each time and fail without cause.
        const auto name = t.longName[31];
        ASSERT_TRUE (name.isEmpty() || name == "CTRL 1" || name == "GAIN" || name == "WAVE") << name;
    }

    // The flag has to be set before the join, since the writer loops until it sees it.
    stop = true;
    writer.join();
}
