#pragma once

// Records, libraries and a listener for the library tests.

#include "librarian/ZysFile.h"

#include <utility>
#include <vector>

namespace library_test
{

/** A 316-byte record: the name, the category, then bytes made from the seed
    so that records of different seeds differ beyond the name. */
inline juce::MemoryBlock record (const char* name, int category, int seed)
{
    juce::MemoryBlock r (316, true);
    auto* p = static_cast<juce::uint8*> (r.getData());
    const auto text = juce::String (name).paddedRight (' ', 12);

    for (int i = 0; i < 12; ++i)
        p[i] = (juce::uint8) text[i];

    p[12] = (juce::uint8) category;

    for (int i = 13; i < 316; ++i)
        p[i] = (juce::uint8) ((seed * 131 + i * 7) & 0x7f);

    return r;
}

/** A program block of the records one after the other. */
inline juce::MemoryBlock join (std::initializer_list<juce::MemoryBlock> records)
{
    juce::MemoryBlock all;

    for (const auto& r : records)
        all.append (r.getData(), r.getSize());

    return all;
}

/** Appends records to a library as they stand, the name included, and shows
    all programs. */
inline void fill (karvex::ZysFile& list, std::initializer_list<juce::MemoryBlock> records)
{
    for (const auto& r : records)
    {
        const auto* p = static_cast<const juce::uint8*> (r.getData());
        list.programs.insert (list.programs.end(), p, p + r.getSize());
    }

    list.rebuildVisibleRows (0);
}

/** n programs, category i % 8, all different. */
inline void fillMany (karvex::ZysFile& list, int n)
{
    list.programs.clear();

    for (int i = 0; i < n; ++i)
    {
        const auto r = record (("Prog " + juce::String (i)).toRawUTF8(), i % 8, i);
        const auto* p = static_cast<const juce::uint8*> (r.getData());
        list.programs.insert (list.programs.end(), p, p + r.getSize());
    }

    list.rebuildVisibleRows (0);
}

inline juce::MemoryBlock programsOf (const karvex::ZysFile& list)
{
    return juce::MemoryBlock (list.programs.data(), list.programs.size());
}

inline juce::MemoryBlock pendingOf (const karvex::ZysFile& list)
{
    return juce::MemoryBlock (list.pending.data(), list.pending.size());
}

struct Recorder : karvex::ZysFileListener
{
    void fileListChanged (int code, int value) override   { reports.push_back ({ code, value }); }
    void fileListActivated (int a, int b) override         { activations.push_back ({ a, b }); }

    std::vector<std::pair<int, int>> take()   { return std::exchange (reports, {}); }

    std::vector<std::pair<int, int>> reports;
    std::vector<std::pair<int, int>> activations;
};

} // namespace library_test
