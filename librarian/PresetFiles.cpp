/*
 * Reads a preset or preset-bank file no further than its chunk and lets it through when it is long
 * enough and begins with the right header. read deals with the disk and hands what it got to
 * check, which judges length and header. A refusal is a result with its problem text filled in and
 * no bytes.
 */
#include "librarian/PresetFiles.h"

#include "librarian/FileResults.h"
#include "plugin/StateChunks.h"

namespace karvex::PresetFiles
{

int minimumSize (Kind kind) noexcept
{
    return kind == Kind::preset ? StateChunks::programChunkSize : StateChunks::bankEditBufferOffset;
}

int readLimit (Kind kind) noexcept
{
    return kind == Kind::preset ? StateChunks::programChunkSize : StateChunks::bankChunkSize;
}

juce::String headerOf (Kind kind)
{
    return juce::String (kind == Kind::preset ? StateChunks::programHeader : StateChunks::bankHeader)
         + StateChunks::versionText;
}

namespace
{
    ReadResult refuse (const juce::String& fileName, const juce::String& why)
    {
        ReadResult r;
        r.problem = "\"" + fileName + "\" was not loaded: " + why + ".";
        return r;
    }

    juce::String kindName (Kind kind)
    {
        return kind == Kind::preset ? "a preset file" : "a preset bank file";
    }
}

ReadResult check (Kind kind, const void* data, size_t size, const juce::String& fileName)
{
    // Surplus bytes are dropped, not refused: a preset file of 400 bytes counts as 344 and can
    // pass.
    size = juce::jmin (size, (size_t) readLimit (kind));

    // Has to come before the header comparison, which would otherwise read past the end of a short
    // file.
    if (size < (size_t) minimumSize (kind))
        return refuse (fileName, size == 0 ? juce::String ("the file is empty")
                                           : "the file is too short for " + kindName (kind));

    const auto header = headerOf (kind);

    if (std::memcmp (data, header.toRawUTF8(), (size_t) header.length()) != 0)
        return refuse (fileName, "it is not " + kindName (kind));

    ReadResult r;
    r.bytes.append (data, size);
    return r;
}

ReadResult read (Kind kind, const juce::File& file)
{
    const auto name = file.getFileName();

    // Asked before opening, because opening a named pipe can block until something writes to it.
    if (const auto refusal = checkFileToRead (file); refusal != FileRefusal::none)
        return refuse (name, describeRefusal (refusal));

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return refuse (name, "the file could not be read");

    juce::HeapBlock<char> buffer ((size_t) readLimit (kind));
    const int got = in.read (buffer.get(), readLimit (kind));

    if (got < 0)
        return refuse (name, "the file could not be read");

    return check (kind, buffer.get(), (size_t) got, name);
}

} // namespace karvex::PresetFiles
