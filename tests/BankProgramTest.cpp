/*
 * Checks the program bank as a plain byte store, with no window or MIDI port involved. Programs
 * are 316-byte records laid end to end, 300 to a full bank of 94,800 bytes, and each test builds
 * its own bank and reads it back with getProgram or straight from data. The helpers fill records
 * with a value that tells the program number, so bytes copied to the wrong slot show up. The tests
 * go from single reads and writes through names to whole-bank imports and the factory images.
 */
#include "model/Bank_Program.h"
#include "model/FactoryImages.h"
#include "midi/ProgramPacking.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <numeric>

using karvex::Bank_Program;

namespace
{
using Bytes = std::vector<juce::uint8>;

/** A record whose every byte tells which program it is: program n holds n + 1
    (mod 256) in every byte. */
Bytes markedRecord (int n, size_t size = 316)
{
    // Adding 1 keeps program 0 from looking like zeroed memory. The mark wraps: program 254 holds
    // 255, program 255 holds 0 and program 256 holds 1.
    return Bytes (size, (juce::uint8) ((n + 1) & 0xff));
}

/** A bank of `programs` marked records. */
std::unique_ptr<Bank_Program> makeBank (int programs)
{
    auto bank = std::make_unique<Bank_Program> ("", (juce::uint8) 0);
    // Ascending order matters: a write past the end is appended without a gap, so program n
    // reaches its own slot only when all slots below it are filled.
    for (int n = 0; n < programs; ++n)
        bank->setProgram (n, markedRecord (n));
    return bank;
}

// Copies at most 12 characters and stops at the terminator. Unlike a stored name, a short one is
// followed by zeros here, not spaces, unless the text brings its own.
Bytes nameBytes (const char* text)
{
    Bytes r (316, 0);
    for (size_t i = 0; i < 12 && text[i] != 0; ++i)
        r[i] = (juce::uint8) text[i];
    return r;
}
}

//==============================================================================
TEST (BankProgram, ReadsGiveWhatTheBankHolds)
{
    const auto bank = makeBank (200);
    // Leaves 63,100 bytes. Program 199 starts at 62,884, so 216 of its bytes remain.
    bank->data.resize (200 * 316 - 100);      // program 199 ends early

    struct Case { int index; size_t size; int mark; };
    // A negative index reads program 0, while an index past the end gives an empty array.
    // 6,796,767 x 316 is 2,147,778,372, which would turn negative in 32-bit arithmetic and then
    // look like an index before the start.
    const Case cases[] =
    {
        {   0, 316, 1 },
        { 198, 316, 199 },
        { 199, 216, 200 },     // the bank ends inside the program
        { 200,   0, 0 },
        { 250,   0, 0 },
        {  -1, 316, 1 },       // a negative index reads from byte 0
        { INT_MIN, 316, 1 },
        { INT_MAX, 0, 0 },
        { 6'796'767, 0, 0 },   // x 316 is past INT_MAX
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("index " + std::to_string (c.index));
        const auto p = bank->getProgram (c.index);
        ASSERT_EQ (p.size(), c.size);
        if (c.size > 0)
        {
            EXPECT_EQ (p.front(), c.mark);
        }
    }
}

TEST (BankProgram, WritesPastTheEndAppendWithoutGaps)
{
    Bank_Program bank ("", 0);
    auto record = markedRecord (4);

    // Index 5 of an empty bank does not leave five blank programs in front; the record becomes
    // program 0.
    bank.setProgram (5, record);
    EXPECT_TRUE (record.empty());                    // the given array is emptied
    ASSERT_EQ (bank.data.size(), 316u);
    EXPECT_EQ (bank.getProgram (0), markedRecord (4));

    bank.setProgram (0, markedRecord (9));           // inside: overwrites
    EXPECT_EQ (bank.data.size(), 316u);
    EXPECT_EQ (bank.getProgram (0), markedRecord (9));

    // A write that straddles the end overwrites, then appends.
    bank.setProgram (0, markedRecord (2, 400));
    // Of the 400 bytes, 316 replace the program and the other 84 extend the bank.
    EXPECT_EQ (bank.data.size(), 400u);

    // Negative positions are skipped: index -1 puts bytes 316-399 at 0-83.
    Bytes straddling (400);
    // Each byte holds its own position modulo 256, so position 316 holds 60 and position 399 holds
    // 143.
    std::iota (straddling.begin(), straddling.end(), 0);
    bank.setProgram (-1, straddling);
    EXPECT_EQ (bank.data[0], (juce::uint8) 316);
    EXPECT_EQ (bank.data[83], (juce::uint8) 399);
    // The first byte after the 84 written ones still has the mark 3 from the write before.
    EXPECT_EQ (bank.data[84], 3);
    EXPECT_EQ (bank.data.size(), 400u);
}

