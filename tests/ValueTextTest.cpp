/*
 * Pins the text that ParameterTable gives for a stored value, first with a large table of display
 * types and values, then with a sweep over the program parameters. The sweep takes display type
 * and limits from each row, so it reaches values the table of cases does not list. Further tests
 * cover names that depend on the model variant, the program name assembled from rows 0 to 11, and
 * the short summaries. Each test makes its own ParameterTable and sets values or the variant
 * before asking for a text, because the texts follow the current state.
 */
#include "model/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using karvex::ParameterTable;

namespace
{
struct TextCase
{
    int displayType;
    // The stored value, not the shown number: type 41 shows 0 as "-2", and type 22 shows 15 as
    // "16".
    int value;
    const char* expected;
};

// What the synthesizer's own display shows, per display type, at the values
// where a formula turns a corner or a list ends.
const TextCase textCases[] =
{
    // decimal types, no range check
    {  0,     0, "0" },        {  0, 32767, "32767" },   {  0, -5, "-5" },
    {  8,   -48, "-48" },      {  9,   -63, "-63" },     { 11, -12, "-12" },
    { 24,    24, "24" },       { 25,   127, "127" },     { 26,   0, "0" },    { 50, 1, "1" },
    // on/off: only 1 is on
    {  1,     1, "ON" },       {  1,     0, "OFF" },     {  1,   2, "OFF" },  {  1, -1, "OFF" },
    // note names
    {  2,     0, "C0" },       {  2,    60, "C5" },      {  2,  61, "C#5" },  {  2, 127, "G10" },
    {  2,    -1, "" },         {  2,   -12, "C-1" },     {  2,  11, "B0" },
    // detune shows its signed value as stored
    {  3,   -50, "-50" },      {  3,     0, "0" },       {  3,  50, "50" },
    // tempo, voice assign, unison
    {  6,   120, "120 bpm" },  {  6,    20, "20 bpm" },
    {  7,     0, "Mono 1" },   {  7,     1, "Mono 2" },  {  7,   2, "Poly" }, {  7, 3, "4 Voice" },
    { 71,     0, "OFF" },      { 71,     1, "2 Voice" }, { 71,   3, "4 Voice" },
    // cent curve
    { 10,     0, "0000 ct" },  { 10,     1, "+0001 ct" }, { 10,  6, "+0010 ct" },
    { 10,   -32, "-0800 ct" }, { 10,    48, "+1200 ct" }, { 10, -48, "-1200 ct" },
    { 10,    63, "+2400 ct" }, { 10,   -63, "-2400 ct" }, { 10, 25, "+0625 ct" }, { 10, 49, "+1280 ct" },
    { 10,    64, "" },         { 10,   -64, "" },
    // key-track factor
    { 12,     0, "+0.00" },    { 12,    -1, "-0.02" },   { 12,  23, "+0.47" }, { 12, 24, "+0.50" },
    { 12,    48, "+1.00" },    { 12,    49, "+1.06" },   { 12,  62, "+1.93" }, { 12, -63, "-2.00" },
    { 12,    64, "64" },       { 12,   -64, "-64" },
    // pan: no "R1"
    { 13,     0, "L64" },      { 13,    63, "L1" },      { 13,  64, "CNT" },   { 13, 65, "R2" },
    { 13,   127, "R64" },
    { 14,    99, "99 cent" },
    // LFO
    { 15,     0, "Saw" },      { 15,     4, "Random" },  { 15,   5, "" },
    { 16,     0, "0.01 kHz" }, { 16,    25, "0.29 kHz" }, { 16, 34, "1.00 kHz" }, { 16, 85, "9.75 kHz" },
    { 16,    86, "10.0 kHz" }, { 16,   126, "95.0 kHz" }, { 16, 127, "100 kHz" },
    { 16,   128, "" },         { 16,    -1, "" },
    { 17,     0, "Off" },      { 17,     2, "Voice" },   { 17,   3, "" },
    { 18,     0, "8/1" },      { 18,     9, "3/16" },    { 18,  16, "1/64" }, { 18, 17, "" },
    // virtual patch and vocoder sources
    { 19,     0, "EG1" },      { 19,    11, "MIDI3" },   { 19,  12, "" },
    { 42,     5, "Pitch Bend" }, { 42,  12, "" },
    { 20,     0, "0ff" },      { 20,    41, "Rev/Delay Time" }, { 20, 42, "" },
    // common settings
    { 21,     2, "Split" },    { 21,     3, "" },
    { 22,     0, "1" },        { 22,    15, "16" },      { 22,  16, "Glb" },
    { 23,     1, "Shallow" },  { 23,     3, "" },
    // filter and effects
    { 29,     0, "LPF 24dB" }, { 29,    18, "" },
    { 30,     0, "DISTORTION" }, { 30,   5, "TONE" },    { 30,   6, "" },
    { 32,     2, "U-VIBE" },   { 32,     6, "" },
    { 34,     3, "TAPE ECHO" }, { 34,    6, "" },
    { 31,     3, "Timbre A+B " }, { 33,  0, "Off" },     { 35,   4, "" },
    // vocoder
    { 40,     0, "Input" },    { 40,     1, "TimbreB" }, { 40,   7, "TimbreB" },
    { 41,     0, "-2" },       { 41,     2, "0" },       { 41,   4, "2" },
    { 43,   126, "126" },      { 43,   127, "Hold" },
    // arpeggiator
    { 51,     5, "Trigger" },  { 51,     6, "" },
    { 52,     8, "1/1" },      { 52,     9, "" },
    { 53,   100, "100%" },     { 53,  -100, "-100%" },
    { 54,     1, "1 Step" },   { 54,     8, "8 Steps" },
    { 55,     1, "1 Octave" }, { 55,     4, "4 Octave" },
    // codes without a meaning
    { 27,     0, "*/*" },      { 28,     0, "*/*" },     { 36,   0, "*/*" },  { 61, 0, "*/*" },
    { 72,     0, "*/*" },      { -1,     0, "*/*" },     {  4,   0, "*/*" },  { 99, 0, "*/*" },
};
}

