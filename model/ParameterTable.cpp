/*
 * Builds the table that describes the synthesizer's parameters and stores their values. A
 * parameter's id indexes a set of parallel arrays: names, range, byte offset, display type,
 * control kind and layout. The constructor fills these from a static list of rows, derives timbre
 * B from timbre A, adds the name characters and vocoder bands by formula, and ends by putting each
 * value at its minimum. The order matters, because later steps overwrite what earlier ones wrote.
 * After that, setValue changes one value and passes on a new oscillator type, while
 * getProgramBlock returns the encoded program as a block of fixed size.
 */
#include "model/ParameterTable.h"

namespace karvex
{

namespace
{
    // One line of programRows. The rows are filled by position, so the fields must stay in the
    // order of the columns below. Swapping two int fields would still compile, and would quietly
    // turn a maximum into a byte offset, for example.
    struct RowSpec
    {
        // Serves as the index into the table's arrays. The name characters, programRows, the
        // timbre B copies and the bands together cover ids 0 to 233 without a gap, and no id comes
        // from two of them.
        int id;
        const char* longName;
        // Equal to longName in many rows and cut down in others: id 25 is "PORTAMENTO SW" in full
        // and "SWITCH" here. Neither name is unique ("LEVEL" stands at ids 43, 44 and 45), so a
        // row has to be found by its id.
        const char* shortName;
        // Both ends of the range are inclusive, and buildValueMenu walks from one to the other,
        // using displayType to get the text of each value. The byte offset is not the id: the two
        // agree from id 12 to 32 and part at id 33, which sits at byte 36. TEMPO runs to 300, more
        // than one byte can hold, and the next row starts two bytes on, at 298.
        int section, minimum, maximum, byteOffset, displayType, controlKind;
        // Measured inside the section and not across the whole editor: ids 28, 33 and 38 share x
        // 10 and y 20 without clashing, because they belong to sections 7, 8 and 9.
        int x, y, width, height;
    };

