/*
 * Checks the table behind the global settings page: each setting's name, range, kind and place,
 * and the text for its values. A setting is found by its position in the table and points to a
 * value type, and the value type decides how a value is turned into text. The tests therefore go
 * both ways, through the setting as the page does and straight to the value type to probe the ends
 * of the lists. The table is read through static calls, so the tests need no setup and no order.
 */
#include "model/GlobalSettingTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using karvex::GlobalSettingTable;

namespace
{
// One expected row; its position in the list below is the setting number, so the order of the rows
// is part of the check.
struct SettingRow
{
    const char* name;
    int maximum, kind, valueType, x, y, width, height;
    std::vector<std::string> texts;   // value 0 to maximum; empty: no texts checked
};

// The synthesizer's global settings as the page lays them out, with every
// value's text.
const std::vector<SettingRow> expectedSettings =
{
    { "COARSE",              24,   3,  1,  44,  44,  64, 62, {} },
    { "FINE",               100,   3,  2, 114,  44,  64, 62, {} },
    { "MIDI CHANNEL:",       16,   0,  3, 340,  50, 100, 30, {} },
    { "MIDI CLOCK MODE",      3,   0,  4, 160, 148, 100, 30, { "OFF", "Out Master", "Slave", "Slave Thru" } },
    { "MIDI CLOCK PORT",      1,   0,  5, 160, 182, 100, 30, { "MIDI port", "USB" } },
    { "MIDI PARAM SEND",      2,   0,  6, 160, 216, 100, 30, { "OFF", "CC", "NRPN" } },
    { "MIDI PARAM RECV",      2,   0,  7, 160, 250, 100, 30, { "OFF", "CC", "NRPN" } },
    { "MIDI CONTROLLER ENA",  1, 515,  8, 500, 148,  40, 30, { "", "" } },
    { "MIDI SYSEX PORT",      1,   0,  9, 160, 284, 100, 30, { "MIDI", "USB" } },
    { "MIDI OUT SELECT",      3,   0, 10, 160, 318, 100, 30, { "MIDI", "USB", "MIDI/USB", "" } },
    { "LOCAL CONTROL",        1, 515,  8, 378,  78, 100, 30, { "", "" } },
    { "SEQ JACK",             3,   0, 12, 464, 182, 100, 30, { "Normal", "Trigger", "Gate", "Trigger+Gate" } },
    { "POT MODE",             2,   0, 11, 464, 318, 100, 30, { "Relative", "PassThru", "Jump" } },
    { "SUSTAIN POLARITY",     3,   0, 13, 464, 216, 100, 30, { "Norm Open", "Norm Closed", "Sus O/Seq C", "Sus C/Seq O" } },
    { "VELOCITY CURVE",       3,   0, 50, 464, 250, 100, 30, { "Curve 1", "Curve 2", "Curve 3", "Curve 4" } },
    { "PRESSURE CURVE",       3,   0, 51, 464, 284, 100, 30, { "Curve 1", "Curve 2", "Curve 3", "Curve 4" } },
    { "MONO/STEREO",          1,   0, 16, 340, 106, 100, 30, { "Stereo", "Mono" } },
    { "ALT TUNINGS",         16,   0, 17, 572, 106, 140, 30,
      { "Equal Temperam.", "HrmA1-60", "HrmA-12T", "Meantone", "1/4 Tone Equal Temp.",
        "19 Tone Equal Temp.", "31 Tone Equal Temp.", "Pythagorean C", "JI A7/5D", "3-5 Latt A",
        "3-7 Latt A", "7 Lim Blk C", "Pel Slen B", "JI Maj Yam", "JI Min Yam", "Partch 11", "Arabian C" } },
};
}

// Setting number and value type are separate numberings: MIDI CONTROLLER ENA and LOCAL CONTROL are
// settings 7 and 10 but share value type 8.
TEST (GlobalSettingTable, EighteenSettingsWithTheirRangesKindsAndPlaces)
{
    // Fatal, because the loop indexes the expected rows up to numSettings.
    ASSERT_EQ ((int) expectedSettings.size(), GlobalSettingTable::numSettings);

    for (int n = 0; n < GlobalSettingTable::numSettings; ++n)
    {
        const auto& e = expectedSettings[(size_t) n];
        const auto& s = GlobalSettingTable::getSetting (n);
        SCOPED_TRACE (e.name);

        EXPECT_EQ (GlobalSettingTable::getSettingName (n).toStdString(), std::string (e.name));
        EXPECT_EQ (GlobalSettingTable::getMinimum (n), 0);
        EXPECT_EQ (GlobalSettingTable::getMaximum (n), e.maximum);
        EXPECT_EQ (GlobalSettingTable::getKind (n), e.kind);
        EXPECT_EQ (GlobalSettingTable::getValueType (n), e.valueType);
        EXPECT_EQ (s.x, e.x);
        EXPECT_EQ (s.y, e.y);
        EXPECT_EQ (s.width, e.width);
        EXPECT_EQ (s.height, e.height);
    }

    // One below, one above and far outside the 18 settings: the name is empty and the maximum is 0
    // instead of a read outside the table.
    for (int n : { -1, 18, 1000 })
    {
        EXPECT_TRUE (GlobalSettingTable::getSettingName (n).isEmpty()) << n;
        EXPECT_EQ (GlobalSettingTable::getMaximum (n), 0) << n;
    }
}

