#include "plugin/StateChunks.h"

namespace karvex
{
namespace StateChunks
{

namespace
{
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
    juce::MemoryBlock chunk;
    appendText (chunk, bankHeader);
    appendText (chunk, versionText);

    juce::MemoryBlock programs ((size_t) (numPrograms * recordSize), true);
    programs.copyFrom (programBank.data.data(), 0, juce::jmin (programBank.data.size(), programs.getSize()));
    chunk.append (programs.getData(), programs.getSize());

    juce::MemoryBlock record ((size_t) recordSize, true);
    record.copyFrom (editBuffer.getData(), 0, juce::jmin (editBuffer.getSize(), (size_t) recordSize));
    chunk.append (record.getData(), record.getSize());

    const juce::uint8 current = (juce::uint8) (juce::jmax (0, currentHostProgram) & 0xFF);
    chunk.append (&current, 1);

    jassert (chunk.getSize() == (size_t) bankChunkSize);
    destination.append (chunk.getData(), chunk.getSize());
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

    if (storedByte >= 0 && storedByte + wrap < numPrograms
        && likeness (programBank, storedByte + wrap, editBuffer) > likeness (programBank, storedByte, editBuffer))
        return storedByte + wrap;

    return storedByte;
}

} // namespace StateChunks
} // namespace karvex
