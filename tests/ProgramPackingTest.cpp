/*
 * Checks how a 316-byte program record is packed into MIDI's 7-bit data bytes and read back out of
 * a whole SysEx message. Seven record bytes become eight: first a byte holding their top bits,
 * then the low seven bits of each. The tests fix this layout byte by byte, then send records
 * through packing, makeDump's framing and unpacking, and last try records and messages of other
 * lengths.
 */
#include "midi/ProgramPacking.h"

#include <gtest/gtest.h>

#include <random>

using namespace karvex;

namespace
{
using Bytes = std::vector<juce::uint8>;

Bytes toBytes (const juce::MemoryBlock& block)
{
    const auto* p = static_cast<const juce::uint8*> (block.getData());
    return Bytes (p, p + block.getSize());
}

/** A numbered program dump (function 0x4C) around a packed record. */
Bytes makeDump (const Bytes& record, int number, bool numbered = true)
{
    Bytes message { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, (juce::uint8) (numbered ? 0x4C : 0x40) };
    if (numbered)
    {
        // SysEx data bytes must stay below 0x80, so the number is split in base 128, low part
        // first: 299 goes out as 43, 2.
        message.push_back ((juce::uint8) (number % 128));
        message.push_back ((juce::uint8) (number / 128));
    }
    const auto packed = toBytes (packProgramData (record.data(), record.size()));
    message.insert (message.end(), packed.begin(), packed.end());
    message.push_back (0xF7);
    return message;
}

Bytes randomRecord (std::mt19937& rng)
{
    Bytes r (316);
    for (auto& b : r)
        b = (juce::uint8) (rng() & 0xff);
    return r;
}
}

TEST (ProgramPacking, TopBitsGatherInEachGroupsFirstByte)
{
    const Bytes record (316, 0x80);
    const auto packed = toBytes (packProgramData (record.data(), record.size()));

    // 316 bytes are 45 full groups of seven and one byte over: 45 * 8 = 360, plus a tail of 6.
    ASSERT_EQ (packed.size(), 366u);
    for (int g = 0; g < 45; ++g)
    {
        ASSERT_EQ (packed[(size_t) (8 * g)], 0x7F) << "group " << g;
        for (int k = 1; k < 8; ++k)
            ASSERT_EQ (packed[(size_t) (8 * g + k)], 0x00) << "group " << g;
    }

    // The leftover byte takes two places, its top bit and its low bits; the other four are zero
    // filling.
    const Bytes tail (packed.begin() + 360, packed.end());
    EXPECT_EQ (tail, (Bytes { 0x01, 0x00, 0x00, 0x00, 0x00, 0x00 }));

    const auto dump = makeDump (record, 0);
    EXPECT_EQ (toBytes (unpackProgramDump (dump.data(), dump.size())), record);
}

TEST (ProgramPacking, EachBitLandsInItsPlace)
{
    Bytes record (316, 0);
    record[8] = 0xFF;     // group 1, byte 1
    record[315] = 0x81;   // the last group's only byte
    const auto packed = toBytes (packProgramData (record.data(), record.size()));

    // Record byte 8 is the second of group 1 (bytes 7 to 13), so its top bit becomes bit 1 of
    // packed[8] and its low bits go to packed[10].
    EXPECT_EQ (packed[8], 0x02);
    EXPECT_EQ (packed[10], 0x7F);
    EXPECT_EQ (packed[360], 0x01);
    EXPECT_EQ (packed[361], 0x01);
    for (auto b : packed)
        ASSERT_LT (b, 0x80);
}

TEST (ProgramPacking, RandomRecordsComeBackFromBothDumpKinds)
{
    std::mt19937 rng (1234);

    for (int n = 0; n < 300; ++n)
    {
        const auto record = randomRecord (rng);
        const auto packed = toBytes (packProgramData (record.data(), record.size()));
        for (auto b : packed)
            ASSERT_LT (b, 0x80) << "record " << n;

        for (bool numbered : { true, false })
        {
            const auto dump = makeDump (record, n, numbered);
            // Nine header bytes or seven, then 366 packed bytes and the closing 0xF7.
            ASSERT_EQ (dump.size(), numbered ? 376u : 374u);
            ASSERT_EQ (toBytes (unpackProgramDump (dump.data(), dump.size())), record) << "record " << n;
        }
    }
}

TEST (ProgramPacking, ShortRecordsPackAsIfPaddedAndLongOnesAreCut)
{
    std::mt19937 rng (9);
    auto record = randomRecord (rng);

    Bytes shortRecord (record.begin(), record.begin() + 10);
    Bytes padded = shortRecord;
    padded.resize (316, 0);
    EXPECT_EQ (toBytes (packProgramData (shortRecord.data(), shortRecord.size())),
               toBytes (packProgramData (padded.data(), padded.size())));

    Bytes longRecord = record;
    // Filler of 0xFF shows a missing cut where zeros would not: byte 316 would set bit 1 of
    // packed[360].
    longRecord.resize (400, 0xFF);
    EXPECT_EQ (toBytes (packProgramData (longRecord.data(), longRecord.size())),
               toBytes (packProgramData (record.data(), record.size())));

    EXPECT_EQ (packProgramData (nullptr, 0).getSize(), 366u);
}

TEST (ProgramPacking, OnlyTheTwoDumpLengthsUnpack)
{
    const Bytes record (316, 0x55);
    auto dump = makeDump (record, 299);

    for (size_t length : { (size_t) 0, (size_t) 9, (size_t) 373, (size_t) 375, (size_t) 377 })
    {
        // The min keeps the copy inside the 376-byte dump; for 377 the resize below adds one zero.
        Bytes message (dump.begin(), dump.begin() + (std::ptrdiff_t) std::min (length, dump.size()));
        message.resize (length, 0);
        EXPECT_EQ (unpackProgramDump (message.data(), message.size()).getSize(), 0u) << "length " << length;
    }

    // The header is not looked at: a garbled one still unpacks.
    dump[1] = 0x00;
    // Even the function byte may be wrong, so the length alone tells where the packed data starts.
    dump[6] = 0x7E;
    EXPECT_EQ (toBytes (unpackProgramDump (juce::MemoryBlock (dump.data(), dump.size()))), record);
}
