#pragma once

#include <juce_core/juce_core.h>

namespace karvex
{

/** Why a program, bank or data file was not taken. */
enum class FileRefusal
{
    none,
    tooShort,       // shorter than the smallest form of its kind, or a header form cut short
    wrongSize,      // a size that no form of its kind has
    noDumpSpan,     // no F0 ... F7 span of a record's or a dump's length
    notDumps,       // a file of dumps by its size whose pieces are not program dumps
    tooLarge,       // over the read limit: refused unread
    unreadable,     // there, but it could not be read
    missing,        // nothing at that path
    folder,         // a folder where a file was expected
    notRegularFile, // a named pipe, a device or a socket: never opened

    // Library files.
    notLibrary      // no library file's start marker
};

/** The reason as the user reads it, after "was not loaded: ". */
juce::String describeRefusal (FileRefusal refusal);

/** Whether a chosen path may be read as a file, judged from its type alone,
    without opening it: none for a regular file (or a link to one), missing,
    folder, or notRegularFile for a named pipe, a device or a socket. Opening
    a pipe waits for a writer that may never come, and a device may never end,
    so such paths are refused before any read. */
FileRefusal checkFileToRead (const juce::File& file);

/** What a loader hands on: exactly its kind's bytes, or a refusal, or a
    cancelled dialog. A caller shows getMessage() when it is not empty. */
struct FileLoadResult
{
    juce::MemoryBlock bytes;                    // the kind's size when taken, else empty
    FileRefusal refusal = FileRefusal::none;
    juce::String fileName;                      // the file chosen; empty for bytes from elsewhere
    bool cancelled = false;

    bool taken() const noexcept   { return ! cancelled && refusal == FileRefusal::none; }

    /** Names the file and the reason; empty when taken or cancelled. */
    juce::String getMessage() const;

    static FileLoadResult refused (FileRefusal why)
    {
        FileLoadResult r;
        r.refusal = why;
        return r;
    }
};

/** What a saver hands on. A cancel says nothing; a failure leaves whatever
    was at the path as it was. */
struct FileSaveResult
{
    juce::String fileName;      // the file chosen; empty when none was
    bool cancelled = false;
    bool saved = false;

    /** Names the file and says nothing was written; empty when saved or
        cancelled. */
    juce::String getMessage() const;
};

} // namespace karvex
