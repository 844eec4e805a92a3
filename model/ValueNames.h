#pragma once

namespace karvex
{

/** A fixed list of names indexed from 0 by a stored value. The texts are
    literals, so a looked-up pointer stays valid for the whole program and may
    be handed to any thread. */
struct NameList
{
    const char* const* names;
    int count;

    /** The name at index, or the empty text when the index is outside the
        list: a value the synthesizer never sends must not read a neighbour. */
    const char* operator[] (int index) const noexcept
    {
        return (index >= 0 && index < count) ? names[index] : "";
    }
};

/** The synthesizer's fixed name lists for its selector parameters. */
namespace ValueNames
{
    extern const NameList categoriesVespiral;   // 8, the first model
    extern const NameList categoriesTalvi;      // 8, the Vespiral Talvi
    extern const NameList lfoWaves;             // 5
    extern const NameList syncNotes;            // 17, longest note first
    extern const NameList patchSources;         // 12, also the vocoder's FC mod source
    extern const NameList patchDestinations;    // 42
    extern const NameList preFxNames;           // 6
    extern const NameList preFxShortNames;      // 6
    extern const NameList modFxNames;           // 6
    extern const NameList modFxShortNames;      // 6
    extern const NameList revDelayNames;        // 6
    extern const NameList revDelayShortNames;   // 6
    extern const NameList fxSwitches;           // 4
    extern const NameList arpTypes;             // 6
    extern const NameList arpResolutions;       // 9
    extern const NameList filterTypes;          // 18
    extern const NameList oscTypesVespiral;     // 128
    extern const NameList oscTypesTalvi;        // 139
}

// Lookups by stored value; the empty text outside the list.
const char* getLfoWaveName (int wave) noexcept;
const char* getSyncNoteName (int note) noexcept;
const char* getPatchSourceName (int source) noexcept;
const char* getPatchDestinationName (int destination) noexcept;
const char* getFxSwitchName (int fxSwitch) noexcept;
const char* getArpTypeName (int type) noexcept;
const char* getArpResolutionName (int resolution) noexcept;
const char* getFilterTypeName (int type) noexcept;

} // namespace karvex
