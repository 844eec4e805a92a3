/*
 * Loads files from the settings folder, whole or bounded, and replaces them through a temporary
 * file. Writes end in replaceFileContentsWith, for which replaceFileContents wraps a block as the
 * writer. writeChangedParts ties the two sides together: it reads the file as it stands, lays the
 * caller's changes over it and writes the result if that differs.
 */
#include "base/SettingsFiles.h"

#include <algorithm>
#include <cstring>

namespace karvex
{

juce::File getSettingsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("ZuraZattings");
}

juce::MemoryBlock readFileIfExists (const juce::File& file)
{
    juce::MemoryBlock block;

    // A load that fails midway may leave bytes in the block; the reset turns that into the same
    // empty result as a missing file.
    if (file.getFullPathName().isNotEmpty() && file.existsAsFile())
        if (! file.loadFileAsData (block))
            block.reset();

    return block;
}

FileReadStatus readFileStart (const juce::File& file, juce::int64 count, juce::MemoryBlock& into, juce::int64 limit)
{
    into.reset();

    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return FileReadStatus::missing;

    // A file of exactly `limit` bytes still passes.
    if (file.getSize() > limit)
        return FileReadStatus::tooLarge;

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return FileReadStatus::unreadable;

    // Room only for what the file holds, and never past the limit, even when
    // the file grew after its size was looked at.
    const auto wanted = juce::jmax ((juce::int64) 0, juce::jmin (count, limit, in.getTotalLength()));

    if (wanted == 0)
        return FileReadStatus::read;

    into.setSize ((size_t) wanted);
    auto* bytes = static_cast<char*> (into.getData());
    juce::int64 got = 0;

    // One read may deliver less than asked for, so it repeats until `wanted` is reached or nothing
    // more comes. The cast to int needs a limit below 2 GiB, which the default keeps.
    while (got < wanted)
    {
        const auto n = in.read (bytes + got, (int) (wanted - got));

        if (n <= 0)
            break;

        got += n;
    }

    // Tells a read error from a file that merely ended early: the latter keeps the bytes it gave.
    if (in.getStatus().failed())
    {
        into.reset();
        return FileReadStatus::unreadable;
    }

    into.setSize ((size_t) got);
    return FileReadStatus::read;
}

bool replaceFileContentsWith (const juce::File& file, const std::function<bool (juce::OutputStream&)>& writer)
{
    if (file.getFullPathName().isEmpty() || file.isDirectory())
        return false;

    // An existing folder counts as success here.
    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temp (file, juce::TemporaryFile::putNumbersInBrackets);
    juce::int64 bytesWritten = 0;

    {
        // The inner scope closes the stream before the size is compared and the file is moved over
        // the target.
        juce::FileOutputStream out (temp.getFile());

        if (out.failedToOpen())
            return false;

        if (! writer (out))
            return false;   // the temporary file is deleted with `temp`

        // Pushes out the buffered bytes first, so that the status below covers them too.
        out.flush();

        if (out.getStatus().failed())
            return false;

        bytesWritten = out.getPosition();
    }

    // The stream takes a write that the system cut short (a disk that filled
    // up during the last flush) without an error; only the size of what
    // reached the disk shows it. Such a file must not replace a whole one.
    if (temp.getFile().getSize() < bytesWritten)
        return false;

    return temp.overwriteTargetFileWithTemporary();
}

bool replaceFileContents (const juce::File& file, const juce::MemoryBlock& block)
{
    return replaceFileContentsWith (file, [&block] (juce::OutputStream& out)
    {
        // An empty block succeeds without a write and leaves an empty file.
        return block.getSize() == 0 || out.write (block.getData(), block.getSize());
    });
}

std::vector<RecordPart> evenRecordParts (size_t size, size_t length)
{
    std::vector<RecordPart> parts;

    // A length of 0 would never advance, so it gives no parts. The last part may be short: size 10
    // and length 4 give 0-3, 4-7 and 8-9.
    if (length > 0)
        for (size_t at = 0; at < size; at += length)
            parts.push_back ({ at, juce::jmin (length, size - at) });

    return parts;
}

juce::MemoryBlock mergeChangedParts (const juce::MemoryBlock& base, const juce::MemoryBlock& ours,
                                     const juce::MemoryBlock& now, const std::vector<RecordPart>& parts)
{
    const auto size = ours.getSize();

    if (base.getSize() != size || now.getSize() != size)
        return ours;

    const auto* b = static_cast<const juce::uint8*> (base.getData());
    const auto* o = static_cast<const juce::uint8*> (ours.getData());
    juce::MemoryBlock merged (now);
    auto* m = static_cast<juce::uint8*> (merged.getData());
    std::vector<bool> inAPart (size, false);

    for (const auto& part : parts)
    {
        // Must come before the subtraction below, which would wrap around for a start past the
        // end.
        if (part.start >= size)
            continue;

        const auto length = juce::jmin (part.length, size - part.start);

        // One changed byte takes the whole part from `ours`. With base 1 2, ours 1 3 and now 9 2,
        // a two-byte part gives 1 3, while two separate bytes would give 9 3.
        if (std::memcmp (o + part.start, b + part.start, length) != 0)
            std::memcpy (m + part.start, o + part.start, length);

        std::fill (inAPart.begin() + (std::ptrdiff_t) part.start, inAPart.begin() + (std::ptrdiff_t) (part.start + length), true);
    }

    for (size_t i = 0; i < size; ++i)
        if (! inAPart[i] && o[i] != b[i])
            m[i] = o[i];

    return merged;
}

bool writeChangedParts (const juce::File& file, const juce::MemoryBlock& base, const juce::MemoryBlock& ours,
                        const std::vector<RecordPart>& parts)
{
    // One byte more than ours shows a longer file, which is not laid over.
    juce::MemoryBlock now;
    readFileStart (file, (juce::int64) ours.getSize() + 1, now);

    const auto merged = mergeChangedParts (base, ours, now, parts);
    // If `ours` is empty and the file is missing, both sides are empty and no file is created.
    return merged == now || replaceFileContents (file, merged);
}

} // namespace karvex
