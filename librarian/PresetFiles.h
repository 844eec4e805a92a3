#pragma once

#include <juce_core/juce_core.h>

namespace karvex
{

/** Preset files (".fxp", one program chunk) and preset-bank files (".fxb",
    one bank chunk) as the preset-bank page reads them. A file is handed to
    the processor only when it is long enough and begins with its chunk's
    header; only what the restore uses is read (344 or 95,141 bytes). */
namespace PresetFiles
{
    enum class Kind { preset, presetBank };

    struct ReadResult
    {
        juce::MemoryBlock bytes;    // what the processor gets; empty when refused
        juce::String problem;       // why not, as the user reads it; empty when taken

        bool taken() const noexcept  { return problem.isEmpty(); }
    };

    /** The smallest file of a kind: a whole program chunk, or a bank chunk's
        300 programs. */
    int minimumSize (Kind kind) noexcept;

    /** The most that is read of a file of a kind: its whole chunk. */
    int readLimit (Kind kind) noexcept;

    /** The header characters a file of a kind begins with. */
    juce::String headerOf (Kind kind);

    /** Checks bytes already read (at most readLimit of them count). */
    ReadResult check (Kind kind, const void* data, size_t size, const juce::String& fileName);

    /** Reads and checks a file. */
    ReadResult read (Kind kind, const juce::File& file);
}

} // namespace karvex
