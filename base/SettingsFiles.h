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

/** Replaces a file's content as one step: the bytes go to a temporary file
    beside the target, which is then moved over it, so an interrupted or failed
    write leaves the previous file as it was. Missing folders are created.
    Returns false when nothing was replaced. */
bool replaceFileContents (const juce::File& file, const juce::MemoryBlock& block);

/** The same with a writer of the caller's; a writer that returns false (or a
    stream that failed) leaves the target untouched. */
bool replaceFileContentsWith (const juce::File& file, const std::function<bool (juce::OutputStream&)>& writer);

} // namespace karvex
