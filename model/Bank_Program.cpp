/*
 * Keeps a bank of program records back to back in one byte array, with the name of a program in
 * the first bytes of its record. Single programs, names, sub-banks and dumps are written through
 * writeBytes, which overwrites what exists, appends past the end and stops when the bank is full.
 * A whole bank image and the factory restore replace the array's contents in one step instead.
 * Because the array has no gaps, programs must be filled in ascending order to land at their own
 * index.
 */
#include "model/Bank_Program.h"

#include "midi/ProgramPacking.h"
#include "model/FactoryImages.h"

namespace karvex
{

namespace
{
    constexpr int nameLength = Bank_Program::nameLength;
    constexpr int firstStoredCharacter = 20, lastStoredCharacter = 159;
    // Of those, the ones every list shows as themselves (a library list shows
    // other bytes as "A").
    constexpr int firstShownCharacter = ' ', lastShownCharacter = '~';
    constexpr juce::uint8 space = 32;

    static_assert (Bank_Program::programSize == kProgramRecordSize, "one record size");
    static_assert (Bank_Program::bankSize == FactoryImage::programsSize, "a factory image holds one bank");
    static_assert (Bank_Program::dumpBankSize == Bank_Program::programCount * kProgramDumpSize, "dump size");

    // Positions are 64-bit so that no index, however large or negative, can
    // wrap around into the array.
    std::int64_t programStart (int index) noexcept
    {
        return (std::int64_t) index * Bank_Program::programSize;
    }
}

Bank_Program::Bank_Program (const juce::String& bankName, juce::uint8 variant)
    : modelVariant (variant), name (bankName)
{
    // A full bank's room up front: the array never moves while it is filled,
    // so a reader holding its address never sees freed memory.
    data.reserve ((size_t) bankSize);
}

Bank_Program::~Bank_Program() = default;

// With only program 0 stored, writing program 3 (position 948) appends at byte 316, so it becomes
// program 1. A count longer than one record runs on into the records after it.
void Bank_Program::writeBytes (std::int64_t position, const juce::uint8* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i, ++position)
    {
        // Bytes before the array are skipped one at a time, so a long write that starts below 0
        // still stores the part that reaches 0 and beyond.
        if (position < 0)
            continue;

        if (position < (std::int64_t) data.size())
            data[(size_t) position] = bytes[i];
        else if (data.size() < (size_t) bankSize)
            data.push_back (bytes[i]);      // no gaps: past the end lands at the end
        else
            return;                         // a full bank takes nothing more
    }
}

// Returns a copy. A negative index reads program 0, an index past the end gives an empty vector,
// and a record the array cuts short comes back shorter than a full one.
std::vector<juce::uint8> Bank_Program::getProgram (int index) const
{
    const auto start = juce::jmax ((std::int64_t) 0, programStart (index));
    const auto size = (std::int64_t) data.size();

    if (start >= size)
        return {};

    const auto end = juce::jmin (start + programSize, size);
    return std::vector<juce::uint8> (data.begin() + (std::ptrdiff_t) start, data.begin() + (std::ptrdiff_t) end);
}

// Empties the caller's vector after the write, even if the bank had no room for its bytes.
void Bank_Program::setProgram (int index, std::vector<juce::uint8>& bytes)
{
    writeBytes (programStart (index), bytes.data(), bytes.size());
    bytes.clear();
}

void Bank_Program::setProgramBlock (int index, const juce::MemoryBlock& block)
{
    writeBytes (programStart (index), static_cast<const juce::uint8*> (block.getData()), block.getSize());
}

juce::String Bank_Program::getProgramName (int index) const
{
    const auto start = programStart (index);
    const auto size = (std::int64_t) data.size();

    // Unlike getProgram, a negative index gives nothing here.
    if (start < 0 || start >= size)
        return {};

    juce::String text;

    // A zero byte is left out but does not end the name, so characters after it still show. The
    // size test covers a last record that is incomplete.
    for (int i = 0; i < nameLength && start + i < size; ++i)
        if (const auto c = data[(size_t) (start + i)]; c != 0)
            text += juce::String::charToString ((juce::juce_wchar) c);

    return text.trimEnd();
}

// Writes the full name length each time: short text is padded with spaces, so nothing of a longer
// old name remains, and long text is cut.
void Bank_Program::renameProgram (int index, const juce::String& text)
{
    juce::uint8 bytes[nameLength];
    auto chars = text.getCharPointer();

    for (int i = 0; i < nameLength; ++i)
    {
        // Testing for the end first keeps the pointer on the terminator instead of running past
        // the text.
        const auto c = chars.isEmpty() ? (juce::juce_wchar) space : chars.getAndAdvance();
        bytes[i] = nameByteFor (c);
    }

    writeBytes (programStart (index), bytes, (size_t) nameLength);
}

juce::uint8 Bank_Program::nameByteFor (juce::juce_wchar c) noexcept
{
    // 'A' (65) is kept, while code 233 is outside 20 to 159 and becomes a space.
    return c >= firstStoredCharacter && c <= lastStoredCharacter ? (juce::uint8) c : space;
}

juce::String Bank_Program::nameCharacters()
{
    juce::String characters;

    for (auto c = (juce::juce_wchar) firstShownCharacter; c <= (juce::juce_wchar) lastShownCharacter; ++c)
        characters += juce::String::charToString (c);

    return characters;
}

// The block's size alone decides how it is read. Any other size leaves the bank unchanged, and the
// block is emptied in every case, so it does not tell the caller whether anything was imported.
void Bank_Program::importBankData (juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    if (block.getSize() == (size_t) bankSize)
    {
        // The size equals the room reserved in the constructor, so the array keeps its address.
        data.assign (bytes, bytes + bankSize);
    }
    else if (block.getSize() == (size_t) dumpBankSize)
    {
        // The dumps' own numbers are not used: dump i is program i.
        for (int i = 0; i < programCount; ++i)
        {
            // Dumps are found by fixed steps of 376 bytes. Going up from program 0 also fills an
            // empty bank correctly, since each record then starts exactly at the end of the array.
            const auto record = unpackProgramDump (bytes + (size_t) i * kProgramDumpSize, (size_t) kProgramDumpSize);
            writeBytes (programStart (i), static_cast<const juce::uint8*> (record.getData()), record.getSize());
        }
    }

    block.reset();
}

// The sub-banks before this one must already be stored: on an empty bank, sub-bank 1 would be
// appended at the start.
void Bank_Program::importSubBank (int bank, juce::MemoryBlock& block)
{
    if (bank >= 0 && bank < subBankCount && block.getSize() == (size_t) subBankSize)
        writeBytes (programStart (bank * subBankPrograms), static_cast<const juce::uint8*> (block.getData()), block.getSize());

    block.reset();
}

void Bank_Program::appendFactoryBank()
{
    const auto programs = getFactoryPrograms (modelVariant);
    // Starting at the current end means existing bytes stay as they are; an empty bank takes the
    // image from its first byte, and a full one takes nothing.
    writeBytes ((std::int64_t) data.size(), programs.data, programs.size);
}

void Bank_Program::restoreFactoryBank()
{
    const auto programs = getFactoryPrograms (modelVariant);
    // Replaces everything in the bank, edited programs included.
    data.assign (programs.data, programs.data + programs.size);
}

} // namespace karvex
