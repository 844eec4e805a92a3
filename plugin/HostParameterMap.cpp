/*
 * Builds the lookup tables between host indices and parameter ids, names the ids that have no name
 * of their own, and converts values between a row's integers and the host's 0..1. Both conversions
 * choose the same formula for a row, so a value survives the way out and back.
 */
#include "plugin/HostParameterMap.h"

#include <cmath>

namespace karvex
{

void HostParameterMap::build()
{
    // Entries that no range below fills stay none. In idToHost these are ids 0-12 and 1003-1009,
    // and hostForId turns them into -1.
    hostToId.fill (none);
    idToHost.fill (none);

    auto mapRange = [this] (int firstHost, int lastHost, int firstId)
    {
        // The offset within the range carries over: host 1257 becomes 1010 + 1257 - 1000 = 1267.
        for (int h = firstHost; h <= lastHost; ++h)
            hostToId[(size_t) h] = (juce::uint16) (firstId + h - firstHost);
    };

    mapRange (0, 6, 1000);
    mapRange (7, 227, 13);
    mapRange (228, 993, 234);
    mapRange (994, 999, 1000);
    mapRange (1000, 1257, 1010);

    // The way back, for the ids whose values are reported to the host. The
    // program number, volume and pan are reported under 0-2, never 994-996.
    for (int id = 13; id <= 999; ++id)
        idToHost[(size_t) id] = (juce::uint16) (id - 6);

    idToHost[1000] = 0;
    idToHost[1001] = 1;
    idToHost[1002] = 2;

    for (int id = 1010; id <= 1267; ++id)
        idToHost[(size_t) id] = (juce::uint16) (id - 10);
}

juce::String HostParameterMap::unnamedIdTitle (int id)
{
    // CTRL 1 and CTRL 2 follow each oscillator-type row.
    for (const int typeId : ParameterTable::oscTypeIds)
    {
        if (id == typeId + 3)  return "CTRL 1";
        if (id == typeId + 4)  return "CTRL 2";
    }

    if (id >= ParameterTable::numProgramParameters && id < ParameterTable::idProgramNumber)
        return "UNUSED " + juce::String (id);

    if (id > ParameterTable::idPan && id < ParameterTable::idFirstController)
        return "RESERVED " + juce::String (id);

    return {};
}

namespace
{
    bool isSignedProgramParameter (const ParameterTable& table, int id) noexcept
    {
        return id >= 0 && id < ParameterTable::numProgramParameters && table.minimum[(size_t) id].get() < 0;
    }
}

float normaliseValue (const ParameterTable& table, int id, int value) noexcept
{
    const int lo = table.minimum[(size_t) id];
    const float hi = table.maximum[(size_t) id];
    float x;

    if (isSignedProgramParameter (table, id))
    {
        // With a range of -64 to 63, value 0 becomes 64 / 127, about 0.504; denormaliseValue gets
        // back -64 + 64 = 0.
        const float range = hi - (float) lo;
        x = range > 0.0f ? (float) (value - lo) / range : 0.0f;
    }
    else
    {
        x = hi > 0.0f ? (float) value / hi : 0.0f;
    }

    return juce::jlimit (0.0f, 1.0f, x);
}

int denormaliseValue (const ParameterTable& table, int id, float x) noexcept
{
    // NaN and both infinities become 0, since a clamp alone would not stop NaN from reaching the
    // integer conversion.
    x = std::isfinite (x) ? juce::jlimit (0.0f, 1.0f, x) : 0.0f;

    const int lo = table.minimum[(size_t) id];
    const float hi = table.maximum[(size_t) id];
    int v;

    // nearbyint rounds ties to the even integer under the default rounding mode.
    if (isSignedProgramParameter (table, id))
        v = lo + (int) std::nearbyint ((hi - (float) lo) * x);
    else
        v = (int) std::nearbyint (hi * x);

    // The inner jmax keeps the limits in order even for a row whose maximum lies below its
    // minimum.
    return juce::jlimit (lo, juce::jmax (lo, (int) hi), v);
}

} // namespace karvex
