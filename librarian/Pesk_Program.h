#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace karvex
{

/** Holds one program record with its name as text: the main window's program
    clipboard, and a short-lived holder that stamps a typed name into a record
    before it is stored. Name bytes take the codes 20-159; every other
    character is stored as a space.

    A component that is never shown and never has children. */
class Pesk_Program : public juce::Component
{
public:
    static constexpr int recordSize = 316;
    static constexpr int categoryByte = 12;

    Pesk_Program();
    ~Pesk_Program() override;

    /** A block of exactly 316 bytes becomes the data; any other is ignored. */
    void setData (const juce::MemoryBlock& block);

    /** The data becomes the first 316 bytes (or fewer) of the array, which is
        then emptied and its storage released. */
    void takeBytes (std::vector<juce::uint8>& bytes);
    void takeBytes (juce::MemoryBlock& bytes);

    /** Exactly 316 bytes: those held, then zeros. */
    juce::MemoryBlock getProgramBlock() const;

    /** Byte 12 when held, else 0. */
    int getCategory() const noexcept;

    /** Cuts or space-pads the text to 12 characters, keeps it as the name and
        stamps it into bytes 0-11 (appending on a shorter holder). */
    void setName (const juce::String& text);

    /** The 12 name bytes as text; a byte below 32, or one not held, reads as
        "A". Trailing spaces are kept. */
    juce::String getName();

    /** The code 20-159 of a one-character text, else 32. */
    static juce::uint8 codeForCharacter (const juce::String& character);

    const juce::MemoryBlock& getData() const noexcept   { return data; }

    juce::String name;
    juce::MemoryBlock data;

private:
    JUCE_DECLARE_NON_COPYABLE (Pesk_Program)
};

} // namespace karvex