// Two formats from the cases, worked through. A note is the value split by 12: 61 is 5 * 12 + 1
// and reads "C#5", 127 is 10 * 12 + 7 and reads "G10". Pan counts down to the left as 64 - value,
// so 63 is "L1", and up to the right as value - 63, so 65 is "R2"; 64 would be "R1" by that rule
// but shows "CNT".
TEST (ValueText, DisplayTypesShowWhatTheSynthesizerShows)
{
    ParameterTable table;

    // Two curves in the cases bend at 48. Cents (type 10) fit 25 per step at 25, 32 and 48, then
    // 80 per step, so 63 gives 1200 + 15 * 80 = 2400; near zero the steps are smaller, and 6 shows
    // 10. The key-track factor (type 12) is value / 48 cut to two decimals, so 23 gives 0.479 and
    // shows "+0.47"; above 48 each step adds 1/15, so 49 shows "+1.06". At 64 the first gives no
    // text and the second the bare number.
    for (const auto& c : textCases)
        EXPECT_EQ (table.getValueText (c.displayType, c.value).toStdString(), std::string (c.expected))
            << "display type " << c.displayType << ", value " << c.value;
}

TEST (ValueText, EveryValueOfEveryProgramParameterHasAText)
{
    ParameterTable table;

    for (int variant = 0; variant <= 1; ++variant)
    {
        table.modelVariant = (juce::uint8) variant;

        for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
        {
            const int type = table.displayType[(size_t) id];
            const int lo = table.minimum[(size_t) id].get();
            // Rounds to the nearest integer: a plain cast would cut a maximum held just under a
            // whole number, say 126.99, to 126 and leave the last value untested.
            const int hi = (int) std::lround (table.maximum[(size_t) id].get());
            // With lo above hi the loop below would not run at all and the row would pass
            // unchecked.
            ASSERT_LE (lo, hi) << "id " << id;

            for (int v = lo; v <= hi; ++v)
            {
                const auto text = table.getValueText (type, v);

                // The first model has 128 oscillator types; the table's range
                // covers the second model's 139, whose extra types have no name.
                const bool mayBeEmpty = type == 60 && variant == 0 && v >= 128;

                EXPECT_NE (text, "*/*") << "id " << id << ", value " << v;
                // The exception is checked as strictly as the rule: types 128 to 138 must be empty
                // with variant 0, so a name turning up there fails as well.
                if (mayBeEmpty)
                {
                    EXPECT_TRUE (text.isEmpty()) << "id " << id << ", value " << v;
                }
                else
                {
                    EXPECT_TRUE (text.isNotEmpty()) << "id " << id << ", value " << v << ", variant " << variant;
                }
            }
        }
    }
}

