#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <vector>

namespace karvex
{

/** One bank of the synthesizer's 300 programs as raw 316-byte program records
    in one byte array (program n at bytes n x 316 to n x 316 + 315), with a name
    and the synthesizer model it belongs to.

    The array may be shorter than a full bank: reads past its end give fewer
    bytes (or 0 for name bytes), and writes past its end land at the end, so a
    bank can be built by writing programs 0, 1, 2, ... in order. It never grows
    past 300 programs: a write that would is dropped. No operation reads or
    writes outside the array, whatever index or size it is given.

    A component that is never shown. */
class Bank_Program : public juce::Component
{
public:
    static constexpr int programSize = 316;
    static constexpr int programCount = 300;
    static constexpr int bankSize = programCount * programSize;             // 94,800
    static constexpr int subBankCount = 3;
    static constexpr int subBankPrograms = 100;
    static constexpr int subBankSize = subBankPrograms * programSize;       // 31,600
    static constexpr int dumpBankSize = programCount * 376;                 // 112,800: 300 program dumps

    Bank_Program (const juce::String& bankName, juce::uint8 variant);
    ~Bank_Program() override;

    /** The bytes of program index: 316, fewer when the bank ends inside it,
        none when it ends before it. A negative index reads from byte 0. */
    std::vector<juce::uint8> getProgram (int index) const;

    /** Writes bytes from position index x 316 on, then empties bytes. A
        negative position is skipped, a position inside the bank overwrites, a
        position at or past the end appends (up to a full bank). */
    void setProgram (int index, std::vector<juce::uint8>& bytes);
    void setProgram (int index, std::vector<juce::uint8>&& bytes)   { setProgram (index, bytes); }

    /** The same from a memory block, which is left unchanged. */
    void setProgramBlock (int index, const juce::MemoryBlock& block);

    /** Bytes 0-11 of the program as text, a 0 byte adding nothing (bytes past
        the bank's end count as 0), trailing white space removed. An index
        outside the bank gives an empty text. */
    juce::String getProgramName (int index) const;

    /** Writes text, cut or space-padded to 12 characters, into bytes 0-11 of
        the program; a character whose code is outside 20-159 is stored as a
        space. Bytes go in as setProgram writes them. */
    void renameProgram (int index, const juce::String& text);

    /** The byte a name character is stored as: its own code when that lies in
        20-159 (the characters the synthesizer shows), otherwise a space. Every
        place that stamps a name into a record goes through it. */
    static juce::uint8 nameByteFor (juce::juce_wchar character) noexcept;

    /** The characters a name holds as typed, for a text field's input
        restriction: the printable ASCII characters, space to tilde, which the
        synthesizer and every list here show as themselves. Fields where a
        name is typed take only these, so that the name shown there is the
        name stored. */
    static juce::String nameCharacters();

    static constexpr int nameLength = 12;

    /** 94,800 bytes become the 300 programs; 112,800 bytes are read as 300
        program dumps of 376 bytes, stored as programs 0-299 in their order
        whatever number each dump carries. Any other size changes nothing. The
        block is emptied in every case. */
    void importBankData (juce::MemoryBlock& block);
    void importBankData (juce::MemoryBlock&& block)                 { importBankData (block); }

    /** 31,600 bytes become programs bank x 100 to bank x 100 + 99 (bank 0-2);
        any other size or bank changes nothing. The block is emptied. */
    void importSubBank (int bank, juce::MemoryBlock& block);
    void importSubBank (int bank, juce::MemoryBlock&& block)        { importSubBank (bank, block); }

    /** Appends the 300 programs of the factory image of the bank's model (as
        far as the bank has room). */
    void appendFactoryBank();

    /** The bank becomes exactly the 300 programs of its model's factory image. */
    void restoreFactoryBank();

    /** The number of whole or partial programs held. */
    int getNumPrograms() const noexcept   { return (int) ((data.size() + programSize - 1) / programSize); }

    //==============================================================================
    juce::uint8 modelVariant;            // 0 the Vespiral, 1 the Vespiral Talvi
    juce::String name;                   // "Program Bank" for the host's bank
    std::vector<juce::uint8> data;       // the programs; never more than bankSize bytes

private:
    void writeBytes (std::int64_t position, const juce::uint8* bytes, size_t count);

    JUCE_DECLARE_NON_COPYABLE (Bank_Program)
};

} // namespace karvex
