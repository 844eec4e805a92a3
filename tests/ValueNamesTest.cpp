/*
 * Checks the fixed text lists and the functions that turn a stored value into a display text. A
 * table of expected counts and end texts drives one loop over the lists, and further tests pin
 * single spellings, the grouping of the filter types and the uniqueness of the oscillator names.
 * The last test asks a ParameterTable for control labels under both model variants, so that type
 * numbers and labels stay in step. The tests share only constant data and can run in any order.
 */
#include "model/ValueNames.h"
#include "model/ParameterTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

using namespace karvex;

namespace
{
// One row of expectations. The list is held by reference, so the row reads the live object; first
// and last are null where only the count and the non-empty entries are checked.
struct ListCase
{
    const char* what;
    const NameList& list;
    int count;
    const char* first;
    const char* last;
};

const ListCase lists[] =
{
    { "categories, first model",  ValueNames::categoriesVespiral,  8, "SYNTH", "SE/VOC" },
    { "categories, second model", ValueNames::categoriesTalvi,     8, "SYNTH", "MISC" },
    { "LFO waves",                ValueNames::lfoWaves,            5, "Saw", "Random" },
    { "sync notes",               ValueNames::syncNotes,          17, "8/1", "1/64" },
    { "patch sources",            ValueNames::patchSources,       12, "EG1", "MIDI3" },
    { "patch destinations",       ValueNames::patchDestinations,  42, "0ff", "Rev/Delay Time" },
    { "pre effects",              ValueNames::preFxNames,          6, "DISTORTION", "TONE" },
    { "pre effects, short",       ValueNames::preFxShortNames,     6, "DIST", "TONE" },
    { "mod effects",              ValueNames::modFxNames,          6, "FLANGER", "ROTARY" },
    { "mod effects, short",       ValueNames::modFxShortNames,     6, "FLAN", "ROTR" },
    { "reverb/delay",             ValueNames::revDelayNames,       6, "HALL", "BPM DELAY" },
    { "reverb/delay, short",      ValueNames::revDelayShortNames,  6, "HALL", "BPMD" },
    { "effect switches",          ValueNames::fxSwitches,          4, "Off", "Timbre A+B " },
    { "arpeggiator types",        ValueNames::arpTypes,            6, "Up", "Trigger" },
    { "arpeggiator resolutions",  ValueNames::arpResolutions,      9, "1/32", "1/1" },
    { "filter types",             ValueNames::filterTypes,        18, nullptr, nullptr },
    { "oscillators, first model", ValueNames::oscTypesVespiral,  128, nullptr, nullptr },
    { "oscillators, second model",ValueNames::oscTypesTalvi,     139, nullptr, nullptr },
};
}

// Indexes each list on both sides of its valid range. With 5 LFO waves, 0 and 4 must read "Saw"
// and "Random", 0 to 4 must have text, and 5 and -1 must give an empty string.
TEST (ValueNames, ListsHaveTheirCountsAndEndExactly)
{
    for (const auto& c : lists)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (c.list.count, c.count);

        // A null expectation fails against any real text in EXPECT_STREQ, so rows without end
        // texts have to skip this block.
        if (c.first != nullptr)
        {
            EXPECT_STREQ (c.list[0], c.first);
            EXPECT_STREQ (c.list[c.count - 1], c.last);
        }

        // Every entry is a real text; one past either end is empty.
        for (int i = 0; i < c.count; ++i)
            EXPECT_GT (std::strlen (c.list[i]), 0u) << i;

        // gtest treats a null pointer and "" as different, so an index out of range has to yield a
        // real, empty string.
        EXPECT_STREQ (c.list[c.count], "");
        EXPECT_STREQ (c.list[-1], "");
    }
}

TEST (ValueNames, TextsKeepTheSynthesizersSpelling)
{
    // The texts are all collected before the first comparison, so a pointer from an accessor must
    // stay valid across later calls; a buffer reused per call would fail here.
    struct Case { const char* actual; const char* expected; };
    const Case cases[] =
    {
        { getPatchDestinationName (0),  "0ff" },            // digit zero
        { getPatchDestinationName (20), "EG1 Decay" },
        { getPatchDestinationName (24), "EG2 Decay" },
        { getPatchDestinationName (31), "Patch1 Int." },
        { getPatchDestinationName (36), "Patch6 Int." },
        { getPatchDestinationName (42), "" },
        { getFxSwitchName (3),          "Timbre A+B " },    // trailing space
        { getFxSwitchName (4),          "" },
        { getSyncNoteName (9),          "3/16" },
        { getSyncNoteName (17),         "" },
        { getArpResolutionName (8),     "1/1" },
        { getArpResolutionName (9),     "" },
        { getArpTypeName (2),           "Alt1" },
        { getPatchSourceName (8),       "Key Track" },
        { getLfoWaveName (3),           "S/H" },
        { ValueNames::preFxShortNames[1], "DEC" },
        { ValueNames::preFxShortNames[2], "RMOD" },
        { getFilterTypeName (18),       "" },
        { getFilterTypeName (-1),       "" },
    };

    for (const auto& c : cases)
        EXPECT_STREQ (c.actual, c.expected);
}

