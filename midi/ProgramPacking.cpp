/*
 * Converts program records between their 316 plain bytes and the 366 bytes of 7-bit data sent over
 * MIDI. Both directions handle the 45 full groups in a loop and then the single byte left over,
 * using the same layout constants, so a change to one must be matched in the other.
 * unpackProgramDump finds the packed data from the message length alone and leaves the bit work to
 * unpackProgramData. No state is kept between calls.
 */
#include "midi/ProgramPacking.h"

namespace karvex
{

namespace
{
    constexpr juce::uint8 topBit = 0x80;
    constexpr juce::uint8 lowSevenBits = 0x7f;

    // The last record byte (315) forms a group of its own; the four zero bytes
    // that pad the record to 320 add nothing but zeros to it.
    constexpr int lastRecordByte = kFullPackGroups * kPackGroupBytes;            // 315
    constexpr int lastGroupHeader = kFullPackGroups * kPackedGroupSize;          // 360

    static_assert (lastRecordByte == kProgramRecordSize - 1, "one byte is left for the last group");
    // The last group: its header, byte 315 and the four padding bytes.
    static_assert (lastGroupHeader + 1 + 1 + 4 == kPackedProgramSize, "packed size");
}

juce::MemoryBlock packProgramData (const juce::uint8* record, size_t length)
{
    // The block starts zeroed, which already supplies the four padding bytes at 362 to 365.
    juce::MemoryBlock packed ((size_t) kPackedProgramSize, true);
    auto* out = static_cast<juce::uint8*> (packed.getData());

    // Reads past the end of the record, or from a null one, give 0, so the loops below need no
    // length checks.
    auto byteAt = [record, length] (int position) -> juce::uint8
    {
        return record != nullptr && (size_t) position < length ? record[position] : 0;
    };

    for (int g = 0; g < kFullPackGroups; ++g)
    {
        juce::uint8 header = 0;
        auto* group = out + g * kPackedGroupSize;

        for (int k = 0; k < kPackGroupBytes; ++k)
        {
            const auto b = byteAt (g * kPackGroupBytes + k);
            // Bit k of the header is the top bit of byte k. A group starting 80 01 FF, with zeros
            // after, gives header 05 and data 00 01 7F.
            header = (juce::uint8) (header | ((b >> 7) << k));
            group[1 + k] = (juce::uint8) (b & lowSevenBits);
        }

        group[0] = header;
    }

    const auto last = byteAt (lastRecordByte);
    // With one byte in the group only bit 0 of the header is used.
    out[lastGroupHeader] = (juce::uint8) (last >> 7);
    out[lastGroupHeader + 1] = (juce::uint8) (last & lowSevenBits);
    return packed;
}

juce::MemoryBlock packProgramData (const juce::MemoryBlock& record)
{
    return packProgramData (static_cast<const juce::uint8*> (record.getData()), record.getSize());
}

void unpackProgramData (const juce::uint8* packed, juce::uint8* record) noexcept
{
    for (int g = 0; g < kFullPackGroups; ++g)
    {
        const auto* group = packed + g * kPackedGroupSize;
        const auto header = group[0];

        // The mask drops a stray top bit in the packed byte, so the restored top bit comes from
        // the header alone.
        for (int k = 0; k < kPackGroupBytes; ++k)
            record[g * kPackGroupBytes + k] = (juce::uint8) ((group[1 + k] & lowSevenBits)
                                                             | (((header >> k) & 1) != 0 ? topBit : 0));
    }

    record[lastRecordByte] = (juce::uint8) ((packed[lastGroupHeader + 1] & lowSevenBits)
                                            | ((packed[lastGroupHeader] & 1) != 0 ? topBit : 0));
}

juce::MemoryBlock unpackProgramDump (const juce::uint8* message, size_t length)
{
    int dataOffset = -1;

    if (length == (size_t) kCurrentProgramDumpSize)
        dataOffset = kCurrentProgramDumpDataOffset;
    else if (length == (size_t) kProgramDumpSize)
        dataOffset = kProgramDumpDataOffset;

    // An empty block is the failure result; a successful one holds 316 bytes.
    if (dataOffset < 0 || message == nullptr)
        return {};

    juce::MemoryBlock record ((size_t) kProgramRecordSize, true);
    // The data ends one byte before the message does (7 + 366 + 1 = 374, 9 + 366 + 1 = 376), so
    // the read stays inside the message and leaves out the closing F7.
    unpackProgramData (message + dataOffset, static_cast<juce::uint8*> (record.getData()));
    return record;
}

juce::MemoryBlock unpackProgramDump (const juce::MemoryBlock& message)
{
    return unpackProgramDump (static_cast<const juce::uint8*> (message.getData()), message.getSize());
}

} // namespace karvex
