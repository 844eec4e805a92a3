#pragma once

#include "model/Bank_Program.h"
#include "model/ParameterTable.h"

namespace karvex
{

/** The state a host keeps in its project, and the one-program chunk that
    preset files and library programs travel in.

    BankChunk, 95,141 bytes: "ZEB3KarvexBank" "Version100", the 300 programs
    of the Program Bank, the edit buffer, and the current host program's low
    eight bits.
    ProgramChunk, 344 bytes: "ZEB3KarvexSettings" "Version100", one program.

    The headers are written but never checked on reading: the readers go by
    length alone, as stored projects expect. */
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
}

} // namespace karvex
