#pragma once

#include "base/SettingsFiles.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace karvex
{

/** The persistent settings record: normally 400 bytes of single-byte fields
    and 32-bit big-endian integers. A longer record read from a file is kept
    whole. Reads outside the record give 0 and writes outside it are ignored,
    so a short or empty block can never be over-read. */
class SettingsBlock
{
public:
    static constexpr int size = 400;

    // Byte positions of the fields.
    enum Position
    {
        midiChannelByte = 6,
        clockByte = 7,
        programChangeByte = 11,
        editorPosition = 12,
        editorWidth = 20,
        editorHeight = 24,
        editPageZoom = 28,
        editPageWidth = 36,
        editPageHeight = 40,
        editorReserved = 44,
        keyboardY = 48,
        keyboardWidth = 52,
        keyboardHeight = 56,
        editorZoom = 60,
        latencyMarker = 68,
        latencyEntries = 172,     // entries 0-5, four bytes each
        latencyMode = 196,
        latencyEntry6 = 200,
        modelVariantByte = 211,
        computerKeysByte = 220,
        keyboardOctaveByte = 221,
        keyboardVelocityByte = 222
    };

    static constexpr int latencyMarkerValue = 333;
    static constexpr int defaultVelocity = 100;
    static constexpr int lowestLoadedVelocity = 20;

    SettingsBlock() = default;

    /** The windows' layout, bytes 12-63: the window's position and size, the
        editor panel's size and zoom, the keyboard's place and the editor's
        zoom. Only a window the user has seen puts it there (the editor). */
    static constexpr RecordPart windowLayout { (size_t) editorPosition, (size_t) (editorZoom + 4 - editorPosition) };

    /** What of the layout the user chooses: the window's width and height
        and the zoom (bytes 20-31). The window works out the rest from these
        (the panel's size, the keyboard's place, the editor's zoom), and the
        window system gives the position. */
    static constexpr RecordPart userLayout { (size_t) editorWidth, (size_t) (editPageZoom + 4 - editorWidth) };

    /** The fields written back to the shared settings file as one, when
        another instance may have changed the file (mergeChangedParts): the
        windows' layout (bytes 12-63), the MIDI delay table's marker, and its
        entries with the mode; every other byte is a field of its own. */
    static const std::vector<RecordPart>& fieldsChangedTogether();

    /** A fresh 400-byte block with the defaults. */
    static juce::MemoryBlock makeDefaults();

    void setDefaults()                          { bytes = makeDefaults(); }
    void setBytes (const juce::MemoryBlock& b)  { bytes = b; }
    const juce::MemoryBlock& getBytes() const   { return bytes; }
    size_t getSize() const                      { return bytes.getSize(); }

    /** The bytes of a part, as many of them as the block holds. */
    juce::MemoryBlock getPart (RecordPart part) const;
    /** Puts back bytes of a part that getPart gave. */
    void setPart (RecordPart part, const juce::MemoryBlock& partBytes) noexcept;

    int getInt (int position) const noexcept;
    void setInt (int position, int value) noexcept;
    int getByte (int position) const noexcept;          // 0-255
    void setByte (int position, int value) noexcept;

private:
    bool holds (int position, int width) const noexcept
    {
        return position >= 0 && (size_t) position + (size_t) width <= bytes.getSize();
    }

    juce::MemoryBlock bytes;
};

/** The settings record and the working banks, in the settings folder. */
juce::File getSettingsFile();
juce::File getDataFile (int modelVariant);

} // namespace karvex
