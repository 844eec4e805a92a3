#pragma once

#include <juce_core/juce_core.h>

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

    /** A fresh 400-byte block with the defaults. */
    static juce::MemoryBlock makeDefaults();

    void setDefaults()                          { bytes = makeDefaults(); }
    void setBytes (const juce::MemoryBlock& b)  { bytes = b; }
    const juce::MemoryBlock& getBytes() const   { return bytes; }
    size_t getSize() const                      { return bytes.getSize(); }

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

/** The folder both plug-ins keep their files in: "ZuraZattings" in the user's
    roaming application-data folder. */
juce::File getSettingsFolder();
juce::File getSettingsFile();
juce::File getDataFile (int modelVariant);

/** The whole content of a file, or an empty block when it is missing, is a
    folder or reads nothing. */
juce::MemoryBlock readFileIfExists (const juce::File& file);

/** The most any librarian read takes from one file (64 MiB: far more than a
    library of 200,000 programs), so that a huge file picked by mistake cannot
    exhaust the host's memory. */
constexpr juce::int64 largestFileRead = (juce::int64) 64 * 1024 * 1024;

/** What a bounded read found. */
enum class FileReadStatus
{
    read,           // the bytes asked for, or the whole file when it is shorter
    missing,        // an empty path, nothing there, or a folder
    tooLarge,       // larger than the limit: nothing read
    unreadable      // there, but it could not be opened or read
};

/** Reads at most `count` bytes from the start of a file, and nothing at all
    from a file larger than `limit` bytes: the size is looked at first. A
    status other than read leaves `into` empty. */
FileReadStatus readFileStart (const juce::File& file, juce::int64 count, juce::MemoryBlock& into,
                              juce::int64 limit = largestFileRead);

/** Replaces a file's content as one step: the bytes go to a temporary file
    beside the target, which is then moved over it, so an interrupted or failed
    write leaves the previous file as it was. Missing folders are created.
    Returns false when nothing was replaced. */
bool replaceFileContents (const juce::File& file, const juce::MemoryBlock& block);

/** The same with a writer of the caller's; a writer that returns false (or a
    stream that failed) leaves the target untouched. */
bool replaceFileContentsWith (const juce::File& file, const std::function<bool (juce::OutputStream&)>& writer);

} // namespace karvex
