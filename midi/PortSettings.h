#pragma once

#include <juce_core/juce_core.h>

namespace karvex
{

/** The saved MIDI port choice, "qzplports.dat" in the settings folder:
    four entries, each followed by its own separator byte, no header:

        input name 0F output name 10 third name 11 piece-size option 12

    Names are UTF-8; the option is decimal text (0: 256-byte SysEx pieces,
    anything else: 6000-byte pieces). */
namespace PortSettings
{
    enum Entry { inputName = 0, outputName = 1, thirdName = 2, sizeOption = 3, numEntries = 4 };

    constexpr juce::uint8 separators[numEntries] = { 0x0F, 0x10, 0x11, 0x12 };

    /** "NONE" stands for no port. */
    extern const char* const noPort;

    /** A file of this size or less is rewritten from the settings in memory. */
    constexpr int shortestReadableFile = 3;

    /** Port files are a few dozen bytes; anything much larger is not one. */
    constexpr juce::int64 largestReadableFile = 64 * 1024;

    /** "NONE", "NONE", "NONE", "0". */
    juce::StringArray makeDefaults();

    /** Pads a list to its four entries with the defaults. */
    void addMissingDefaults (juce::StringArray& entries);

    /** The file's bytes for four entries (a missing entry is written empty).
        Separator bytes inside a name are left out so the file stays readable. */
    juce::MemoryBlock format (const juce::StringArray& entries);

    /** What a port file holds. */
    struct Parsed
    {
        bool wellFormed = false;   // false: nothing below is used
        bool hasInput = false;     // entry 0 was read
        bool hasNames = false;     // entries 1 and 2 were read
        bool hasOption = false;    // the option field was read
        juce::String input, output, third;
        int option = 0;
    };

    /** Reads a port file. The separators that are present must appear once
        each, in order, with no later one present without every earlier one,
        except that the last three may all be missing (only the input name is
        then read) or the last one alone (no option). Anything else is
        malformed and gives nothing. Names that are not valid UTF-8 are read
        as one character per byte, as files written that way hold them. */
    Parsed parse (const void* data, size_t size);

    /** The leading decimal number of a text (spaces and a sign allowed), 0
        without digits, limited to the range of int. */
    int parseOption (const juce::String& text) noexcept;
}

/** "qzplports.dat" in the settings folder. */
juce::File getPortSettingsFile();

} // namespace karvex