TEST (GlobalSettingTable, EveryValueOfEverySettingReadsItsText)
{
    for (int n = 0; n < GlobalSettingTable::numSettings; ++n)
    {
        const auto& e = expectedSettings[(size_t) n];
        SCOPED_TRACE (e.name);

        // The maximum is itself a valid value, so a setting with maximum 3 is read four times.
        for (int v = 0; v <= e.maximum; ++v)
        {
            const auto text = GlobalSettingTable::getSettingValueText (n, v);
            EXPECT_NE (text, "*/*") << v;   // the page would leave it out of the menu

            // Only a row without any list is skipped. The rows with two empty strings are
            // compared, and so require an empty text for both values.
            if (! e.texts.empty())
            {
                EXPECT_EQ (text.toStdString(), e.texts[(size_t) v]) << v;
            }
        }
    }
}

// COARSE and FINE are stored from 0 upwards and shown around a centre: value 24 reads 24 - 12 =
// 12, and value 0 of FINE reads 0 - 50 = -50. For the channel, 0 stands for all of them, so the
// other values match the channel number directly.
TEST (GlobalSettingTable, NumericAndChannelTexts)
{
    struct Case { int setting, value; const char* expected; };
    const Case cases[] =
    {
        { 0,   0, "-12" }, { 0, 12, "0" }, { 0, 24, "12" },
        { 1,   0, "-50" }, { 1, 50, "0" }, { 1, 100, "50" },
        { 2,   0, "All Channels" }, { 2, 1, "Channel 1" }, { 2, 16, "Channel 16" },
        { 17, 16, "Arabian C" },
        { 14,  3, "Curve 4" }, { 15, 0, "Curve 1" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (GlobalSettingTable::getSettingValueText (c.setting, c.value).toStdString(), std::string (c.expected))
            << "setting " << c.setting << ", value " << c.value;
}

// Zero is not neutral for every setting: the first two read as their lowest value, and their
// centres are 12 and 50.
TEST (GlobalSettingTable, FreshSettingsAtZeroRead)
{
    const char* const expected[GlobalSettingTable::numSettings] =
    {
        "-12", "-50", "All Channels", "OFF", "MIDI port", "OFF", "OFF", "", "MIDI", "MIDI", "",
        "Normal", "Relative", "Norm Open", "Curve 1", "Curve 1", "Stereo", "Equal Temperam."
    };

    for (int n = 0; n < GlobalSettingTable::numSettings; ++n)
        EXPECT_EQ (GlobalSettingTable::getSettingValueText (n, 0).toStdString(), std::string (expected[n])) << n;
}

TEST (GlobalSettingTable, NoListReadsPastItsEnd)
{
    // MIDI OUT SELECT allows 3 but names only 0-2: its fourth value is empty,
    // never the next list's "Trigger+Gate".
    EXPECT_EQ (GlobalSettingTable::getValueText (GlobalSettingTable::typeOutSelect, 3), "");

    // The first value without a text, which is one more than the last value that has one; for type
    // 3 that is 17, since "Channel 16" is the last.
    struct Case { int valueType, firstPastEnd; };
    // Type 8 is left out because both its texts are empty, so it could not pass the check for a
    // last filled entry.
    const Case cases[] =
    {
        { 3, 17 }, { 4, 4 }, { 5, 2 }, { 6, 3 }, { 7, 3 }, { 9, 2 }, { 10, 3 }, { 11, 3 },
        { 12, 4 }, { 13, 4 }, { 16, 2 }, { 17, 17 }, { 50, 8 }, { 51, 4 },
    };

    for (const auto& c : cases)
    {
        // Testing both sides of the end catches a list that is too short as well as one that runs
        // on.
        EXPECT_TRUE (GlobalSettingTable::getValueText (c.valueType, c.firstPastEnd - 1).isNotEmpty()) << c.valueType;
        EXPECT_EQ (GlobalSettingTable::getValueText (c.valueType, c.firstPastEnd), "") << c.valueType;
        EXPECT_EQ (GlobalSettingTable::getValueText (c.valueType, -1), "") << c.valueType;
    }

    // The velocity curves name eight curves although the setting offers four.
    EXPECT_EQ (GlobalSettingTable::getValueText (50, 7), "Curve 8");

    // The tuning names can also be read directly, with the same limits of 0 to 16 as value type
    // 17.
    EXPECT_EQ (GlobalSettingTable::getTuningName (0), "Equal Temperam.");
    EXPECT_TRUE (GlobalSettingTable::getTuningName (17).isEmpty());
    EXPECT_TRUE (GlobalSettingTable::getTuningName (-1).isEmpty());

    // A value type without texts.
    EXPECT_EQ (GlobalSettingTable::getValueText (14, 0), "*/*");
}