// A full bank must neither grow nor change through an index outside it, whichever of the three
// writing calls is used.
TEST (BankProgram, NoIndexWritesOutsideAFullBank)
{
    const auto bank = makeBank (300);
    const auto before = bank->data;

    for (int index : { INT_MIN, -300, -1, 300, 301, 6'796'767, INT_MAX })
    {
        SCOPED_TRACE ("index " + std::to_string (index));
        bank->setProgram (index, markedRecord (77));
        bank->setProgramBlock (index, juce::MemoryBlock (316, true));
        bank->renameProgram (index, "NOWHERE");
        ASSERT_EQ (bank->data, before);
        // Names are stricter than reads: a negative index gives an empty name, although getProgram
        // reads from byte 0 for it.
        EXPECT_EQ (bank->getProgramName (index), "");
    }

    // The last program takes 316 bytes; what would grow the bank is dropped.
    bank->setProgram (299, markedRecord (55, 700));
    EXPECT_EQ (bank->data.size(), 94'800u);
    EXPECT_EQ (bank->getProgram (299), markedRecord (55));
}

TEST (BankProgram, SetProgramBlockLeavesTheBlockAlone)
{
    Bank_Program bank ("", 0);
    const auto record = markedRecord (3);
    juce::MemoryBlock block (record.data(), record.size());

    // Unlike setProgram, which empties the array it is given, this call must leave the caller's
    // block intact.
    bank.setProgramBlock (0, block);
    EXPECT_EQ (block.getSize(), 316u);
    EXPECT_EQ (bank.getProgram (0), record);
}

//==============================================================================
TEST (BankProgram, ProgramNamesDropTrailingSpacesAndZeros)
{
    // keep is how many bytes of the record are stored, so that a bank can end in the middle of a
    // name.
    struct Case { Bytes record; size_t keep; juce::String expected; };
    Bytes zeros = nameBytes ("AB");
    // Bytes 2 and 3 stay 0 between "AB" and the 'C' at 4. The zeros are skipped and do not end the
    // name, which reads "ABC".
    zeros[4] = 'C';
    Bytes accented = nameBytes ("CAF");
    // Byte 233 is read as the character with that code, é, which the expected string spells in
    // UTF-8.
    accented[3] = 233;

    const Case cases[] =
    {
        { nameBytes ("STRINGSXY   "), 316, "STRINGSXY" },
        { nameBytes ("            "), 316, "" },
        { zeros,                      316, "ABC" },           // a 0 byte adds nothing
        { nameBytes ("LONG NAME 12"), 316, "LONG NAME 12" },
        { nameBytes ("LONG NAME 12"), 6,   "LONG N" },        // the bank ends inside the name
        { accented,                   316, juce::String (juce::CharPointer_UTF8 ("CAF\xc3\xa9")) },
    };

    for (const auto& c : cases)
    {
        Bank_Program bank ("", 0);
        bank.setProgram (0, markedRecord (0));
        // Stored as program 1, so the name has to be found at byte 316. With keep at 6 the bank
        // ends at byte 322 and only "LONG N" is left.
        bank.setProgram (1, Bytes (c.record.begin(), c.record.begin() + (std::ptrdiff_t) c.keep));
        EXPECT_EQ (bank.getProgramName (1), c.expected);
    }
}

TEST (BankProgram, RenameWritesTwelveStorableCharacters)
{
    struct Case { juce::String text; Bytes expected; };
    // Starts from twelve spaces and overwrites from the front, just as a short name is expected to
    // be filled up.
    auto padded = [] (std::initializer_list<int> codes)
    {
        Bytes b (12, 32);
        size_t i = 0;
        for (int c : codes)
            b[i++] = (juce::uint8) c;
        return b;
    };

    // The cases sit on the edges of what can be stored: 20, 126 and 159 are kept, while 19, 160
    // and 233 become spaces. Longer text is cut after 12 characters and an empty one leaves 12
    // spaces.
    const Case cases[] =
    {
        { "ABCDEFGHIJKLMNOPQRSTUVWX", padded ({ 'A','B','C','D','E','F','G','H','I','J','K','L' }) },
        { "Pad",                      padded ({ 'P','a','d' }) },
        { juce::String::charToString (233) + "~", padded ({ 32, 126 }) },
        { juce::String::charToString (19) + juce::String::charToString (20), padded ({ 32, 20 }) },
        { juce::String::charToString (159) + juce::String::charToString (160), padded ({ 159, 32 }) },
        { "",                         padded ({}) },
    };

    for (const auto& c : cases)
    {
        const auto bank = makeBank (3);
        bank->renameProgram (1, c.text);

        const auto p = bank->getProgram (1);
        EXPECT_EQ (Bytes (p.begin(), p.begin() + 12), c.expected) << c.text;
        EXPECT_EQ (p[12], 2);                                   // the category byte is untouched
        // The neighbours on both sides must be unchanged, since the name is written into the
        // middle of a three-program bank.
        EXPECT_EQ (bank->getProgram (0), markedRecord (0));
        EXPECT_EQ (bank->getProgram (2), markedRecord (2));
    }
}

//==============================================================================
namespace
{
// Builds 300 program dump messages of 376 bytes: 9 of header, 366 of packed data and the end byte,
// 112,800 in all. Message i carries mark i + 11 whatever number its header gives.
juce::MemoryBlock dumpBank (int firstNumber)
{
    juce::MemoryBlock block;
    for (int i = 0; i < 300; ++i)
    {
        const auto record = markedRecord (i + 10);
        const int number = firstNumber + i;
        // SysEx data bytes have 7 bits, so the number is split in two, low part first: 250 goes
        // out as 122 and 1.
        const juce::uint8 header[] = { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x4C,
                                       (juce::uint8) (number % 128), (juce::uint8) ((number / 128) & 0x7f) };
        block.append (header, sizeof (header));
        block.append (karvex::packProgramData (record.data(), record.size()).getData(), 366);
        const juce::uint8 end = 0xF7;
        block.append (&end, 1);
    }
    return block;
}
}

TEST (BankProgram, ImportTakesOnlyWholeBanks)
{
    struct Case { const char* what; juce::MemoryBlock block; bool changes; int markOfProgram0; };

    Bytes plain (94'800);
    for (int n = 0; n < 300; ++n)
        std::fill (plain.begin() + n * 316, plain.begin() + (n + 1) * 316, (juce::uint8) (n + 100));

    // The size decides what is taken: 94,800 bytes are plain programs and 112,800 are dumps, while
    // one byte more or less is refused. Dumps numbered from 250 give the same bank as those from
    // 0, so a program's place follows its position in the block, not its number.
    const Case cases[] =
    {
        { "94,800 bytes: the programs as they are", juce::MemoryBlock (plain.data(), plain.size()), true, 100 },
        { "300 dumps", dumpBank (0), true, 11 },
        { "300 dumps numbered 250 and up", dumpBank (250), true, 11 },
        { "94,801 bytes", juce::MemoryBlock (94'801, true), false, 1 },
        { "94,799 bytes", juce::MemoryBlock (94'799, true), false, 1 },
        { "112,801 bytes", juce::MemoryBlock (112'801, true), false, 1 },
        { "nothing", juce::MemoryBlock(), false, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto bank = makeBank (300);
        const auto before = bank->data;
        // A copy, because the import empties the block it is given, even when it refuses it.
        auto block = c.block;

        bank->importBankData (block);

        EXPECT_EQ (block.getSize(), 0u);
        ASSERT_EQ (bank->data.size(), 94'800u);
        EXPECT_EQ (bank->data != before, c.changes);
        EXPECT_EQ (bank->getProgram (0).front(), c.markOfProgram0);
        if (c.changes)
        {
            // The marks wrap in a byte: 100 + 299 gives 143 for the plain programs and 11 + 299
            // gives 54 for the dumps.
            EXPECT_EQ (bank->getProgram (299).front(), (juce::uint8) (c.markOfProgram0 + 299));
        }
    }
}

TEST (BankProgram, ImportIntoAnEmptyBankBuildsIt)
{
    Bank_Program bank ("", 1);
    bank.importBankData (dumpBank (0));
    ASSERT_EQ (bank.data.size(), 94'800u);
    // Message 123 was built from record 123 + 10, so every byte of this program is 134.
    EXPECT_EQ (bank.getProgram (123), markedRecord (133));
}

TEST (BankProgram, SubBankImportFillsOneHundredSlots)
{
    // The marks run from 200 to 249 and then repeat, which keeps them within a byte.
    Bytes hundred (31'600);
    for (int n = 0; n < 100; ++n)
        std::fill (hundred.begin() + n * 316, hundred.begin() + (n + 1) * 316, (juce::uint8) (200 + n % 50));

    for (int sub = 0; sub < 3; ++sub)
    {
        const auto bank = makeBank (300);
        juce::MemoryBlock block (hundred.data(), hundred.size());
        bank->importSubBank (sub, block);

        EXPECT_EQ (block.getSize(), 0u);
        ASSERT_EQ (bank->data.size(), 94'800u);
        for (int n = 0; n < 300; ++n)
        {
            const bool inside = n / 100 == sub;
            // Inside the chosen hundred the new marks are expected, elsewhere the old ones. With
            // sub 1, program 150 gives 200 + 50 % 50 = 200 and program 99 keeps 100.
            ASSERT_EQ (bank->getProgram (n).front(), inside ? 200 + (n % 100) % 50 : (n + 1) & 0xff) << "sub " << sub << " program " << n;
        }
    }

    struct Refused { int sub; int size; };
    // Two sizes that are off by one, then the right size with a sub-bank outside 0 to 2. INT_MAX
    // would overflow if it were multiplied by the sub-bank size before the range check.
    for (const auto& [sub, size] : { Refused { 0, 31'601 }, Refused { 1, 31'599 }, Refused { 3, 31'600 },
                                     Refused { -1, 31'600 }, Refused { INT_MAX, 31'600 } })
    {
        const auto bank = makeBank (300);
        const auto before = bank->data;
        juce::MemoryBlock block ((size_t) size, true);
        bank->importSubBank (sub, block);
        EXPECT_EQ (bank->data, before) << "sub " << sub << " size " << size;
        EXPECT_EQ (block.getSize(), 0u);
    }
}

//==============================================================================
TEST (BankProgram, FactoryProgramsComeFromTheBanksModel)
{
    for (int variant : { 0, 1, 2 })
    {
        SCOPED_TRACE ("variant " + std::to_string (variant));
        const auto image = karvex::getFactoryImage (variant);
        ASSERT_EQ (image.size, 94'852u);
        // The programs start 13 bytes into the image; 39 more bytes follow them, which must not
        // reach the bank.
        const Bytes programs (image.data + 13, image.data + 13 + 94'800);

        Bank_Program restored ("Program Bank", (juce::uint8) variant);
        // Starts with a program of its own, so that the comparison shows it was replaced and not
        // kept in front of the factory programs.
        restored.setProgram (0, markedRecord (1));
        restored.restoreFactoryBank();
        EXPECT_EQ (restored.data, programs);

        Bank_Program appended ("Program Bank", (juce::uint8) variant);
        appended.appendFactoryBank();
        EXPECT_EQ (appended.data, programs);

        // A full bank has no room for more.
        appended.appendFactoryBank();
        EXPECT_EQ (appended.data.size(), 94'800u);
    }

    // These compare addresses, not contents: variants 1 and 2 share one image and variant 0 has
    // its own.
    EXPECT_NE (karvex::getFactoryImage (0).data, karvex::getFactoryImage (1).data);
    EXPECT_EQ (karvex::getFactoryImage (1).data, karvex::getFactoryImage (2).data);
}

TEST (BankProgram, ProgramHolderGetsTheFirst201ProgramsOfTheFirstModel)
{
    const auto holder = karvex::loadFactoryImage();
    // 201 programs of 316 bytes, without the 13 bytes that precede them in the image.
    ASSERT_EQ (holder.getSize(), 63'516u);

    const auto image = karvex::getFactoryImage (0);
    EXPECT_EQ (std::memcmp (holder.getData(), image.data + 13, 63'516), 0);

    // The holder drops program 0 and keeps 200 programs.
    EXPECT_EQ (holder.getSize() - 316, 63'200u);
}
