#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace karvex
{

// The settings folder and the two ways into it that every file kept there
// uses: the port file of the MIDI link and the settings record and working
// banks of the model.

/** The folder both plug-ins keep their files in: "ZuraZattings" in the user's
    roaming application-data folder. */
juce::File getSettingsFolder();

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

/** Bytes of a record that change together: one field, or fields that only
    make sense side by side. */
struct RecordPart
{
    size_t start = 0, length = 0;
};

/** The parts of `length` bytes each, one after the other, over `size` bytes. */
std::vector<RecordPart> evenRecordParts (size_t size, size_t length);

/** A record of a file that every instance on the machine shares, as one
    instance writes it back: each part it changed since `base` (the record as
    it read or last wrote it) as `ours` holds it, every other part as `now`
    (the file as it is at the writing) holds it, so that what another
    instance wrote there meanwhile stays. A part is a range listed in
    `parts`; every byte outside them is a part of its own. When the three
    differ in size they cannot be laid over each other: the result is `ours`. */
juce::MemoryBlock mergeChangedParts (const juce::MemoryBlock& base, const juce::MemoryBlock& ours,
                                     const juce::MemoryBlock& now, const std::vector<RecordPart>& parts);

/** Writes a record back to a shared file: mergeChangedParts over the file as
    it is now (a missing or unreadable file, or one of another size, takes
    `ours` whole), as one step; nothing is written when the file holds that
    already. Returns false when a write was needed and failed. */
bool writeChangedParts (const juce::File& file, const juce::MemoryBlock& base, const juce::MemoryBlock& ours,
                        const std::vector<RecordPart>& parts);

} // namespace karvex
