#pragma once

#include "model/ParameterTable.h"

#include <array>

namespace karvex
{

/** The host's view of the parameters: 1258 index-based host parameters, each
    standing for one parameter id of the table.

    host 0-6       ids 1000-1006 (program number, volume, pan, reserved)
    host 7-227     ids 13-233 (the program parameters without name and category)
    host 228-993   ids 234-999 (places without name or effect)
    host 994-999   ids 1000-1005 again
    host 1000-1257 ids 1010-1267 (controllers, key pressure, pitch bend, channel pressure)

    The host indices are the plug-in's parameter order and must never change:
    hosts store automation by index. */
struct HostParameterMap
{
    static constexpr int numHostParameters = 1258;
    static constexpr juce::uint16 none = 0xFFFF;

    std::array<juce::uint16, ParameterTable::numRows> hostToId;
    std::array<juce::uint16, ParameterTable::numRows> idToHost;

    HostParameterMap()     { build(); }
    void build();

    /** The id behind a host index, or -1 for an index outside 0-1257. */
    int idForHost (int index) const noexcept
    {
        return index >= 0 && index < numHostParameters ? (int) hostToId[(size_t) index] : -1;
    }

    /** The host index a value of id is reported under, or -1 when the host
        never hears of that id (the name characters, the category, reserved ids). */
    int hostForId (int id) const noexcept
    {
        if (id < 0 || id >= ParameterTable::numRows || idToHost[(size_t) id] == none)
            return -1;
        return (int) idToHost[(size_t) id];
    }

    /** Whether a host may offer and record automation of an index: the real
        parameters (0-2, 7-227, 1000-1257) are; the reserved ids, the places
        without a parameter and the second indices 994-999 are not, so a host
        lists each thing that can change once. Hosts may still set any index. */
    static bool isAutomatable (int index) noexcept
    {
        return (index >= 0 && index <= 2) || (index >= 7 && index <= 227)
            || (index >= 1000 && index < numHostParameters);
    }

    /** The title of an id whose name is empty: a host lists every parameter
        by name and a validator rejects an empty one. The reserved ids and the
        places say what they are, with the id to keep them apart; an
        oscillator control that its oscillator's type leaves unused (and so
        unnamed) keeps the row's own name. Empty for every other id. */
    static juce::String unnamedIdTitle (int id);
};

/** A parameter value as the host's 0..1: (v - min) / (max - min) for program
    parameters with a negative minimum, v / max otherwise. An empty range never
    divides by zero, and the result always lies in 0..1. */
float normaliseValue (const ParameterTable& table, int id, int value) noexcept;

/** The host's 0..1 as a parameter value: max x x (or min + (max - min) x x for
    program parameters with a negative minimum), in single precision, rounded
    to the nearest integer with ties to even. x is taken within 0..1, and the
    result within the row's range: a row with a positive minimum (TEMPO 20-300)
    maps 0 to its minimum. */
int denormaliseValue (const ParameterTable& table, int id, float x) noexcept;

} // namespace karvex
