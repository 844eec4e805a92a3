#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace karvex
{

/** Sizes of a program on the wire. A 316-byte program record travels as 366
    bytes of 7-bit data: the record, followed by four zero bytes, is cut into
    groups of seven, and each group becomes a byte holding the seven top bits
    followed by the seven bytes with their top bit cleared. */
constexpr int kProgramRecordSize = 316;
constexpr int kPackedProgramSize = 366;
constexpr int kPackGroupBytes = 7;                 // record bytes per group
constexpr int kPackedGroupSize = 8;                // packed bytes per group
constexpr int kFullPackGroups = 45;                // 45 x 7 = 315 record bytes

/** A current-program dump (function 0x40): header, packed record, F7. */
constexpr int kCurrentProgramDumpSize = 374;
constexpr int kCurrentProgramDumpDataOffset = 7;

/** A numbered program dump (function 0x4C): header, number as two 7-bit
    bytes, packed record, F7. */
constexpr int kProgramDumpSize = 376;
constexpr int kProgramDumpDataOffset = 9;

/** Packs a program record into its 366 wire bytes. A shorter record is packed
    as if padded with zero bytes; bytes past the 316th are not packed. */
juce::MemoryBlock packProgramData (const juce::uint8* record, size_t length);
juce::MemoryBlock packProgramData (const juce::MemoryBlock& record);

/** Unpacks the program record of a complete program dump: a 374-byte message
    carries it from byte 7, a 376-byte message from byte 9. Any other length
    gives an empty block. Header and function bytes are not checked. */
juce::MemoryBlock unpackProgramDump (const juce::uint8* message, size_t length);
juce::MemoryBlock unpackProgramDump (const juce::MemoryBlock& message);

/** Unpacks exactly kPackedProgramSize bytes into exactly kProgramRecordSize
    bytes; the caller owns both buffers. */
void unpackProgramData (const juce::uint8* packed, juce::uint8* record) noexcept;

} // namespace karvex
