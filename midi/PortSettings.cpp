/*
 * Turns the four saved port entries into the bytes of the settings file and back. format strips
 * the separator bytes from each entry and ends it with its own separator; parse finds the
 * separators first, checks which are present and in what order, and cuts out the texts only after
 * that. The option text goes through parseOption, which limits the number instead of failing.
 * Nothing but getPortSettingsFile deals with a file; the rest works on memory the caller passes
 * in.
 */
#include "midi/PortSettings.h"
#include "base/SettingsFiles.h"

#include <limits>

namespace karvex
{
namespace PortSettings
{

const char* const noPort = "NONE";

namespace
{
    constexpr const char* fileName = "qzplports.dat";

    bool isSeparator (juce::juce_wchar c) noexcept
    {
        // A range test is enough because the separator values are consecutive, 0x0F to 0x12. A
        // separator outside that run would need a different test.
        return c >= separators[0] && c <= separators[numEntries - 1];
    }

    juce::String textOf (const juce::uint8* bytes, int size)
    {
        if (size <= 0)
            return {};

        if (juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (bytes), size))
            return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), size);

        // Not UTF-8: written one byte per character code.
        juce::String text;
        // Codes from 0x80 to 0xFF take two bytes in UTF-8, so twice the size is enough room.
        text.preallocateBytes ((size_t) size * 2);
        for (int i = 0; i < size; ++i)
            text += juce::String::charToString ((juce::juce_wchar) bytes[i]);
        return text;
    }
}

juce::StringArray makeDefaults()
{
    return { noPort, noPort, noPort, "0" };
}

void addMissingDefaults (juce::StringArray& entries)
{
    const auto defaults = makeDefaults();

    // The current size is also the index of the entry to fill: a list of two gets "NONE" and then
    // "0". Longer lists are left as they are.
    while (entries.size() < numEntries)
        entries.add (defaults[entries.size()]);
}

juce::MemoryBlock format (const juce::StringArray& entries)
{
    juce::MemoryOutputStream out;

    for (int e = 0; e < numEntries; ++e)
    {
        juce::String text;
        for (auto c : entries[e])
            if (! isSeparator (c))
                text += juce::String::charToString (c);

        // The byte count leaves out the terminating zero, so the separator follows the text
        // directly.
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte ((char) separators[e]);
    }

    return out.getMemoryBlock();
}

int parseOption (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    while (*p == ' ' || *p == '\t')
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    juce::int64 v = 0;
    while (*p >= '0' && *p <= '9')
    {
        // Stopping at one above the largest int keeps v * 10 far from overflowing 64 bits, yet
        // lets "-2147483648" come through the negation exactly.
        v = juce::jmin (v * 10 + (*p - '0'), (juce::int64) std::numeric_limits<int>::max() + 1);
        ++p;
    }

    if (negative)
        v = -v;

    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(), v);
}

Parsed parse (const void* data, size_t size)
{
    Parsed result;

    if (data == nullptr || size < (size_t) shortestReadableFile || size > (size_t) largestReadableFile)
        return result;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    const int n = (int) size;

    // -1 marks a separator that has not been seen.
    int position[numEntries] = { -1, -1, -1, -1 };

    // Bytes of a multi-byte UTF-8 character are 0x80 or above, so a separator found here cannot be
    // part of one.
    for (int i = 0; i < n; ++i)
    {
        for (int e = 0; e < numEntries; ++e)
        {
            if (bytes[i] == separators[e])
            {
                if (position[e] >= 0)
                    return result;          // a separator twice

                position[e] = i;
            }
        }
    }

    // The separators present: none, the first, the first three or all four
    // in order, or the first two (which, as before, reads the input only).
    int present = 0;
    while (present < numEntries && position[present] >= 0)
        ++present;

    // With only 0x0F and 0x11 in the file, present is 1 and the 0x11 found here makes it
    // malformed.
    for (int e = present; e < numEntries; ++e)
        if (position[e] >= 0)
            return result;                  // a later one without an earlier one

    for (int e = 1; e < present; ++e)
        if (position[e] <= position[e - 1])
            return result;

    // A file without separators gets here too: it is well formed, but every has flag stays false.
    result.wellFormed = true;

    auto field = [&] (int from, int to) { return textOf (bytes + from, to - from); };

    // A file that starts with the first separator keeps the input name as it
    // was, as it always has.
    if (present >= 1 && position[0] > 0)
    {
        result.hasInput = true;
        result.input = field (0, position[0]);
    }

    // For "In" 0F "Out" 10 "X" 11 "0" 12 the positions are 2, 6, 8 and 10, so the output is bytes
    // 3 to 5 and the third name is byte 7. An empty name here is read as empty, unlike an empty
    // input name.
    if (present >= 3)
    {
        result.hasNames = true;
        result.output = field (position[0] + 1, position[1]);
        result.third = field (position[1] + 1, position[2]);
    }

    if (present == numEntries)
    {
        result.hasOption = true;
        result.option = parseOption (field (position[2] + 1, position[3]));
    }

    return result;
}

} // namespace PortSettings

juce::File getPortSettingsFile()
{
    return getSettingsFolder().getChildFile (PortSettings::fileName);
}

} // namespace karvex
