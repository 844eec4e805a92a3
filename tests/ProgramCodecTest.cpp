/*
 * Checks how ParameterTable turns 234 parameter values into a 316-byte program record and back,
 * and how an oscillator's type reshapes the rows that depend on it. Values enter through setValue
 * and leave through encodeProgram, or bytes enter through decodeProgram and are read from the
 * table's value, range, label and visibility fields. The round trips at the end join both
 * directions on random data. The model variant and the oscillator types decide the ranges of
 * dependent rows, so the tests set them before using those ranges.
 */
#include "model/ParameterTable.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using karvex::ParameterTable;

namespace
{
using Record = std::vector<juce::uint8>;

Record zeroRecord()   { return Record (316, 0); }

// Gives a parameter row, not a byte position: type row 33 has its control 1 in row 36, while byte
// 36 of the record holds that oscillator's type.
int ctrl1Of (int typeId)   { return typeId + 3; }
int ctrl2Of (int typeId)   { return typeId + 4; }

// Level rows do not follow the type row as the pitch and control rows do. Rows 28, 33 and 38 lead
// to 43, 44 and 45, and 108, 113 and 118 lead to 123, 124 and 125. Any other argument also gives
// 125, so pass only oscillator type rows.
int levelOf (int typeId)
{
    switch (typeId)
    {
        case 28:  return 43;
        case 33:  return 44;
        case 38:  return 45;
        case 108: return 123;
        case 113: return 124;
        default:  return 125;
    }
}
}

//==============================================================================
TEST (ProgramCodec, EncodesValuesAtTheirBytes)
{
    // A byte2 of -1 marks a one-byte parameter. Two-byte rows list the low byte first, so 258 is
    // expected as 2 + 1 * 256.
    struct Case { int id; int value; int byte; int expected; int byte2 = -1; int expected2 = 0; };
    const Case cases[] =
    {
        { 229, -100, 305, 156 },              // SWING, 8-bit two's complement
        { 229,  100, 305, 100 },
        { 196,  -63, 253, 193 },              // FC OFFSET
        {  20,  -12,  20, 244 },              // TRANSPOSE
        {  20,  -48,  20, 208 },
        { 128,   48, 165,  48 },              // timbre B RESONANCE sits 108 bytes after A's
        { 221,  300, 296,  44, 297, 1 },      // TEMPO: low byte, then "above 255"
        { 221,  255, 296, 255, 297, 0 },
        { 221,  256, 296,   0, 297, 1 },
        { 221,   20, 296,  20, 297, 0 },
        { 201, 32767, 260, 255, 261, 127 },   // BAND 1 PAR, little-endian
        { 216,  258, 290,   2, 291, 1 },      // BAND 16 PAR
        { 232,  255, 308, 255 },              // STEPS
        { 233,    2, 312,   2 },              // KEY RESPONSE
        {  12,    7,  12,   7 },              // CATEGORY
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("id " + std::to_string (c.id) + " value " + std::to_string (c.value));
        ParameterTable t;
        t.setValue (c.id, c.value);
        const auto record = t.encodeProgram();

        ASSERT_EQ (record.size(), 316u);
        EXPECT_EQ (record[(size_t) c.byte], c.expected);
        if (c.byte2 >= 0)
        {
            EXPECT_EQ (record[(size_t) c.byte2], c.expected2);
        }
    }
}

