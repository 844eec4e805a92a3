/*
 * Feeds one input to three FileMan parsers and judges each result by its shape first, then by what
 * the input's size demands. The first broken rule ends the run with its text as the verdict, and
 * an empty verdict means that no rule was broken. Input that passes these checks goes on to the
 * library reader, whose verdict becomes the final one.
 */
#pragma once

// Program, bank and data files: whatever the bytes, each reader gives exactly
// its kind's size or a refusal with a reason, and what it takes is what the
// file's form says it holds.

#include "fuzz/FuzzSupport.h"
#include "fuzz/LibraryFileTarget.h"
#include "librarian/FileMan.h"
#include "model/Bank_Program.h"
#include "model/FactoryImages.h"

namespace karvex::fuzz
{

namespace detail
{
    inline Verdict checkLoadResult (const char* reader, const FileLoadResult& r, size_t expectedSize)
    {
        if (r.cancelled)
            return juce::String (reader) + ": a read reported a cancel";

        if (r.refusal == FileRefusal::none && r.bytes.getSize() != expectedSize)
            return juce::String (reader) + ": took " + juce::String ((int) r.bytes.getSize()) + " bytes";

        if (r.refusal != FileRefusal::none && (! r.bytes.isEmpty() || describeRefusal (r.refusal).isEmpty()))
            return juce::String (reader) + ": a refusal with bytes or without a reason";

        return {};
    }

    // A raw form is taken byte for byte.
    inline bool takesAsItStands (const FileLoadResult& r, const std::uint8_t* data, size_t size)
    {
        // The sizes are compared first, so memcmp stays inside both buffers. A refusal without
        // bytes also fails here for any size above zero, so a match proves the form was accepted.
        return r.bytes.getSize() == size && std::memcmp (r.bytes.getData(), data, size) == 0;
    }
}

inline Verdict runProgramFileInput (const std::uint8_t* data, size_t size)
{
    const auto copy = exactCopy (data, size);
    const auto* bytes = copy.get();

    // Each parser gets the same bytes whatever their kind, so files meant for the other two are
    // tried on it as well.
    const auto single = FileMan::parseSingleProgram (bytes, size);
    const auto bank = FileMan::parseProgramBank (bytes, size);
    const auto all = FileMan::parseAllData (bytes, size);

    for (const auto& verdict : { detail::checkLoadResult ("program", single, (size_t) Bank_Program::programSize),
                                 detail::checkLoadResult ("bank", bank, (size_t) Bank_Program::subBankSize),
                                 detail::checkLoadResult ("data", all, (size_t) Bank_Program::bankSize) })
        if (verdict.isNotEmpty())
            return verdict;

    if (single.taken() && size < (size_t) Bank_Program::programSize)
        return "a program taken from " + juce::String ((int) size) + " bytes";

    if (size == (size_t) Bank_Program::subBankSize && ! detail::takesAsItStands (bank, bytes, size))
        return "a raw bank not taken as it stands";

    if (size == (size_t) Bank_Program::bankSize && ! detail::takesAsItStands (all, bytes, size))
        return "raw data not taken as they stand";

    const auto headerForm = (size_t) FactoryImage::tagSize + (size_t) Bank_Program::bankSize;

    // With 94,800 bytes of data and the 13-byte offset named in the message, this form starts at
    // 94,813 bytes. It ends below dumpBankSize; from there on only the result's shape is checked
    // here.
    if (size >= headerForm && size < (size_t) Bank_Program::dumpBankSize
        && ! detail::takesAsItStands (all, bytes + FactoryImage::tagSize, (size_t) Bank_Program::bankSize))
        return "a header form not taken from byte 13";

    // Sizes between raw data and the full header form fit neither, so they must be refused.
    if (size > (size_t) Bank_Program::bankSize && size < headerForm && all.taken())
        return "a header form cut short was taken";

    // The library reader takes the same files.
    return runLibraryFileInput (bytes, size);
}

} // namespace karvex::fuzz
