#pragma once

// Which write of a file is there now. Our files are replaced as a whole (a
// temporary file moved over the old one): every write leaves a new inode
// with its own modification time, so an unchanged version means nothing was
// written, whatever the bytes.

#include <juce_core/juce_core.h>

#include <ostream>

#include <sys/stat.h>

namespace karvex
{

struct FileVersion
{
    ino_t inode = 0;
    long seconds = 0, nanoseconds = 0;

    bool operator== (const FileVersion& o) const
    {
        return inode == o.inode && seconds == o.seconds && nanoseconds == o.nanoseconds;
    }

    bool operator!= (const FileVersion& o) const   { return ! operator== (o); }
};

/** The version of the file there now; all zero when there is none. */
inline FileVersion fileVersionOf (const juce::File& file)
{
    struct stat st {};

    if (::stat (file.getFullPathName().toRawUTF8(), &st) != 0)
        return {};

    return { st.st_ino, (long) st.st_mtim.tv_sec, (long) st.st_mtim.tv_nsec };
}

inline std::ostream& operator<< (std::ostream& out, const FileVersion& v)
{
    return out << "inode " << v.inode << " written at " << v.seconds << "." << v.nanoseconds;
}

} // namespace karvex