TEST (ProgramCodec, DecodesEachKindOfRow)
{
    // The pairs in bytes are position and content, laid over a zero record. A control's sign
    // depends on its oscillator's type, so those cases set the type byte too: type 25 at byte 36
    // turns 200 at byte 40 into 200 - 256 = -56, and type 29 leaves it at 200.
    struct Case { const char* what; std::vector<std::pair<int, int>> bytes; int id; int expected; };
    // The top bit alone does not decide the sign. It is clear in 100 and in 64, yet TRANSPOSE
    // gives 100 - 256 = -156 and the ring wave's control 64 - 256 = -192, while SWING keeps 100.
    const Case cases[] =
    {
        { "SWING stored as 156",             { { 305, 156 } },             229, -100 },
        { "FC OFFSET stored as 193",         { { 253, 193 } },             196, -63 },
        { "TRANSPOSE 244",                   { { 20, 244 } },              20, -12 },
        { "TRANSPOSE 100 is not clamped",    { { 20, 100 } },              20, -156 },
        { "SWING 100 stays positive",        { { 305, 100 } },             229, 100 },
        { "SWING 200",                       { { 305, 200 } },             229, -56 },
        { "unsigned row keeps 100",          { { 56, 100 } },              47, 100 },       // CUTOFF
        { "effect row is never signed",      { { 232, 200 } },             176, 200 },      // PREFX TYPE
        { "name byte 255",                   { { 0, 255 } },               0, 255 },
        { "CTRL 1 of a dual wave",           { { 28, 9 }, { 31, 250 } },   31, -6 },
        { "CTRL 1 of a ring wave",           { { 28, 24 }, { 31, 64 } },   31, -192 },
        { "CTRL 1 of a basic wave",          { { 28, 1 }, { 31, 250 } },   31, 250 },
        { "CTRL 1 of a unison wave",         { { 28, 13 }, { 31, 250 } },  31, 250 },
        { "CTRL 2 of a cross-mod wave",      { { 36, 25 }, { 40, 200 } },  37, -56 },
        { "CTRL 2 of a phase-mod wave",      { { 36, 29 }, { 40, 200 } },  37, 200 },
        { "CTRL 1 of timbre B osc 3",        { { 152, 12 }, { 155, 192 } }, 121, -64 },
        { "CTRL 2 reads its own osc's type", { { 28, 25 }, { 40, 200 } },  37, 200 },
        { "TEMPO 300",                       { { 296, 44 }, { 297, 1 } },  221, 300 },
        { "TEMPO as signed 16 bits",         { { 296, 255 }, { 297, 255 } }, 221, -1 },
        { "BAND 1 PAR 32767",                { { 260, 255 }, { 261, 127 } }, 201, 32767 },
        { "BAND 16 PAR as signed 16 bits",   { { 290, 0 }, { 291, 128 } }, 216, -32768 },
        { "all zero: TEMPO below its range", {},                           221, 0 },
        { "all zero: LAST STEP",             {},                           230, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto record = zeroRecord();
        for (auto [position, b] : c.bytes)
            record[(size_t) position] = (juce::uint8) b;

        ParameterTable t;
        t.decodeProgram (record.data(), record.size());
        EXPECT_EQ (t.value[(size_t) c.id].get(), c.expected);
    }
}

TEST (ProgramCodec, ShortRecordsReadMissingBytesAsZeroAndLongOnesAreCut)
{
    ParameterTable t;
    // Filled beforehand so that a decode which skipped the missing bytes would leave old values
    // behind and fail below.
    for (int id = 0; id < 234; ++id)
        t.setValue (id, 1);

    t.decodeProgram (nullptr, 0);
    for (int id = 0; id < 234; ++id)
        ASSERT_EQ (t.value[(size_t) id].get(), 0) << "id " << id;

    // 297 bytes end inside TEMPO's two: its high byte reads as 0.
    Record shortRecord (297, 0);
    // Index 296 is the last byte present, so TEMPO is 200 + 0 * 256. Row 233 is stored at byte
    // 312, past the end, and has to read 0.
    shortRecord[296] = 200;
    shortRecord[20] = 5;
    t.decodeProgram (shortRecord.data(), shortRecord.size());
    EXPECT_EQ (t.value[221].get(), 200);
    EXPECT_EQ (t.value[20].get(), 5);
    EXPECT_EQ (t.value[233].get(), 0);

    Record longRecord (400, 0xEE);
    t.decodeProgram (longRecord.data(), longRecord.size());
    const auto first = t.encodeProgram();
    // The same data cut to 316 bytes must give the same table, so nothing from byte 316 on counts.
    t.decodeProgram (longRecord.data(), 316);
    EXPECT_EQ (t.encodeProgram(), first);
}

TEST (ProgramCodec, AllZeroRecordSwitchesEveryOscillatorOff)
{
    ParameterTable t;
    const auto record = zeroRecord();
    t.decodeProgram (record.data(), record.size());

    // Type 0 means off. The type row itself stays visible, since that is where another type can be
    // chosen.
    for (auto typeId : ParameterTable::oscTypeIds)
    {
        SCOPED_TRACE ("osc type row " + std::to_string (typeId));
        for (int id : { typeId + 1, typeId + 2, ctrl1Of (typeId), ctrl2Of (typeId), levelOf (typeId) })
            EXPECT_EQ (t.visible[(size_t) id].get(), 0) << "row " << id;
        EXPECT_EQ (t.visible[(size_t) typeId].get(), 1);
    }

    for (int id : { 0, 12, 13, 47, 176, 201, 221, 233 })
        EXPECT_EQ (t.visible[(size_t) id].get(), 1) << "row " << id;
}

//==============================================================================
TEST (ProgramCodec, OscillatorTypeDecidesItsDependentRows)
{
    // A hidden control can still have a range, as type 80 does with 0 to 127. The label is
    // expected in both the long and the short name.
    struct Side { int minimum; int maximum; const char* label; int visible; };
    // The variant changes what a type number means: 127 has a GAIN control on variant 0 and none
    // on variant 1, where 138 has it. pitchVisible also covers the level row, and it is 1 even for
    // type -1, which is therefore not the same as off.
    struct Case { int type; int variant; Side ctrl1; Side ctrl2; int pitchVisible; };

    const Case cases[] =
    {
        {   1, 0, { 0, 127, "WAVEFORM", 1 },  { 0,   0, "",          0 }, 1 },
        {   9, 0, { -64, 63, "DETUNE", 1 },   { 0,   0, "",          0 }, 1 },
        {  25, 1, { 0, 127, "MOD DEPTH", 1 }, { -64, 63, "MOD PITCH", 1 }, 1 },
        {  30, 0, { 0, 127, "MOD DEPTH", 1 }, { 0,  32, "MOD HARM",  1 }, 1 },
        {  80, 0, { 0, 127, "", 0 },          { 0, 127, "",          0 }, 1 },
        {  80, 1, { 0, 127, "", 0 },          { 0, 127, "",          0 }, 1 },
        { 127, 0, { 0, 127, "GAIN", 1 },      { 0,   0, "",          0 }, 1 },
        { 127, 1, { 0,   0, "", 0 },          { 0,   0, "",          0 }, 1 },
        { 138, 0, { 0, 127, "", 0 },          { 0,   0, "",          0 }, 1 },
        { 138, 1, { 0, 127, "GAIN", 1 },      { 0,   0, "",          0 }, 1 },
        { 139, 1, { 0,   0, "", 0 },          { 0,   0, "",          0 }, 1 },
        {  -1, 0, { 0,   0, "", 0 },          { 0,   0, "",          0 }, 1 },
    };

    for (const auto& c : cases)
    {
        for (auto typeId : ParameterTable::oscTypeIds)
        {
            SCOPED_TRACE ("type " + std::to_string (c.type) + " model " + std::to_string (c.variant)
                          + " row " + std::to_string (typeId));
            // Has to be a new table: a hidden control keeps its earlier minimum, so one that had
            // held type 9 would still report -64 for type 80.
            ParameterTable t;
            t.modelVariant = (juce::uint8) c.variant;
            t.setValue (typeId, c.type);

            const Side* sides[] = { &c.ctrl1, &c.ctrl2 };
            const int rows[] = { ctrl1Of (typeId), ctrl2Of (typeId) };

            for (int s = 0; s < 2; ++s)
            {
                const auto i = (size_t) rows[s];
                EXPECT_EQ (t.minimum[i].get(), sides[s]->minimum);
                EXPECT_EQ (t.maximum[i].get(), (float) sides[s]->maximum);
                EXPECT_STREQ (t.longName.get (rows[s]), sides[s]->label);
                EXPECT_STREQ (t.shortName.get (rows[s]), sides[s]->label);
                EXPECT_EQ (t.visible[i].get(), sides[s]->visible);
            }

            EXPECT_EQ (t.visible[(size_t) typeId + 1].get(), c.pitchVisible);
            EXPECT_EQ (t.visible[(size_t) typeId + 2].get(), c.pitchVisible);
            EXPECT_EQ (t.visible[(size_t) levelOf (typeId)].get(), c.pitchVisible);
        }
    }
}

TEST (ProgramCodec, SwitchingAnOscillatorOffHidesItAndKeepsShortLabels)
{
    ParameterTable t;
    t.setValue (113, 25);
    ASSERT_EQ (t.visible[117].get(), 1);

    t.setValue (113, 0);

    EXPECT_STREQ (t.longName.get (116), "");
    EXPECT_STREQ (t.longName.get (117), "");
    // The labels are not treated alike: control 1's short name goes from MOD DEPTH to CNTR1, while
    // its long name and both names of control 2 become empty.
    EXPECT_STREQ (t.shortName.get (116), "CNTR1");
    EXPECT_STREQ (t.shortName.get (117), "");
    for (int id : { 114, 115, 116, 117, 124 })
        EXPECT_EQ (t.visible[(size_t) id].get(), 0) << "row " << id;

    // Only a visible control has its minimum reset; an unused one keeps it.
    t.setValue (113, 9);
    // Type 9 gives -64 to 63. Type 80 then hides the control and lifts only the maximum, to 127,
    // and type 1 shows it again with 0 as its minimum.
    EXPECT_EQ (t.minimum[116].get(), -64);
    t.setValue (113, 80);
    EXPECT_EQ (t.minimum[116].get(), -64);
    EXPECT_EQ (t.maximum[116].get(), 127.0f);
    t.setValue (113, 1);
    EXPECT_EQ (t.minimum[116].get(), 0);
}

TEST (ProgramCodec, DecodeDerivesEveryOscillatorFromTheRecord)
{
    auto record = zeroRecord();
    // Paired by index with the types below, these bytes belong to type rows 28, 33, 38, 108, 113
    // and 118. Six different types make a mix-up between oscillators show.
    const int typeBytes[] = { 28, 36, 44, 136, 144, 152 };
    const int types[] = { 1, 9, 0, 25, 127, 30 };
    for (int i = 0; i < 6; ++i)
        record[(size_t) typeBytes[i]] = (juce::uint8) types[i];

    ParameterTable t;
    t.decodeProgram (record.data(), record.size());

    EXPECT_STREQ (t.longName.get (31), "WAVEFORM");
    EXPECT_EQ (t.minimum[36].get(), -64);
    EXPECT_EQ (t.visible[43 + 2].get(), 0);                  // osc 3 of A is off
    EXPECT_STREQ (t.longName.get (112), "MOD PITCH");
    EXPECT_STREQ (t.longName.get (116), "GAIN");             // microphone on the Vespiral
    EXPECT_EQ (t.maximum[122].get(), 32.0f);
}

//==============================================================================
namespace
{
/** A record as the synthesizer could send it: any byte, except reserved bytes
    0, band parameters 0-32767 and TEMPO's high byte 0 or 1. */
Record randomStoredRecord (std::mt19937& rng)
{
    // Serves only for its byte offsets. Bytes that belong to no row stay 0, because a decoded
    // table has no value to keep them in and the round trip would lose them.
    ParameterTable layout;
    std::vector<bool> used (316, false);
    for (int id = 0; id < 234; ++id)
    {
        used[(size_t) layout.byteOffset[(size_t) id]] = true;
        if ((id >= 201 && id <= 216) || id == 221)
            used[(size_t) layout.byteOffset[(size_t) id] + 1] = true;
    }

    Record r (316, 0);
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = used[i] ? (juce::uint8) (rng() & 0xff) : 0;

    // The bands' high bytes sit at 261, 263 and so on up to 291. Without their top bit a band
    // reaches at most 127 * 256 + 255 = 32767.
    for (int band = 0; band < 16; ++band)
        r[(size_t) (261 + 2 * band)] &= 0x7f;
    // Encoding keeps just one bit of TEMPO above the low byte, which limits it to 511.
    r[297] &= 1;
    return r;
}
}

TEST (ProgramCodec, StoredRecordsSurviveDecodeThenEncode)
{
    std::mt19937 rng (20240601);
    // One table serves all 500 rounds, so anything a decode fails to overwrite carries into the
    // next comparison.
    ParameterTable t;

    for (int n = 0; n < 500; ++n)
    {
        const auto record = randomStoredRecord (rng);
        t.modelVariant = (juce::uint8) (n % 2);
        t.decodeProgram (record.data(), record.size());
        // Random bytes can lie outside their row's range and still have to come back unchanged, so
        // a decode that clamped them would fail here.
        ASSERT_EQ (t.encodeProgram(), record) << "record " << n;
    }
}

TEST (ProgramCodec, InRangeEditBuffersSurviveEncodeThenDecode)
{
    std::mt19937 rng (77);

    for (int n = 0; n < 300; ++n)
    {
        const int variant = n % 2;
        ParameterTable source, target;
        // With different variants the same type byte would give the two tables different ranges
        // and labels.
        source.modelVariant = target.modelVariant = (juce::uint8) variant;

        // Types first: they decide the ranges of their oscillators' controls.
        for (auto typeId : ParameterTable::oscTypeIds)
            source.setValue (typeId, (int) (rng() % (variant == 0 ? 128u : 139u)));

        for (int id = 0; id < 234; ++id)
        {
            // Storing a new type at this point would change the ranges of controls that may
            // already be filled.
            if (source.hasDependents[(size_t) id] != 0)
                continue;
            const int lo = source.minimum[(size_t) id].get();
            const int hi = (int) source.maximum[(size_t) id].get();
            // Both ends can be drawn: -64 to 63 gives 128 choices. For an unused control of 0 to 0
            // the divisor is 1, which leaves 0.
            source.setValue (id, lo + (int) (rng() % (unsigned) (hi - lo + 1)));
        }

        const auto record = source.encodeProgram();
        target.decodeProgram (record.data(), record.size());

        for (int id = 0; id < 234; ++id)
        {
            const auto i = (size_t) id;
            ASSERT_EQ (target.value[i].get(), source.value[i].get()) << "buffer " << n << " id " << id;
            // Ranges and labels are not part of the record, so target has to rebuild them from the
            // type bytes.
            ASSERT_EQ (target.maximum[i].get(), source.maximum[i].get()) << "buffer " << n << " id " << id;
            ASSERT_STREQ (target.longName.get (id), source.longName.get (id)) << "buffer " << n << " id " << id;
        }
    }
}
