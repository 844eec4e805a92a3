#pragma once

// Library files: whatever the bytes, the reader takes the whole records that
// follow the start marker, exactly as they stand, or refuses with a reason.

#include "fuzz/FuzzSupport.h"
#include "librarian/ZysFile.h"

namespace karvex::fuzz
{

inline Verdict runLibraryFileInput (const std::uint8_t* bytes, size_t size)
{
    const auto result = ZysFile::parseLibraryImage (bytes, size);
    const bool marked = size >= 13 && std::memcmp (bytes, libraryStartMarker, 13) == 0;

    if (result.cancelled)
        return "library: a read reported a cancel";

    if (! marked)
        return result.refusal == FileRefusal::notLibrary && result.bytes.isEmpty()
                   ? Verdict() : Verdict ("library: a file without the start marker was not refused");

    const auto whole = ((size - 13) / 316) * 316;

    if (! result.taken() || result.bytes.getSize() != whole
        || (whole > 0 && std::memcmp (result.bytes.getData(), bytes + 13, whole) != 0))
        return "library: not the whole records from byte 13";

    return {};
}

} // namespace karvex::fuzz
