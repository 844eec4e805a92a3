// The program holder: names stamped into records and read back, and the
// record sizes it takes or ignores.
#include "librarian/Pesk_Program.h"
#include "model/Bank_Program.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace karvex;

namespace
{
// Fills a block with a run of 50 byte values from first on, over and over: 65 to 114 by default.
// Blocks of different first values differ at every shared position, so a test can tell which one
// it got.
juce::MemoryBlock recordOf (size_t size, juce::uint8 first = 0x41)
{
    juce::MemoryBlock block (size);
    for (size_t i = 0; i < size; ++i)
        block[i] = (char) (first + i % 50);
    return block;
}

// Reads at most 12 bytes and fewer from a shorter holder, so it never runs past the block. The
// bytes are unsigned, so that 130 compares as 130.
std::vector<juce::uint8> nameBytes (const Pesk_Program& p)
{
    const auto* b = static_cast<const juce::uint8*> (p.getData().getData());
    return std::vector<juce::uint8> (b, b + juce::jmin ((size_t) 12, p.getData().getSize()));
}

// Takes one byte per character and does not check the length: a literal with a miscounted space
// shows up as a vector of the wrong size.
std::vector<juce::uint8> codes (const juce::String& twelve)
{
    std::vector<juce::uint8> v;
    for (int i = 0; i < twelve.length(); ++i)
        v.push_back ((juce::uint8) twelve[i]);
    return v;
}
} // namespace

TEST (PeskProgram, SetNameStampsTwelveNameBytes)
{
    struct Case
    {
        const char* shows;
        juce::String name;
        std::vector<juce::uint8> stored;
    };

    // The codes 20 to 159 are stored as they are and others become a space, 32; the cases stand on
    // both sides of these limits. The é is code 233, so "Café" is stored as "Caf" and nine spaces.
    const Case cases[] = {
        { "20 characters keep their first 12", "Warm Analog Pad Deep", codes ("Warm Analog ") },
        { "4 characters get eight spaces", "Bass", codes ("Bass        ") },
        { "an accented letter above 159 is a space", juce::String::fromUTF8 ("Caf\xc3\xa9"), codes ("Caf         ") },
        { "code 130 stays 130", juce::String ("Ab") + juce::String::charToString (130), { 'A', 'b', 130, 32, 32, 32, 32, 32, 32, 32, 32, 32 } },
        { "codes 20-31 are stored", juce::String::charToString (20) + "x", { 20, 'x', 32, 32, 32, 32, 32, 32, 32, 32, 32, 32 } },
        { "a code below 20 is a space", juce::String::charToString (19) + "x", codes (" x          ") },
        { "empty", {}, codes ("            ") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shows);

        // A whole record keeps its other bytes; an empty holder gets 12.
        Pesk_Program whole;
        const auto record = recordOf (316);
        whole.setData (record);
        whole.setName (c.name);
        EXPECT_EQ (nameBytes (whole), c.stored);
        EXPECT_EQ (whole.getData().getSize(), 316u);
        // The 304 bytes after the name, 316 - 12, are compared with the block given to setData, so
        // a name written too long would show here.
        EXPECT_EQ (std::memcmp (whole.getData().begin() + 12, record.begin() + 12, 304), 0);
        EXPECT_EQ (whole.name.length(), 12);

        Pesk_Program empty;
        empty.setName (c.name);
        EXPECT_EQ (nameBytes (empty), c.stored);
        EXPECT_EQ (empty.getData().getSize(), 12u);

        // The holder, the bank and the library agree on every byte.
        Bank_Program bank ("b", 0);
        bank.renameProgram (0, c.name);
        EXPECT_EQ (bank.getProgram (0), c.stored);
    }
}

