#pragma once

#include <juce_core/juce_core.h>

#include <functional>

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

} // namespace karvex