TEST (ValueText, DetuneRowsShowTheirSignedValue)
{
    ParameterTable table;

    // Both timbres' DETUNE rows hold -50..50; the texts must run the same way.
    for (int id : { 21, 101 })
    {
        // Type and limits are read from the row itself, so the test also fails when a row's range
        // or display type changes.
        EXPECT_EQ (table.getValueText (table.displayType[(size_t) id], table.minimum[(size_t) id].get()), "-50");
        EXPECT_EQ (table.getValueText (table.displayType[(size_t) id], 0), "0");
        EXPECT_EQ (table.getValueText (table.displayType[(size_t) id], (int) table.maximum[(size_t) id].get()), "50");
    }
}

TEST (ValueText, CategoryAndOscillatorNamesFollowTheModelVariant)
{
    struct Case { int variant; int category; const char* categoryName; };
    const Case categories[] =
    {
        { 0, 0, "SYNTH" }, { 0, 3, "BRASS" },    { 0, 7, "SE/VOC" }, { 0, 8, "*/*" }, { 0, -1, "*/*" },
        { 1, 0, "SYNTH" }, { 1, 3, "PAD/AIRY" }, { 1, 7, "MISC" },   { 1, 8, "*/*" }, { 1, -1, "*/*" },
    };

    ParameterTable table;

    for (const auto& c : categories)
    {
        table.modelVariant = (juce::uint8) c.variant;
        EXPECT_EQ (table.getCategoryName (c.category).toStdString(), std::string (c.categoryName))
            << "variant " << c.variant << ", category " << c.category;
    }

    // Display type 60 reads the first model's 128 names or the second's 139.
    table.modelVariant = 0;
    EXPECT_EQ (table.getValueText (60, 127), table.getOscTypeName (127));
    EXPECT_TRUE (table.getValueText (60, 127).isNotEmpty());
    EXPECT_TRUE (table.getValueText (60, 128).isEmpty());
    EXPECT_TRUE (table.getValueText (60, 138).isEmpty());
    EXPECT_STREQ (table.getOscCtrl1Label (127), "GAIN");

    table.modelVariant = 1;
    EXPECT_EQ (table.getValueText (60, 127), table.getOscTypeNameTalvi (127));
    EXPECT_EQ (table.getValueText (60, 138), table.getOscTypeNameTalvi (138));
    EXPECT_TRUE (table.getValueText (60, 138).isNotEmpty());
    EXPECT_TRUE (table.getValueText (60, 139).isEmpty());
    EXPECT_STREQ (table.getOscCtrl1Label (138), "GAIN");

    // The microphone input has the same name at its place in either list,
    // and that place moves with the model.
    EXPECT_EQ (table.getOscTypeName (127), table.getOscTypeNameTalvi (138));
    // The same number names different types in the two lists, so a stored type does not keep its
    // meaning when the model changes.
    EXPECT_NE (table.getOscTypeName (127), table.getOscTypeNameTalvi (127));

    // These two getters each read their own list whatever the variant: it is still 1 here, and
    // getOscTypeName must end at 128 all the same.
    for (int type : { -1, 128 })
        EXPECT_TRUE (table.getOscTypeName (type).isEmpty()) << type;
    for (int type : { -1, 139 })
        EXPECT_TRUE (table.getOscTypeNameTalvi (type).isEmpty()) << type;
}

