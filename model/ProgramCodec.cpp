// Moves one program between the synthesizer's 316-byte record and the edit
// buffer (the value column of rows 0-233), and keeps each oscillator's two
// dependent controls in step with its type.
#include "model/ParameterTable.h"

namespace karvex
{

namespace
{
    constexpr int numOscTypeRows = 6;

    // The LEVEL row of each oscillator, in the order of ParameterTable::oscTypeIds.
    constexpr std::array<int, numOscTypeRows> oscLevelIds { 43, 44, 45, 123, 124, 125 };

    constexpr int firstBandId = 201, lastBandId = 216;
    constexpr int firstArpId = 222;   // rows from here on keep 8-bit signed values

    // A dependent row is 3 (CTRL 1) or 4 (CTRL 2) rows after its type row.
    constexpr int ctrl1Offset = 3, ctrl2Offset = 4;

    // Bytes the synthesizer writes for a value below zero: a one-byte field
    // whose row reaches at most +63 counts everything above 63 as negative.
    constexpr int smallSignedLimit = 63;
    constexpr int byteSignedLimit = 127;

    constexpr int tempoHighByteOffset = 1;

    bool isDualOrRing (int typeByte) noexcept    { return (typeByte >= 9 && typeByte <= 12) || (typeByte >= 21 && typeByte <= 24); }
    bool isCrossMod (int typeByte) noexcept      { return typeByte >= 25 && typeByte <= 28; }

    int signed16 (int low, int high) noexcept
    {
        return (int) (juce::int16) (juce::uint16) (low + 256 * high);
    }

    // Which dependent control a row is, if any: returns its type row, and sets
    // isCtrl1. -1 when the row is not a CTRL row.
    int typeRowOfCtrl (int id, bool& isCtrl1) noexcept
    {
        for (auto typeId : ParameterTable::oscTypeIds)
        {
            if (id == typeId + ctrl1Offset) { isCtrl1 = true;  return typeId; }
            if (id == typeId + ctrl2Offset) { isCtrl1 = false; return typeId; }
        }
        return -1;
    }

    int oscCtrl1Maximum (int type, int variant) noexcept
    {
        if (type >= 1 && type <= 8)    return 127;
        if (type >= 9 && type <= 12)   return 63;
        if (type >= 13 && type <= 20)  return 127;
        if (type >= 21 && type <= 24)  return 63;
        if (type >= 25 && type <= 96)  return 127;
        if (type == 127)               return variant == 0 ? 127 : 0;
        if (type == 138)               return 127;
        return 0;
    }

    int oscCtrl2Maximum (int type) noexcept
    {
        if (type >= 5 && type <= 8)    return 127;
        if (type >= 25 && type <= 28)  return 63;
        if (type >= 29 && type <= 32)  return 32;
        if (type >= 33 && type <= 96)  return 127;
        return 0;
    }
}

void ParameterTable::decodeProgram (const juce::uint8* record, size_t length)
{
    // Anything the record does not hold reads as 0, so a short or empty record
    // decodes without reading past its end.
    auto byteAt = [record, length] (int position) -> int
    {
        return position >= 0 && record != nullptr && (size_t) position < length ? (int) record[position] : 0;
    };

    std::array<int, numProgramParameters> decoded {};

    for (int id = 0; id < numProgramParameters; ++id)
    {
        const auto i = (size_t) id;
        const int offset = byteOffset[i];
        const int b = byteAt (offset);
        bool isCtrl1 = false;
        const int ctrlTypeRow = typeRowOfCtrl (id, isCtrl1);

        if (ctrlTypeRow >= 0)
        {
            // A dependent control is signed only for the types whose control
            // swings around zero; the type comes from the same record.
            const int typeByte = byteAt (byteOffset[(size_t) ctrlTypeRow]);
            const bool isSigned = isCtrl1 ? isDualOrRing (typeByte) : isCrossMod (typeByte);
            decoded[i] = isSigned && b > smallSignedLimit ? b - 256 : b;
        }
        else if ((id >= firstBandId && id <= lastBandId) || id == idTempo)
        {
            decoded[i] = signed16 (b, byteAt (offset + 1));
        }
        else if (id < 16 || (id >= 176 && id <= 186) || (id >= 217 && id <= 220))
        {
            decoded[i] = b;
        }
        else
        {
            const int limit = id >= firstArpId ? byteSignedLimit : smallSignedLimit;
            decoded[i] = minimum[i].get() < 0 && b > limit ? b - 256 : b;
        }
    }

    for (int id = 0; id < numProgramParameters; ++id)
    {
        value[(size_t) id] = decoded[(size_t) id];
        visible[(size_t) id] = 1;
    }

    for (auto typeId : oscTypeIds)
        applyOscType (typeId, value[(size_t) typeId].get());
}

std::vector<juce::uint8> ParameterTable::encodeProgram() const
{
    // Reserved bytes are never written, so they stay 0.
    std::vector<juce::uint8> record ((size_t) programRecordSize, 0);

    for (int id = 0; id < numProgramParameters; ++id)
    {
        const int v = value[(size_t) id].get();
        const auto offset = (size_t) byteOffset[(size_t) id];

        if (id >= firstBandId && id <= lastBandId)
        {
            // Little-endian two's complement, as decoding reads it back: a
            // value below zero (only a damaged record gives one) keeps its
            // bytes, where % and / would change them on every save.
            record[offset]     = (juce::uint8) (v & 0xff);
            record[offset + 1] = (juce::uint8) ((v >> 8) & 0xff);
        }
        else if (id == idTempo)
        {
            // The synthesizer keeps only whether the tempo is above 255 in the
            // high byte; its tempos end at 300.
            record[offset] = (juce::uint8) (v & 0xff);
            record[offset + tempoHighByteOffset] = v > 255 ? 1 : 0;
        }
        else
        {
            record[offset] = (juce::uint8) (v & 0xff);
        }
    }

    return record;
}

void ParameterTable::applyOscType (int oscTypeId, int type)
{
    const int c1 = oscTypeId + ctrl1Offset;
    const int c2 = oscTypeId + ctrl2Offset;
    const int semitone = oscTypeId + 1, tune = oscTypeId + 2;

    maximum[(size_t) c1] = (float) oscCtrl1Maximum (type, modelVariant.get());
    maximum[(size_t) c2] = (float) oscCtrl2Maximum (type);

    const char* label1 = getOscCtrl1Label (type);
    const char* label2 = getOscCtrl2Label (type);
    longName.set (c1, label1);
    shortName.set (c1, label1);
    longName.set (c2, label2);
    shortName.set (c2, label2);

    if (type == 0)
    {
        // A switched-off oscillator shows none of its controls; the short
        // names keep the labels of type 0.
        for (auto id : { semitone, tune, c1, c2 })
            visible[(size_t) id] = 0;

        longName.set (c1, "");
        longName.set (c2, "");
    }
    else
    {
        visible[(size_t) semitone] = 1;
        visible[(size_t) tune] = 1;

        for (auto ctrl : { c1, c2 })
        {
            const auto i = (size_t) ctrl;

            if (longName.isEmpty (ctrl))
            {
                visible[i] = 0;
                continue;
            }

            visible[i] = 1;
            const float max = maximum[i].get();

            if (max == 127.0f || max == 32.0f)
                minimum[i] = 0;
            else if (max == 63.0f)
                minimum[i] = -64;
        }
    }

    for (size_t osc = 0; osc < oscTypeIds.size(); ++osc)
        if (oscTypeIds[osc] == oscTypeId)
            visible[(size_t) oscLevelIds[osc]] = visible[(size_t) semitone].get();
}

} // namespace karvex
