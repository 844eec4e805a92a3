#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace karvex
{

/** The default library is one file shared by every window of both plug-ins
    on the machine, each of which reads it when its library page is built and
    writes it back when the page goes. Written back whole, the last window to
    close would win, and the programs another window added meanwhile would be
    gone. So a window lays only what it changed over the file as it finds it
    then.

    Arguments are blocks of 316-byte records: `read` as the window read them,
    `ours` as the window holds them now, `now` as the file holds them now.
    `origins` gives, for each record of `ours`, the index in `read` of the
    record it was read as (renamed or not), or -1 for one brought in by the
    window; when it does not describe `ours` (a wrong size, an index out of
    range or used twice), the records of `ours` equal to a record read are
    taken as kept and all others as brought in.

    The result is `now` in its order, with
    - the records this window deleted (or cleared) taken out,
    - those it renamed or re-categorised changed where they stand,
    - those it brought in appended in its order, unless the file already holds
      an equal record that another window brought in.
    What another window did stays: its additions are kept, and a program it
    deleted stays deleted unless this window changed that program (then this
    window's version is kept, appended: nothing anyone changed is lost). */
std::vector<juce::uint8> mergeLibraryChanges (const std::vector<juce::uint8>& read,
                                              const std::vector<juce::uint8>& ours,
                                              const std::vector<int>& origins,
                                              const std::vector<juce::uint8>& now);

} // namespace karvex
