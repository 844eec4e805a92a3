#pragma once

#include "model/Bank_Program.h"
#include "model/ParameterTable.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace karvex
{

/** The state a host keeps in its project, and the one-program chunk that
    preset files and library programs travel in.

    BankChunk, 95,141 bytes: "ZEB3KarvexBank" "Version100", the 300 programs
    of the Program Bank, the edit buffer, and the current host program's low
    eight bits.
    ProgramChunk, 344 bytes: "ZEB3KarvexSettings" "Version100", one program.

    The headers are written but never checked on reading: the readers go by
    length alone, as stored projects expect.

    Host values, after the BankChunk's 95,141 bytes: what the host shows of
    the plug-in beyond the Program Bank and the edit buffer, so that a
    reopened project reads back exactly what was left (the program number,
    volume and pan) and a host that writes back the values it reads changes
    nothing. Big-endian numbers:

        offset  size    content
        0       4       the tag "KXHV"
        4       4       n, the number of bytes of the body
        8       n       body: 2 bytes the current host program (0-299, the
                        whole number, which the BankChunk's last byte holds
                        only modulo 256), 2 bytes the number of values m, then
                        m pairs of a parameter id (2 bytes) and its value
                        (4 bytes, signed); today the ids 1000, 1001 and 1002
        8 + n   4       CRC-32 of the tag, the length and the body

    Readers of earlier versions take the first 95,141 bytes and never look
    further, so they restore such a state as they always did. This reader
    takes the host values only when the tag, the length, the checksum and
    every value fit; a damaged block is ignored as a whole and the state
    restores as one without it. A state without the block (saved by an
    earlier version, or cut short) restores exactly as before; its program
    number is then the current host program. A longer body (a later version's
    further values) is read as far as this version knows the ids. */
namespace StateChunks
{
    constexpr const char* bankHeader = "ZEB3KarvexBank";
    constexpr const char* programHeader = "ZEB3KarvexSettings";
    constexpr const char* versionText = "Version100";

    constexpr int bankHeaderSize = 24;
    constexpr int programHeaderSize = 28;
    constexpr int recordSize = ParameterTable::programRecordSize;
    constexpr int numPrograms = Bank_Program::programCount;

    constexpr int bankProgramsOffset = bankHeaderSize;                              // 24
    constexpr int bankEditBufferOffset = bankProgramsOffset + numPrograms * recordSize;  // 94,824
    constexpr int bankCurrentProgramOffset = bankEditBufferOffset + recordSize;     // 95,140
    constexpr int bankChunkSize = bankCurrentProgramOffset + 1;                     // 95,141
    constexpr int programChunkSize = programHeaderSize + recordSize;                // 344

    /** Appends a BankChunk of the bank, the edit buffer record and the current
        host program (its low eight bits; a negative number is stored as 0). */
    void appendBankChunk (juce::MemoryBlock& destination, const Bank_Program& programBank,
                          const juce::MemoryBlock& editBuffer, int currentHostProgram);

    /** Empties destination and writes a ProgramChunk holding the record (a
        shorter record is padded with zeros). */
    void makeProgramChunk (const juce::MemoryBlock& record, juce::MemoryBlock& destination);

    /** The stored byte holds only 0-255, so a current program of 256-299 is
        saved as 0-43. It is told apart by the edit buffer saved beside it,
        which is normally that program, perhaps edited: when the stored byte b
        is below 44 and program b + 256 of the restored bank resembles the
        saved edit buffer more than program b does (the same record beats the
        same name, which beats neither), the current program was b + 256. */
    int restoreCurrentProgram (int storedByte, const Bank_Program& programBank, const juce::uint8* editBuffer);

    //==============================================================================
    constexpr const char* hostValuesTag = "KXHV";
    constexpr int hostValuesOffset = bankChunkSize;        // 95,141

    /** The ids whose values the host-values block carries. */
    constexpr std::array<int, 3> hostValueIds { ParameterTable::idProgramNumber, ParameterTable::idVolume, ParameterTable::idPan };
    constexpr int hostValuesHeaderSize = 8;                 // tag, length
    constexpr int hostValuesChecksumSize = 4;

    /** What this version writes: the 95,141 bytes and its host values. */
    constexpr int hostValuesBlockSize = hostValuesHeaderSize + 4 + 6 * (int) hostValueIds.size() + hostValuesChecksumSize;   // 34
    constexpr int stateChunkSize = bankChunkSize + hostValuesBlockSize;                             // 95,175

    struct HostValues
    {
        int currentHostProgram = 0;
        std::vector<std::pair<int, int>> values;    // (id, value)
    };

    /** Appends the host-values block. */
    void appendHostValues (juce::MemoryBlock& destination, const HostValues& hostValues);

    /** The host-values block of a whole state chunk, when it is there and
        intact, and every value lies in its parameter's range (ids this
        version does not carry are skipped). */
    std::optional<HostValues> readHostValues (const juce::uint8* chunk, size_t size, const ParameterTable& table);

    /** CRC-32 (the polynomial of zip and PNG). */
    juce::uint32 crc32 (const juce::uint8* data, size_t size) noexcept;
}

} // namespace karvex