    // The rows of the synthesizer's program parameters. Timbre B is not listed:
    // it repeats timbre A at id + 80, byte + 108 and section + 12.
    const RowSpec programRows[] =
    {
// common, effect, vocoder and arpeggiator rows
    {  12, "CATEGORY"          , "CATEGORY"          ,  0,    0,     8,  12,  0,   0,   0,  22,   0,   0 },
    {  13, "VOICE MODE"        , "VOICE MODE"        ,  0,    0,     2,  13, 21,  88,  10,  10,  80,  51 },
    {  14, "TIMBRE B CHANNEL"  , "TIMBRE B CHANNEL"  ,  0,    0,    16,  14, 22,   0, 140,  10,  40,  20 },
    {  15, "SPLIT KEY"         , "SPLIT KEY"         ,  0,    0,   127,  15,  2,   0, 350,  10,  40,  20 },
    { 176, "PREFX TYPE"        , "PREFX TYPE"        , 25,    0,     5, 232, 30,  34,  12,  80, 194, 116 },
    { 177, "PREFX SW"          , "PREFX SW"          , 25,    0,     3, 233, 31, 102, 142,  46,  40,  22 },
    { 178, "PREFX DRIVE/FREQ"  , "DRIVE/FREQ"        , 25,    0,   127, 234,  0,   3,  72, 200,  65,  52 },
    { 179, "MODFX TYPE"        , "MODFX TYPE"        , 25,    0,     5, 235, 32,  34, 206,  80, 194, 116 },
    { 180, "MODFX SW"          , "MODFX SW"          , 25,    0,     3, 236, 33, 102, 330,  46,  40,  22 },
    { 181, "MODFX DEPTH"       , "DEPTH"             , 25,    0,   127, 237,  0,   3, 236, 200,  65,  52 },
    { 182, "MODFX SPEED"       , "SPEED"             , 25,    0,   127, 238,  0,   3, 302, 200,  65,  52 },
    { 183, "REV/DLY TYPE"      , "REV/DLY TYPE"      , 25,    0,     5, 239, 34,  34, 400,  80, 194, 116 },
    { 184, "REV/DLY SW"        , "REV/DLY SW"        , 25,    0,     3, 240, 35, 102, 530,  46,  40,  22 },
    { 185, "REV/DLY DEPTH"     , "DEPTH"             , 25,    0,   127, 241,  0,   3, 430, 200,  65,  52 },
    { 186, "REV/DLY TIME"      , "TIME"              , 25,    0,   127, 242,  0,   3, 496, 200,  65,  52 },
    { 187, "VOCODER OFF/ON"    , "VOCODER OFF/ON"    , 27,    0,     1, 244,  1, 101,  15,  54,  80,  20 },
    { 188, "TIMB A LEVEL"      , "TIMB A LEVEL"      , 27,    0,   127, 245,  0,   3, 130,  30,  65,  52 },
    { 189, "TIMB B LEVEL"      , "TIMB B LEVEL"      , 27,    0,   127, 246,  0,   3, 130, 120,  65,  52 },
    { 190, "AUDIO SOURCE"      , "AUDIO SOURCE"      , 27,    0,     1, 247, 40,   0,  15, 144,  80,  22 },
    { 191, "GATE SENS"         , "GATE SENS"         , 27,    0,   127, 248,  0,   3, 210, 120,  65,  52 },
    { 192, "THRESHOLD"         , "THRESHOLD"         , 27,    0,   127, 249,  0,   3, 290, 120,  65,  52 },
    { 193, "HPF LEVEL"         , "HPF LEVEL"         , 27,    0,   127, 250,  0,   3, 460, 120,  65,  52 },
    { 194, "HPF GATE"          , "HPF GATE"          , 27,    0,     1, 251,  1, 101, 370, 144,  65,  20 },
    { 195, "FORMANTO SHIFT"    , "FORMANTO SHIFT"    , 27,    0,     4, 252, 41,   3, 128, 210,  65,  52 },
    { 196, "FC OFFSET"         , "FC OFFSET"         , 27,  -63,    63, 253,  9,   3, 210, 210,  65,  52 },
    { 197, "RESONANCE"         , "RESONANCE"         , 27,    0,   127, 254,  0,   3, 290, 210,  65,  52 },
    { 198, "FC MOD SOURCE"     , "FC MOD SOURCE"     , 27,    0,    11, 255, 42,   0,  15, 234,  80,  22 },
    { 199, "FC MOD INTENSITY"  , "FC MOD INTENSITY"  , 27,  -63,    63, 256,  9,   3, 460, 210,  65,  52 },
    { 200, "E.F.SENS"          , "E.F.SENS"          , 27,    0,   127, 257, 43,   3, 370, 210,  65,  52 },
    { 217, "VOCODER LEVEL"     , "VOCODER LEVEL"     , 27,    0,   127, 292,  0,   3, 460,  30,  65,  52 },
    { 218, "DIRECT LEVEL"      , "DIRECT LEVEL"      , 27,    0,   127, 293,  0,   3, 370,  30,  65,  52 },
    { 219, "WET SPREAD"        , "WET SPREAD"        , 27,    0,   127, 294,  0,   3, 290,  30,  65,  52 },
    { 220, "WET LEVEL"         , "WET LEVEL"         , 27,    0,   127, 295,  0,   3, 210,  30,  65,  52 },
    { 221, "TEMPO"             , "TEMPO"             , 26,   20,   300, 296,  6,   3, 136,  70,  65,  52 },
    { 222, "ARP OFF/ON"        , "ARP OFF/ON"        , 26,    0,     1, 298,  1, 101,  45,  30,  80,  20 },
    { 223, "LATCH"             , "LATCH"             , 26,    0,     1, 299,  1, 101, 216, 145,  65,  20 },
    { 224, "KEY SYNC"          , "KEY SYNC"          , 26,    0,     1, 300,  1, 101, 292, 145,  65,  20 },
    { 225, "TIMBRE ASSIGN"     , "TIMBRE ASSIGN"     , 26,    0,     1, 301, 50, 101, 310,  32,  65,  20 },
    { 226, "TYPE"              , "TYPE"              , 26,    0,     5, 302, 51,  88,  46,  70,  85,  51 },
    { 227, "RESOLUTION"        , "RESOLUTION"        , 26,    0,     8, 303, 52,   3, 211,  70,  65,  52 },
    { 228, "GATE TIME"         , "GATE TIME"         , 26,    0,   100, 304, 53,   3, 286,  70,  65,  52 },
    { 229, "SWING"             , "SWING"             , 26, -100,   100, 305, 53,   3, 361,  70,  65,  52 },
    { 230, "LAST STEP"         , "LAST STEP"         , 26,    1,     8, 306, 54,   0,  46, 212,  46,  22 },
    { 231, "OCTAVE RANGE"      , "OCTAVE RANGE"      , 26,    1,     4, 307, 55,   0, 138, 146,  60,  22 },
    { 232, "STEPS"             , "STEPS"             , 26,    0,   255, 308,  0, 202, 105, 201, 320,  30 },
    { 233, "KEY RESPONSE"      , "KEY RESPONSE"      ,  0,    0,     2, 312, 23,   0, 230,  10,  80,  20 },
// timbre A rows
    {  16, "VOICE ASSIGN "     , "VOICE ASSIGN "     , 11,    0,     2,  16,  7,  88,   6,  22,  85,  51 },
    {  17, "UNISON SW"         , "SWITCH"            , 11,    0,     3,  17, 71,   0,  96,  32,  66,  22 },
    {  18, "UNISON DETUNE"     , "DETUNE"            , 11,    0,    99,  18, 14,   3, 250,  22,  65,  52 },
    {  19, "UNISON SPREAD"     , "SPREAD"            , 11,    0,   127,  19,  0,   3, 170,  22,  65,  52 },
    {  20, "TRANSPOSE"         , "TRANSPOSE"         , 10,  -48,    48,  20,  8,   3,   5,  22,  65,  52 },
    {  21, "DETUNE"            , "DETUNE"            , 10,  -50,    50,  21,  3,   3,  75,  22,  65,  52 },
    {  22, "LFO2 MOD INT"      , "LFO2 MOD INT"      , 10,  -63,    63,  22,  9,   3, 460,  22,  65,  52 },
    {  23, "LFO2 & JS+Y"       , "LFO2 & JS+Y"       , 10,  -63,    63,  23, 10,   3, 540,  22,  65,  52 },
    {  24, "BEND RANGE"        , "BEND RANGE"        , 10,  -12,    12,  24, 11,   0, 235,  32,  40,  22 },
    {  25, "PORTAMENTO SW"     , "SWITCH"            , 10,    0,     1,  25,  1, 101, 305,  34,  60,  20 },
    {  26, "PORTAMENTO TIME"   , "TIME"              , 10,    0,   127,  26,  0,   3, 380,  22,  65,  52 },
    {  27, "ANALOG TUNING"     , "ANALOG TUNE"       , 10,    0,   127,  27,  0,   3, 145,  22,  60,  52 },
    {  28, "OSC TYPE"          , "OSC TYPE"          ,  7,    0,   138,  28, 60,  89,  10,  20, 100,  65 },
    {  29, "SEMITONE "         , "SEMITONE "         ,  7,  -24,    24,  29, 24,   3, 115,  22,  65,  52 },
    {  30, "TUNE"              , "TUNE"              ,  7,  -63,    63,  30,  9,   3, 180,  22,  65,  52 },
    {  31, "CTRL 1"            , "CTRL 1"            ,  7,    0,   127,  31, 25,   3, 245,  22,  85,  52 },
    {  32, "CTRL 2"            , "CTRL 2"            ,  7,    0,   127,  32, 26,   3, 330,  22,  85,  52 },
    {  33, "OSC TYPE"          , "OSC TYPE"          ,  8,    0,   138,  36, 60,  89,  10,  20, 100,  65 },
    {  34, "SEMITONE "         , "SEMITONE "         ,  8,  -24,    24,  37, 24,   3, 115,  22,  65,  52 },
    {  35, "TUNE"              , "TUNE"              ,  8,  -63,    63,  38,  9,   3, 180,  22,  65,  52 },
    {  36, "CTRL 1"            , "CTRL 1"            ,  8,    0,   127,  39, 25,   3, 245,  22,  85,  52 },
    {  37, "CTRL 2"            , "CTRL 2"            ,  8,    0,   127,  40, 26,   3, 330,  22,  85,  52 },
    {  38, "OSC TYPE"          , "OSC TYPE"          ,  9,    0,   138,  44, 60,  89,  10,  20, 100,  65 },
    {  39, "SEMITONE "         , "SEMITONE "         ,  9,  -24,    24,  45, 24,   3, 115,  22,  65,  52 },
    {  40, "TUNE"              , "TUNE"              ,  9,  -63,    63,  46,  9,   3, 180,  22,  65,  52 },
    {  41, "CTRL 1"            , "CTRL 1"            ,  9,    0,   127,  47, 25,   3, 245,  22,  85,  52 },
    {  42, "CTRL 2"            , "CTRL 2"            ,  9,    0,   127,  48, 26,   3, 330,  22,  85,  52 },
    {  43, "LEVEL"             , "LEVEL"             ,  7,    0,   127,  52,  0,   3, 415,  22,  65,  52 },
    {  44, "LEVEL"             , "LEVEL"             ,  8,    0,   127,  53,  0,   3, 415,  22,  65,  52 },
    {  45, "LEVEL"             , "LEVEL"             ,  9,    0,   127,  54,  0,   3, 415,  22,  65,  52 },
    {  46, "TYPE"              , "TYPE"              ,  4,    0,    17,  55, 29,  88,   8,  22,  85,  51 },
    {  47, "CUTOFF"            , "CUTOFF"            ,  4,    0,   127,  56,  0,   3,  95,  22,  65,  52 },
    {  48, "RESONANCE"         , "RESONANCE"         ,  4,    0,   127,  57,  0,   3, 165,  22,  65,  52 },
    {  49, "EG1 INTENSITY"     , "EG1 INTENS"        ,  4,  -63,    63,  58,  9,   3, 235,  22,  65,  52 },
    {  50, "LFO1 MOD INT"      , "LFO1 MOD INT"      ,  4,  -63,    63,  59,  9,   3, 460,  22,  65,  52 },
    {  51, "LFO1 & JS-Y"       , "LFO1 & JS-Y"       ,  4,  -63,    63,  60,  9,   3, 540,  22,  65,  52 },
    {  52, "KEYBOARD TRACK"    , "KEYB TRACK"        ,  4,  -63,    63,  61, 12,   3, 305,  22,  65,  52 },
    {  53, "VELOCITY SENS"     , "VELOC SENS"        ,  4,  -63,    63,  62,  9,   3, 380,  22,  65,  52 },
    {  54, "LEVEL"             , "LEVEL"             ,  1,    0,   127,  63,  0,   3,   5,  22,  65,  52 },
    {  55, "PANPOT"            , "PANPOT"            ,  1,    0,   127,  64, 13,   3,  74,  22,  65,  52 },
    {  56, "PUNCH LEVEL"       , "PUNCH LEVEL"       ,  1,    0,   127,  65,  0,   3, 145,  22,  65,  52 },
    {  57, "KEY TRACK"         , "KEY TRACK"         ,  1,  -63,    63,  66,  9,   3, 215,  22,  65,  52 },
    {  58, "ATTACK TIME"       , "ATTACK"            ,  2,    0,   127,  68,  0,   3,  10,  40,  65,  52 },
    {  59, "DECAY TIME"        , "DECAY"             ,  2,    0,   127,  69,  0,   3,  80,  40,  65,  52 },
    {  60, "SUSTAIN LEVEL"     , "SUSTAIN"           ,  2,    0,   127,  70,  0,   3, 150,  40,  65,  52 },
    {  61, "RELEASE TIME"      , "RELEASE"           ,  2,    0,   127,  71,  0,   3, 220,  40,  65,  52 },
    {  62, "LEVEL VELO INT."   , "LEVEL VELO INT."   ,  2,  -63,    63,  72,  9,   3, 654,  40,  70,  52 },
    {  63, "ATTACK TIME"       , "ATTACK"            ,  3,    0,   127,  76,  0,   3,  10,  40,  65,  52 },
    {  64, "DECAY TIME"        , "DECAY"             ,  3,    0,   127,  77,  0,   3,  80,  40,  65,  52 },
    {  65, "SUSTAIN LEVEL"     , "SUSTAIN"           ,  3,    0,   127,  78,  0,   3, 150,  40,  65,  52 },
    {  66, "RELEASE TIME"      , "RELEASE"           ,  3,    0,   127,  79,  0,   3, 220,  40,  65,  52 },
    {  67, "LEVEL VELO INT."   , "LEVEL VELO INT."   ,  3,  -63,    63,  80,  9,   3, 654,  40,  70,  52 },
    {  68, "WAVE"              , "WAVE"              ,  5,    0,     4,  84, 15,  88,  20,  30, 100,  51 },
    {  69, "FREQUENCY"         , "FREQUENCY"         ,  5,    0,   127,  85, 16,   3, 138,  60,  65,  52 },
    {  70, "KEY SYNC"          , "KEY SYNC"          ,  5,    0,     2,  86, 17,   0, 228,  86, 100,  22 },
    {  71, "TEMPO SYNC"        , "TEMPO SYNC"        ,  5,    0,     1,  87,  1, 101,  20,  90, 100,  20 },
    {  72, "SYNC NOTE"         , "SYNC NOTE"         ,  5,    0,    16,  88, 18,   0, 228,  36, 100,  22 },
    {  73, "WAVE"              , "WAVE"              ,  6,    0,     4,  92, 15,  88,  20,  30, 100,  51 },
    {  74, "FREQUENCY"         , "FREQUENCY"         ,  6,    0,   127,  93, 16,   3, 138,  60,  65,  52 },
    {  75, "KEY SYNC"          , "KEY SYNC"          ,  6,    0,     2,  94, 17,   0, 228,  86, 100,  22 },
    {  76, "TEMPO SYNC"        , "TEMPO SYNC"        ,  6,    0,     1,  95,  1, 101,  20,  90, 100,  20 },
    {  77, "SYNC NOTE"         , "SYNC NOTE"         ,  6,    0,    16,  96, 18,   0, 228,  36, 100,  22 },
    {  78, "SOURCE"            , "SOURCE"            , 12,    0,    11, 100, 19,   0,  16,  36, 100,  22 },
    {  79, "DESTINATION"       , "DESTINATION"       , 12,    0,    41, 101, 20,   0,  16,  86, 100,  22 },
    {  80, "INTENSITY"         , "INTENSITY"         , 12,  -63,    63, 102,  9,   3, 122,  60,  65,  52 },
    {  81, "SOURCE"            , "SOURCE"            , 12,    0,    11, 104, 19,   0, 196,  36, 100,  22 },
    {  82, "DESTINATION"       , "DESTINATION"       , 12,    0,    41, 105, 20,   0, 196,  86, 100,  22 },
    {  83, "INTENSITY"         , "INTENSITY"         , 12,  -63,    63, 106,  9,   3, 302,  60,  65,  52 },
    {  84, "SOURCE"            , "SOURCE"            , 12,    0,    11, 108, 19,   0, 376,  36, 100,  22 },
    {  85, "DESTINATION"       , "DESTINATION"       , 12,    0,    41, 109, 20,   0, 376,  86, 100,  22 },
    {  86, "INTENSITY"         , "INTENSITY"         , 12,  -63,    63, 110,  9,   3, 482,  60,  65,  52 },
    {  87, "SOURCE"            , "SOURCE"            , 12,    0,    11, 112, 19,   0,  16, 171, 100,  22 },
    {  88, "DESTINATION"       , "DESTINATION"       , 12,    0,    41, 113, 20,   0,  16, 221, 100,  22 },
    {  89, "INTENSITY"         , "INTENSITY"         , 12,  -63,    63, 114,  9,   3, 122, 195,  65,  52 },
    {  90, "SOURCE"            , "SOURCE"            , 12,    0,    11, 116, 19,   0, 196, 172, 100,  22 },
    {  91, "DESTINATION"       , "DESTINATION"       , 12,    0,    41, 117, 20,   0, 196, 222, 100,  22 },
    {  92, "INTENSITY"         , "INTENSITY"         , 12,  -63,    63, 118,  9,   3, 302, 195,  65,  52 },
    {  93, "SOURCE"            , "SOURCE"            , 12,    0,    11, 120, 19,   0, 376, 172, 100,  22 },
    {  94, "DESTINATION"       , "DESTINATION"       , 12,    0,    41, 121, 20,   0, 376, 222, 100,  22 },
    {  95, "INTENSITY"         , "INTENSITY"         , 12,  -63,    63, 122,  9,   3, 482, 195,  65,  52 },
    };