// Reading is not the mirror of writing: setName keeps code 20 in the record, yet getName shows
// that byte as "A". A name can therefore read back differently from how it was set.
TEST (PeskProgram, GetNameReadsLowBytesAndMissingOnesAsA)
{
    struct Case
    {
        const char* shows;
        juce::MemoryBlock data;
        juce::String name;
    };

    auto zeros = juce::MemoryBlock (316, true);
    // The length 5 leaves out the literal's closing zero, so the holder really ends after "!".
    auto five = juce::MemoryBlock ("Lead!", 5);
    auto low = juce::MemoryBlock ("\x14\x1f Pad        ", 12);
    // The literal is split because a hex escape takes in as many hex digits as follow, and "a" and
    // "b" are such digits.
    auto high = juce::MemoryBlock ("\x82\xff" "ab", 4);

    const Case cases[] = {
        { "name bytes 0 read twelve A", zeros, "AAAAAAAAAAAA" },
        { "a 5-byte holder reads its 5 and seven A", five, "Lead!AAAAAAA" },
        { "bytes 20-31 read as A", low, "AA Pad      " },
        { "bytes 128-255 read as U+0080-U+00FF", high,
          juce::String::charToString (0x82) + juce::String::charToString (0xff) + "abAAAAAAAA" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shows);
        Pesk_Program holder;
        // The member is set directly: setData would ignore these blocks unless they had 316 bytes.
        holder.data = c.data;
        EXPECT_EQ (holder.getName(), c.name);
        // getName also leaves its result in the name member, so this check has to follow the call.
        EXPECT_EQ (holder.name, c.name);
    }
}

TEST (PeskProgram, TakesWholeRecordsAndGivesWholeBlocks)
{
    const auto original = recordOf (316, 0x30);

    // setData ignores a block of any other size.
    for (size_t size : { 0u, 315u, 317u })
    {
        // The holder starts with a record, so that ignoring a block can be told from being emptied
        // by it, above all for size 0.
        Pesk_Program holder;
        holder.setData (original);
        holder.setData (recordOf (size, 0x60));
        EXPECT_EQ (holder.getData(), original) << size;
    }

    // takeBytes keeps the first 316 and empties what it was given.
    std::vector<juce::uint8> big (400);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = (juce::uint8) i;

    Pesk_Program taken;
    taken.takeBytes (big);
    EXPECT_TRUE (big.empty());
    // Clearing a vector keeps its memory; a capacity of 0 shows that the memory was given up as
    // well.
    EXPECT_EQ (big.capacity(), 0u);
    ASSERT_EQ (taken.getData().getSize(), 316u);
    // Byte 315 of the source holds 315 - 256 = 59. The cast keeps the comparison unsigned whatever
    // the sign of char.
    EXPECT_EQ ((juce::uint8) taken.getData()[315], 315 % 256);

    auto block = recordOf (100);
    // Unlike setData, takeBytes accepts a short block, and the 100 bytes replace the 316 held
    // before.
    taken.takeBytes (block);
    EXPECT_TRUE (block.isEmpty());
    EXPECT_EQ (taken.getData().getSize(), 100u);

    // A 12-byte holder: those 12, then 304 zeros, category 0.
    Pesk_Program named;
    named.setName ("Strings");
    const auto whole = named.getProgramBlock();
    ASSERT_EQ (whole.getSize(), 316u);
    EXPECT_EQ (std::memcmp (whole.getData(), "Strings     ", 12), 0);
    EXPECT_EQ (whole, [&] { auto z = juce::MemoryBlock (316, true); z.copyFrom ("Strings     ", 0, 12); return z; }());
    // The holder has 12 bytes, so byte 12, where the category lies, is not there and counts as 0.
    EXPECT_EQ (named.getCategory(), 0);

    // The category is byte 12 of a whole record.
    auto withCategory = recordOf (316);
    // The pattern would put 65 + 12 = 77 here; a 5 shows that the category comes from this byte.
    withCategory[12] = 5;
    Pesk_Program full;
    full.setData (withCategory);
    EXPECT_EQ (full.getCategory(), 5);
    EXPECT_EQ (full.getProgramBlock(), withCategory);
}

// Both ends of the range, 20 and 159, are kept, and their neighbours 19 and 160 give a space. So
// does a text that is not exactly one character, whether longer or empty.
TEST (PeskProgram, CodeForCharacterTakesOneCharacterOfTheStoredRange)
{
    EXPECT_EQ (Pesk_Program::codeForCharacter ("A"), 'A');
    EXPECT_EQ (Pesk_Program::codeForCharacter (juce::String::charToString (20)), 20);
    EXPECT_EQ (Pesk_Program::codeForCharacter (juce::String::charToString (159)), 159);
    EXPECT_EQ (Pesk_Program::codeForCharacter (juce::String::charToString (160)), 32);
    EXPECT_EQ (Pesk_Program::codeForCharacter (juce::String::charToString (19)), 32);
    EXPECT_EQ (Pesk_Program::codeForCharacter ("AB"), 32);
    EXPECT_EQ (Pesk_Program::codeForCharacter ({}), 32);
}
