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
    // One zero-filled block in place, then each part copied into it once:
    // a shorter bank or edit buffer leaves its missing bytes 0.
    const auto start = destination.getSize();
    destination.setSize (start + (size_t) bankChunkSize, true);
    auto* chunk = static_cast<juce::uint8*> (destination.getData()) + start;

    const auto headerLength = std::strlen (bankHeader);
    std::memcpy (chunk, bankHeader, headerLength);
    std::memcpy (chunk + headerLength, versionText, std::strlen (versionText));

    std::memcpy (chunk + bankProgramsOffset, programBank.data.data(),
                 juce::jmin (programBank.data.size(), (size_t) (numPrograms * recordSize)));
    std::memcpy (chunk + bankEditBufferOffset, editBuffer.getData(), juce::jmin (editBuffer.getSize(), (size_t) recordSize));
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

    if (storedByte >= 0 && storedByte + wrap < numPrograms
        && likeness (programBank, storedByte + wrap, editBuffer) > likeness (programBank, storedByte, editBuffer))
        return storedByte + wrap;

    return storedByte;
}

} // namespace StateChunks
} // namespace karvex