TEST (ValueText, ProgramNameTakesTheTwelveNameCharactersAsTheyAre)
{
    ParameterTable table;
    // Exactly twelve characters, with a double space inside that must be neither trimmed nor
    // collapsed.
    const juce::String name ("Warm Pad  12");

    for (int i = 0; i < 12; ++i)
        table.setValue (i, (int) name[i]);

    EXPECT_EQ (table.getProgramName(), "Warm Pad  12");

    // Trailing spaces stay; a zero byte adds nothing.
    table.setValue (10, ' ');
    table.setValue (11, ' ');
    // Indices 8 and 9 were spaces already, so the name now ends in four and is still 12 long.
    EXPECT_EQ (table.getProgramName(), "Warm Pad    ");

    // Index 4 is the space between the words; without it they join and 11 characters remain.
    table.setValue (4, 0);
    EXPECT_EQ (table.getProgramName(), "WarmPad    ");

    // A number that is no character is left out rather than written.
    table.setValue (0, -5);
    // The -5 at index 0 and the zero left at index 4 are both skipped, which leaves 10 characters.
    EXPECT_EQ (table.getProgramName(), "armPad    ");
}

TEST (ValueText, SummaryTextsOfTheEditBuffer)
{
    ParameterTable table;

    struct Case { int preFx, modFx, revDelay; const char* pre; const char* mod; const char* rev; };
    // 5 is the last index of the six short names. The third row tries one past the end, a negative
    // index and a far larger one; each must give an empty text.
    const Case cases[] =
    {
        { 0, 0, 0, "DIST", "FLAN", "HALL" },
        { 1, 5, 5, "DEC",  "ROTR", "BPMD" },
        { 6, -1, 99, "", "", "" },
    };

    for (const auto& c : cases)
    {
        table.setValue (ParameterTable::idPreFxType, c.preFx);
        table.setValue (ParameterTable::idModFxType, c.modFx);
        table.setValue (ParameterTable::idRevDelayType, c.revDelay);
        EXPECT_EQ (table.getPreFxShortName().toStdString(), std::string (c.pre));
        EXPECT_EQ (table.getModFxShortName().toStdString(), std::string (c.mod));
        EXPECT_EQ (table.getRevDelayShortName().toStdString(), std::string (c.rev));
    }

    // A fresh table holds TEMPO at its minimum.
    EXPECT_EQ (table.getTempoText(), "20 BPM");
    // The summary writes "BPM" in capitals, while display type 6 writes "bpm", so the two cannot
    // share one text.
    table.setValue (ParameterTable::idTempo, 128);
    EXPECT_EQ (table.getTempoText(), "128 BPM");

    // A switch that is off gives no text at all here, unlike the "OFF" of display type 1.
    EXPECT_EQ (table.getArpText(), "");
    table.setValue (ParameterTable::idArpSwitch, 1);
    EXPECT_EQ (table.getArpText(), "ARP");
}

// The caller passes only a row id; display type and value both come from the table. Rows 55 and
// 135 use the pan format, where 64 is the centre and 0 the far left, and row 24 shows its number
// unchanged.
TEST (ValueText, RowTextUsesTheRowsDisplayTypeAndValue)
{
    ParameterTable table;
    table.setValue (55, 64);     // timbre A PANPOT
    table.setValue (135, 0);     // timbre B PANPOT
    table.setValue (24, -12);    // BEND RANGE

    EXPECT_EQ (table.getValueTextOf (55), "CNT");
    EXPECT_EQ (table.getValueTextOf (135), "L64");
    EXPECT_EQ (table.getValueTextOf (24), "-12");
}
