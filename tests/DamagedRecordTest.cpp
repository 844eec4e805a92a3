// A damaged program record (from a project, a file or the cable) decodes to
// values outside their ranges. Saving such an edit buffer must give the same
// record every time: the first save may tidy it, later ones must not drift.
#include "model/ParameterTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
std::vector<juce::uint8> encodeDecoded (const std::vector<juce::uint8>& record)
{
    karvex::ParameterTable table;
    table.decodeProgram (record.data(), record.size());
    return table.encodeProgram();
}
} // namespace

TEST (DamagedRecord, SavingTwiceGivesTheSameRecord)
{
    const struct { const char* name; std::function<juce::uint8 (int)> byteAt; } records[] =
    {
        { "all 0x80",      [] (int) { return (juce::uint8) 0x80; } },
        { "all 0xFF",      [] (int) { return (juce::uint8) 0xFF; } },
        { "alternating",   [] (int i) { return (juce::uint8) (i % 2 == 0 ? 0x00 : 0xC1); } },
        { "counting",      [] (int i) { return (juce::uint8) (i * 37 + 11); } },
    };

    for (const auto& r : records)
    {
        std::vector<juce::uint8> record (karvex::ParameterTable::programRecordSize);
        for (int i = 0; i < (int) record.size(); ++i)
            record[(size_t) i] = r.byteAt (i);

        const auto once = encodeDecoded (record);
        EXPECT_EQ (encodeDecoded (once), once) << r.name;
    }
}

TEST (DamagedRecord, VocoderBandBelowZeroKeepsItsBytes)
{
    // Band 1 sits at bytes 260-261, little-endian; 0x8180 is -32384.
    std::vector<juce::uint8> record (karvex::ParameterTable::programRecordSize, 0);
    record[260] = 0x80;
    record[261] = 0x81;

    const auto saved = encodeDecoded (record);
    EXPECT_EQ (saved[260], 0x80);
    EXPECT_EQ (saved[261], 0x81);
}
