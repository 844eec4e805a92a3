/*
 * Builds and reads the byte layouts in which the plug-in's state is stored. A full state is made
 * by appendBankChunk followed by appendHostValues on the same destination, because readHostValues
 * looks for its block at a fixed offset right behind the bank chunk. The bank chunk keeps just one
 * byte of the host program, so restoreCurrentProgram works out the lost part by comparing records,
 * while the host-values block carries the whole number under a checksum.
 */
#include "plugin/StateChunks.h"

#include <algorithm>

namespace karvex
{
namespace StateChunks
{

namespace
{
    // The terminating zero is left out, so the 18 and 10 characters of the program header and
    // version add up to programHeaderSize, 28.
    void appendText (juce::MemoryBlock& destination, const char* text)
    {
        destination.append (text, std::strlen (text));
    }

    // How closely program index of the bank resembles a saved edit buffer:
    // 2 the same record, 1 the same name, 0 neither.
    int likeness (const Bank_Program& bank, int index, const juce::uint8* record)
    {
        constexpr size_t nameBytes = 12;
        const auto program = bank.getProgram (index);

        // Both comparisons below read from the program's start, so one of another length is ruled
        // out before its bytes are touched.
        if (program.size() != (size_t) recordSize)
            return 0;
        if (std::memcmp (program.data(), record, (size_t) recordSize) == 0)
            return 2;
        return std::memcmp (program.data(), record, nameBytes) == 0 ? 1 : 0;
    }
}

void appendBankChunk (juce::MemoryBlock& destination, const Bank_Program& programBank,
                      const juce::MemoryBlock& editBuffer, int currentHostProgram)
{
    // One zero-filled block in place, then each part copied into it once:
    // a shorter bank or edit buffer leaves its missing bytes 0.
    const auto start = destination.getSize();
    destination.setSize (start + (size_t) bankChunkSize, true);
    // Taken after setSize, since growing the block may move its storage. Offsets count from start,
    // which keeps whatever destination already held.
    auto* chunk = static_cast<juce::uint8*> (destination.getData()) + start;

    const auto headerLength = std::strlen (bankHeader);
    std::memcpy (chunk, bankHeader, headerLength);
    std::memcpy (chunk + headerLength, versionText, std::strlen (versionText));

    std::memcpy (chunk + bankProgramsOffset, programBank.data.data(),
                 juce::jmin (programBank.data.size(), (size_t) (numPrograms * recordSize)));
    std::memcpy (chunk + bankEditBufferOffset, editBuffer.getData(), juce::jmin (editBuffer.getSize(), (size_t) recordSize));
    // Program 299 is stored as 43 (299 - 256), and -1 as 0.
    chunk[bankCurrentProgramOffset] = (juce::uint8) (juce::jmax (0, currentHostProgram) & 0xFF);
}

void makeProgramChunk (const juce::MemoryBlock& record, juce::MemoryBlock& destination)
{
    destination.reset();
    appendText (destination, programHeader);
    appendText (destination, versionText);

    juce::MemoryBlock padded ((size_t) recordSize, true);
    padded.copyFrom (record.getData(), 0, juce::jmin (record.getSize(), (size_t) recordSize));
    destination.append (padded.getData(), padded.getSize());
}

int restoreCurrentProgram (int storedByte, const Bank_Program& programBank, const juce::uint8* editBuffer)
{
    constexpr int wrap = 256;

    // Bytes from 44 up have no second reading, as 44 + 256 is already 300. With byte 5, programs 5
    // and 261 compete: if just 261 shares the edit buffer's name, it wins 1 to 0. A tie keeps the
    // stored byte.
    if (storedByte >= 0 && storedByte + wrap < numPrograms
        && likeness (programBank, storedByte + wrap, editBuffer) > likeness (programBank, storedByte, editBuffer))
        return storedByte + wrap;

    return storedByte;
}

//==============================================================================
namespace
{
    constexpr size_t hostProgramBytes = 2, countBytes = 2, pairBytes = 6;

