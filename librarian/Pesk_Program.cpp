/*
 * Holds one program record as raw bytes and reads or rewrites the name at its front. A caller
 * fills it with setData or takeBytes, may stamp a name with setName, and fetches a full-size copy
 * with getProgramBlock. The bytes held may be fewer than a whole record, so the readers check the
 * size first.
 */
#include "librarian/Pesk_Program.h"

#include "model/Bank_Program.h"

namespace karvex
{

namespace
{
    constexpr int nameLength = Bank_Program::nameLength;
    static_assert (Pesk_Program::recordSize == Bank_Program::programSize, "one record size");
}

Pesk_Program::Pesk_Program() = default;
Pesk_Program::~Pesk_Program() = default;

void Pesk_Program::setData (const juce::MemoryBlock& block)
{
    if (block.getSize() == (size_t) recordSize)
        data = block;
}

void Pesk_Program::takeBytes (std::vector<juce::uint8>& bytes)
{
    data.replaceAll (bytes.data(), juce::jmin (bytes.size(), (size_t) recordSize));
    // Swapping with an empty temporary frees the storage, which clear() would keep.
    std::vector<juce::uint8>().swap (bytes);
}

void Pesk_Program::takeBytes (juce::MemoryBlock& bytes)
{
    data.replaceAll (bytes.getData(), juce::jmin (bytes.getSize(), (size_t) recordSize));
    bytes.reset();
}

juce::MemoryBlock Pesk_Program::getProgramBlock() const
{
    juce::MemoryBlock block ((size_t) recordSize, true);
    block.copyFrom (data.getData(), 0, juce::jmin (data.getSize(), (size_t) recordSize));
    return block;
}

int Pesk_Program::getCategory() const noexcept
{
    // The block yields plain char, which may be signed; without the cast a byte of 200 could read
    // as -56.
    return data.getSize() > (size_t) categoryByte ? (int) (juce::uint8) data[categoryByte] : 0;
}

juce::uint8 Pesk_Program::codeForCharacter (const juce::String& character)
{
    return character.length() == 1 ? Bank_Program::nameByteFor (character[0]) : (juce::uint8) ' ';
}

void Pesk_Program::setName (const juce::String& text)
{
    // The padding lets the loop read twelve characters and wipes the tail of a longer old name.
    name = text.substring (0, nameLength).paddedRight (' ', nameLength);

    for (int i = 0; i < nameLength; ++i)
    {
        const auto c = (char) codeForCharacter (juce::String::charToString (name[i]));

        // With 5 bytes held, 0 to 4 are overwritten and 5 to 11 appended; going upwards keeps each
        // append at index i.
        if ((size_t) i < data.getSize())
            data[i] = c;
        else
            data.append (&c, 1);
    }
}

juce::String Pesk_Program::getName()
{
    juce::String text;

    for (int i = 0; i < nameLength; ++i)
    {
        const auto c = (size_t) i < data.getSize() ? (juce::uint8) data[i] : (juce::uint8) 0;
        text += c < 32 ? juce::String ("A") : juce::String::charToString ((juce::juce_wchar) c);
    }

    // setData and takeBytes leave this field as it was, so it matches the bytes again only after
    // this call or setName.
    name = text;
    return text;
}

} // namespace karvex