    // Equal to the number of timbre A ids, 16 to 95, so the copies take 96 to 175 and stop just
    // before id 176, the first effect row.
    constexpr int timbreBIdOffset = 80;
    // Moves byte 16 to 124 and byte 122 to 230, which keeps the copies below the effect rows that
    // begin at byte 232.
    constexpr int timbreBByteOffset = 108;
    // Both limits are inclusive and decide which rows get a timbre B copy. Ids 12 to 15 and those
    // from 176 up exist once for the whole program. A row added inside these limits is copied as
    // well, so its id + 80 and byte + 108 must be free.
    constexpr int firstTimbreAId = 16;
    constexpr int lastTimbreAId = 95;

    // Vocoder band parameters 1-16: two bytes each from byte 260.
    const char* const bandNames[16] =
    {
        "BAND 1 PAR",  "BAND 2 PAR",  "BAND 3 PAR",  "BAND 4 PAR",
        "BAND 5 PAR",  "BAND 6 PAR",  "BAND 7 PAR",  "BAND 8 PAR",
        "BAND 9 PAR",  "BAND 10 PAR", "BAND 11 PAR", "BAND 12 PAR",
        "BAND 13 PAR", "BAND 14 PAR", "BAND 15 PAR", "BAND 16 PAR"
    };
}

// The table is complete when the constructor returns: names, ranges, layout and starting values
// are all set, and no separate call is needed before setValue or the menus.
ParameterTable::ParameterTable()
{
    buildParameterTable();
}

ParameterTable::~ParameterTable() = default;

// Works in layers: defaults for all rows, then the described rows, then single corrections, then
// the starting values. A correction moved ahead of the row loop would be overwritten by setRow,
// and a range changed after the last loop would not reach the starting value.
void ParameterTable::buildParameterTable()
{
    // The arrays must have at least this many elements, since the first and last loops index them
    // up to 1499. It is far more than the 234 program parameters, and the ids beyond those keep
    // the defaults unless a line below changes them.
    constexpr int describedRows = 1500;

    // Gives every row a usable range before any is described, so the last loop can read a minimum
    // even for an id that no step below touches.
    for (int id = 0; id < describedRows; ++id)
    {
        minimum[(size_t) id] = 0;
        // The largest value of a seven-bit MIDI data byte. Rows with another range replace it
        // further down.
        maximum[(size_t) id] = 127.0f;
        // Cleared for all rows first, then raised for the oscillator types near the end. setRow
        // leaves this flag alone, so describing a row does not change it.
        hasDependents[(size_t) id] = 0;
    }

    // Writes all the descriptive columns of one row, and neither its value nor its hasDependents
    // flag. Calling it again for the same id replaces the earlier description, which is why the
    // timbre B corrections come after the loop that uses it.
    auto setRow = [this] (int id, const char* longText, const char* shortText, int sectionId,
                          int lo, int hi, int offset, int display, int kind,
                          int bx, int by, int bw, int bh)
    {
        // The cast is for the plain arrays; the name lists take the int id. An id below 0 would
        // become a huge index here, so ids must lie between 0 and describedRows - 1.
        const auto i = (size_t) id;
        longName.set (id, longText);
        shortName.set (id, shortText);
        section[i] = sectionId;
        minimum[i] = lo;
        // Maximums are kept as float while minimums are int. The whole numbers used here, up to
        // 32767, fit a float exactly, and buildValueMenu rounds the maximum back to an int.
        maximum[i] = (float) hi;
        byteOffset[i] = offset;
        displayType[i] = display;
        controlKind[i] = kind;
        x[i] = bx; y[i] = by; width[i] = bw; height[i] = bh;
    };

    // The name: one character a byte.
    for (int id = 0; id < 12; ++id)
        setRow (id, "NAME", "NAME", sectionCommon, 0, 127, id, 0, valueMenu, 0, id == 0 ? 0 : 22, 0, 0);

    for (const auto& r : programRows)
    {
        // The row itself goes in unchanged, timbre A rows included; the copy for timbre B is added
        // below from the same spec, so an edit to a row reaches both timbres.
        setRow (r.id, r.longName, r.shortName, r.section, r.minimum, r.maximum, r.byteOffset,
                r.displayType, r.controlKind, r.x, r.y, r.width, r.height);

        // CUTOFF, id 47 at byte 56 in section 4, comes out a second time as id 127 at byte 164 in
        // section 16. Range, display type, control kind and layout are shared.
        if (r.id >= firstTimbreAId && r.id <= lastTimbreAId)
            setRow (r.id + timbreBIdOffset, r.longName, r.shortName, r.section + timbreBSectionOffset,
                    r.minimum, r.maximum, r.byteOffset + timbreBByteOffset,
                    r.displayType, r.controlKind, r.x, r.y, r.width, r.height);
    }

    // Where timbre B's panels place a control differently from timbre A's.
    width[107] = 65;
    // Subtract 80 to find the timbre A row behind each of these: 135 is PANPOT, id 55, which moves
    // from x 74 to 75.
    x[135] = 75;
    // Id 67, the second LEVEL VELO INT., is 70 wide in timbre A. The first one, id 62, has no such
    // correction, so its copy at 142 stays 70 wide.
    width[147] = 65;
    // The fifth and sixth SOURCE menus, ids 90 and 93, sit at y 172 in timbre A. At 171 their
    // copies line up with the fourth, id 167.
    y[170] = 171;  y[173] = 171;
    // The same one-unit shift for the DESTINATION menus below them, from 222 to 221, level with id
    // 168.
    y[171] = 221;  y[174] = 221;

    // Eight bands a row across the 560-wide vocoder section: at 80 apart the
    // eighth would start at 570, outside it, where no one can see or reach it.
    constexpr int bandX = 10, bandPitch = 68;

    // Band n takes id 200 + n and two bytes. Band 9 is id 209 at byte 276 and starts the second
    // row at x 10, y 470. Band 16 is id 216 at byte 290, with x at 486 and its right edge at 551,
    // inside the section. The next parameter, id 217, follows at byte 292.
    for (int n = 1; n <= 16; ++n)
        setRow (200 + n, bandNames[n - 1], bandNames[n - 1], sectionVocoder, 0, 32767,
                260 + 2 * (n - 1), 0, knob, bandX + bandPitch * ((n - 1) % 8), n <= 8 ? 380 : 470, 65, 52);

    // The MIDI side. Only these three carry a (long) name.
    longName.set (idPan, "PAN");
    // Volume, like pan, gets a name here and no range of its own.
    longName.set (idVolume, "VOLUME");
    longName.set (idProgramNumber, "PROGRAM");
    // Programs count from 0, so this allows 300 of them. The default of 127 would cut off the
    // rest.
    maximum[idProgramNumber] = 299.0f;

    // This flag is what makes setValue call applyOscType. It has to be raised after the first
    // loop, which clears it for every row.
    for (auto id : oscTypeIds)
        hasDependents[(size_t) id] = 1;

    // Pitch bend is a 14-bit MIDI value sent as two seven-bit bytes: 127 * 128 + 127 = 16383.
    maximum[idPitchBend] = 16383.0f;

    // Must stay last, because it copies the final minimums. It writes the values directly and not
    // through setValue, so applyOscType does not run while the table is being built.
    for (int id = 0; id < describedRows; ++id)
    {
        // The minimum is not always 0: TEMPO starts at 20, LAST STEP at 1 and TRANSPOSE at -48.
        value[(size_t) id] = minimum[(size_t) id].get();
        // A marker for rows that have had nothing from outside yet, kept apart from the starting
        // value just set, which was not received.
        lastReceived[(size_t) id] = noValueReceived;
    }
}

// The id must be a valid row, as it is used as an index without a check. The value is stored as
// given and is not held to the row's minimum and maximum.
void ParameterTable::setValue (int id, int newValue)
{
    // Stored before the flag is tested, so the table already holds the new type when applyOscType
    // runs.
    value[(size_t) id] = newValue;

    if (hasDependents[(size_t) id] == 0)
        return;

    // Reached on every call for a flagged id, even when the new value equals the old one, since
    // the two are not compared.
    applyOscType (id, newValue);
}

// Returns a separate block by value, so the caller owns it and later calls to setValue do not
// alter it. Its length is programRecordSize whatever length the encoder delivers.
juce::MemoryBlock ParameterTable::getProgramBlock() const
{
    // Encoded anew on each call, and kept in a local so that its data stays alive until the copy
    // below is done.
    const auto record = encodeProgram();
    // The second argument fills the block with zeros, so if the record comes out ten bytes short,
    // the last ten bytes are 0 and not random memory.
    juce::MemoryBlock block ((size_t) programRecordSize, true);
    // Taking the smaller size guards both sides: a short record is not read past its end, and a
    // long one is cut at the end of the block.
    block.copyFrom (record.data(), 0, juce::jmin (record.size(), (size_t) programRecordSize));
    return block;
}

} // namespace karvex