    // Writes the low bytes of v, highest first: 1000 (0x03E8) in 2 bytes becomes 03 E8. Higher
    // bits are dropped.
    void putBigEndian (juce::MemoryOutputStream& out, juce::uint32 v, int bytes)
    {
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
            out.writeByte ((char) ((v >> shift) & 0xFF));
    }

    // Does no bounds check, so the caller must know that p has this many bytes.
    juce::uint32 bigEndianAt (const juce::uint8* p, int bytes) noexcept
    {
        juce::uint32 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    bool isCarried (int id) noexcept
    {
        return std::find (hostValueIds.begin(), hostValueIds.end(), id) != hostValueIds.end();
    }
}

juce::uint32 crc32 (const juce::uint8* data, size_t size) noexcept
{
    juce::uint32 crc = 0xFFFFFFFFu;

    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        // The subtraction gives a mask of all ones when the low bit is set and 0 otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }

    return ~crc;
}

void appendHostValues (juce::MemoryBlock& destination, const HostValues& hostValues)
{
    // Built apart from destination so that the checksum covers this block alone.
    juce::MemoryOutputStream block;
    block.write (hostValuesTag, 4);
    // Three values give 2 + 2 + 3 * 6 = 22 bytes of body, and 34 with header and checksum.
    putBigEndian (block, (juce::uint32) (hostProgramBytes + countBytes + pairBytes * (size_t) hostValues.values.size()), 4);
    // Clamped because readHostValues rejects a block whose program is 300 or more.
    putBigEndian (block, (juce::uint32) juce::jlimit (0, numPrograms - 1, hostValues.currentHostProgram), 2);
    putBigEndian (block, (juce::uint32) hostValues.values.size(), 2);

    for (const auto& [id, value] : hostValues.values)
    {
        putBigEndian (block, (juce::uint32) id, 2);
        putBigEndian (block, (juce::uint32) value, 4);
    }

    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    putBigEndian (block, crc32 (bytes, block.getDataSize()), 4);
    destination.append (block.getData(), block.getDataSize());
}

std::optional<HostValues> readHostValues (const juce::uint8* chunk, size_t size, const ParameterTable& table)
{
    const auto start = (size_t) hostValuesOffset;

    if (chunk == nullptr || size < start + (size_t) (hostValuesHeaderSize + hostValuesChecksumSize))
        return std::nullopt;

    const auto* block = chunk + start;
    // Cannot wrap below zero after the size check above. For a chunk of 95,175 bytes it is 22.
    const auto available = size - start - (size_t) (hostValuesHeaderSize + hostValuesChecksumSize);
    const auto bodySize = (size_t) bigEndianAt (block + 4, 4);

    if (std::memcmp (block, hostValuesTag, 4) != 0 || bodySize > available || bodySize < hostProgramBytes + countBytes)
        return std::nullopt;

    const auto* body = block + hostValuesHeaderSize;
    const auto count = (size_t) bigEndianAt (body + hostProgramBytes, 2);

    // The pairs must fit the body, but the body may be longer; its extra bytes still count in the
    // checksum.
    if (bodySize < hostProgramBytes + countBytes + count * pairBytes
         || bigEndianAt (body + bodySize, 4) != crc32 (block, (size_t) hostValuesHeaderSize + bodySize))
        return std::nullopt;

    HostValues result;
    result.currentHostProgram = (int) bigEndianAt (body, 2);

    if (result.currentHostProgram >= numPrograms)
        return std::nullopt;

    for (size_t i = 0; i < count; ++i)
    {
        const auto* pair = body + hostProgramBytes + countBytes + i * pairBytes;
        const auto id = (int) bigEndianAt (pair, 2);
        // The step through int32 brings back the sign: FF FF FF FF reads as -1.
        const auto value = (int) (juce::int32) bigEndianAt (pair + 2, 4);

        // Skipped before the table is indexed, so an unknown id from the chunk is not used as an
        // index.
        if (! isCarried (id))
            continue;

        const int lo = table.minimum[(size_t) id];
        const int hi = juce::jmax (lo, (int) table.maximum[(size_t) id].get());

        if (value < lo || value > hi)
            return std::nullopt;

        result.values.push_back ({ id, value });
    }

    return result;
}

} // namespace StateChunks
} // namespace karvex