TEST (ValueNames, FilterTypesInTheirGroups)
{
    // 0-6 low-pass, 7-11 high-pass, 12-17 band-pass; 17 repeats 12.
    for (int t = 0; t < 18; ++t)
    {
        const std::string name = getFilterTypeName (t);
        // The bounds are inclusive: 6 is still LPF, 7 and 11 are HPF, and 12 is the first BPF.
        const char* group = t <= 6 ? "LPF" : t <= 11 ? "HPF" : "BPF";
        // Searching backwards from position 0 can only match at the very start, so the result is 0
        // for the right prefix and npos otherwise.
        EXPECT_EQ (name.rfind (group, 0), 0u) << t << " " << name;
    }

    EXPECT_STREQ (getFilterTypeName (17), getFilterTypeName (12));

    // The loop stops at 16 because 17 repeats an earlier text; the 17 names before it must all
    // enter the set as new ones.
    std::set<std::string> distinct;
    for (int t = 0; t < 17; ++t)
        distinct.insert (getFilterTypeName (t));
    EXPECT_EQ (distinct.size(), 17u);
}

TEST (ValueNames, OscillatorListsShareTheAnalogWavesAndEndWithTheMicrophone)
{
    const auto& first = ValueNames::oscTypesVespiral;
    const auto& second = ValueNames::oscTypesTalvi;

    for (int t = 0; t <= 32; ++t)
        EXPECT_STREQ (first[t], second[t]) << t;

    // The microphone input is the last type of each model.
    EXPECT_STREQ (first[127], second[138]);

    // A name picks one type: within a list no two types read alike, and every
    // name is plain printable ASCII that fits the type dialog's rows.
    for (const auto* list : { &first, &second })
    {
        std::set<std::string> distinct;

        for (int t = 0; t < list->count; ++t)
        {
            const std::string name = (*list)[t];
            distinct.insert (name);
            EXPECT_LE (name.size(), 16u) << name;

            // isprint is undefined for negative values other than EOF, and char may be signed,
            // hence the cast.
            for (char ch : name)
                EXPECT_TRUE (std::isprint ((unsigned char) ch)) << name;
        }

        // A repeated text collapses in the set and leaves it smaller than the list's count.
        EXPECT_EQ ((int) distinct.size(), list->count);
    }
}

TEST (ValueNames, ControlLabelsMatchTheTypeGroups)
{
    // The names describe the same groups the control labels follow.
    ParameterTable table;

    struct Case { int type; const char* ctrl1; const char* ctrl2; };
    const Case cases[] =
    {
        { 0, "CNTR1", "" }, { 2, "PULSE WIDTH", "" }, { 5, "DECIMATOR FC", "NOISE DECAY" },
        { 9, "DETUNE", "" }, { 72, "DETUNE", "MOD DEPTH" }, { 73, "", "" },
    };

    for (int variant = 0; variant <= 1; ++variant)
    {
        table.modelVariant = (juce::uint8) variant;

        for (const auto& c : cases)
        {
            EXPECT_STREQ (table.getOscCtrl1Label (c.type), c.ctrl1) << c.type;
            EXPECT_STREQ (table.getOscCtrl2Label (c.type), c.ctrl2) << c.type;
        }
    }

    // Each number is tried under both variants: 127 has a label only with variant 0 and 138 only
    // with variant 1, so the label must follow modelVariant at the time of the call.
    table.modelVariant = 0;
    EXPECT_STREQ (table.getOscCtrl1Label (127), "GAIN");
    EXPECT_STREQ (table.getOscCtrl1Label (138), "");
    table.modelVariant = 1;
    EXPECT_STREQ (table.getOscCtrl1Label (127), "");
    EXPECT_STREQ (table.getOscCtrl1Label (138), "GAIN");
}
