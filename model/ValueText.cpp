/*
 * Turns a parameter's stored number into display text. getValueText switches on a display type
 * code and either builds the text itself, passes the value to one of the converters further down,
 * or looks it up in the name lists of ValueNames. The converters depend on their argument alone,
 * while the category, oscillator and summary texts also read the table's current state:
 * modelVariant picks between the two models' lists, and the value array supplies the program name,
 * effect types, tempo and arpeggiator switch. Nothing here writes to that state.
 */
#include "model/ParameterTable.h"
#include "model/ValueNames.h"

#include <cstdlib>

namespace karvex
{

namespace
{
    constexpr int notesPerOctave = 12;
    const char* const noteNames[notesPerOctave] =
        { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    constexpr int centreValue = 64;        // pan and other 0-127 knobs
    // Also sets the length of centCurve, which is indexed by magnitude. Raising it without adding
    // entries would leave zeros at the end of the curve, and lowering it alone would not compile.
    constexpr int bipolarLimit = 63;       // the -63..63 intensities

    // Cents shown for each magnitude 0-63 of the pitch-modulation intensity.
    // The curve is fine near zero and coarse towards two octaves.
    constexpr int centCurve[bipolarLimit + 1] =
    {
           0,    1,    2,    3,    4,    5,   10,   15,   20,   25,   30,   40,   60,   80,  100,  120,
         160,  200,  260,  320,  380,  440,  500,  550,  600,  625,  650,  675,  700,  725,  750,  775,
         800,  825,  850,  875,  900,  925,  950,  975, 1000, 1025, 1050, 1075, 1100, 1125, 1150, 1175,
        1200, 1280, 1360, 1440, 1520, 1600, 1680, 1760, 1840, 1920, 2000, 2080, 2160, 2240, 2320, 2400
    };

    // The LFO frequencies as the synthesizer prints them, without the unit.
    constexpr int numLfoFrequencies = 128;
    // Kept as texts because the number of decimals changes along the list: two up to 9.75 at index
    // 85, one from 10.0 at index 86, none for 100 at index 127.
    const char* const lfoFrequencies[numLfoFrequencies] =
    {
        "0.01", "0.02", "0.03", "0.04", "0.05", "0.06", "0.07", "0.08", "0.09", "0.10", "0.11", "0.12", "0.13", "0.14", "0.15", "0.16",
        "0.17", "0.18", "0.19", "0.20", "0.21", "0.22", "0.23", "0.24", "0.25", "0.29", "0.33", "0.42", "0.50", "0.58", "0.67", "0.75",
        "0.83", "0.92", "1.00", "1.13", "1.25", "1.38", "1.50", "1.63", "1.75", "1.88", "2.00", "2.13", "2.25", "2.38", "2.50", "2.63",
        "2.75", "2.88", "3.00", "3.13", "3.25", "3.38", "3.50", "3.63", "3.75", "3.88", "4.00", "4.13", "4.25", "4.38", "4.50", "4.63",
        "4.75", "4.88", "5.00", "5.25", "5.50", "5.75", "6.00", "6.25", "6.50", "6.75", "7.00", "7.25", "7.50", "7.75", "8.00", "8.25",
        "8.50", "8.75", "9.00", "9.25", "9.50", "9.75", "10.0", "10.5", "11.0", "11.5", "12.0", "12.5", "13.0", "13.5", "14.0", "14.5",
        "15.0", "16.0", "17.0", "18.0", "19.0", "20.0", "21.5", "23.0", "24.5", "26.0", "27.5", "29.0", "31.0", "33.0", "35.0", "37.0",
        "39.0", "41.0", "44.0", "47.0", "50.0", "53.0", "57.0", "61.0", "65.0", "70.0", "75.0", "80.0", "85.0", "90.0", "95.0", "100"
    };

    // Display types: the codes of the displayType column that have a meaning.
    enum DisplayType
    {
        // Each number is written out because it has to match the table's displayType column;
        // reordering the names is harmless, renumbering them is not. Codes in the gaps, such as 4
        // or 5, end in the default branch of getValueText.
        dtDecimal = 0,
        dtOnOff = 1,
        dtNote = 2,
        dtDetune = 3,
        dtTempo = 6,
        dtVoiceAssign = 7,
        dtTranspose = 8,
        dtIntensity = 9,
        dtCentCurve = 10,
        dtBendRange = 11,
        dtKeyTrack = 12,
        dtPan = 13,
        dtUnisonDetune = 14,
        dtLfoWave = 15,
        dtLfoFrequency = 16,
        dtLfoKeySync = 17,
        dtSyncNote = 18,
        dtPatchSource = 19,
        dtPatchDestination = 20,
        dtVoiceMode = 21,
        dtTimbreBChannel = 22,
        dtKeyResponse = 23,
        dtSemitone = 24,
        dtOscCtrl1 = 25,
        dtOscCtrl2 = 26,
        dtFilterType = 29,
        dtPreFxType = 30,
        dtPreFxSwitch = 31,
        dtModFxType = 32,
        dtModFxSwitch = 33,
        dtRevDelayType = 34,
        dtRevDelaySwitch = 35,
        dtVocoderSource = 40,
        dtFormantShift = 41,
        dtFcModSource = 42,
        dtEnvelopeFollowerSens = 43,
        dtArpTimbreAssign = 50,
        dtArpType = 51,
        dtArpResolution = 52,
        dtPercent = 53,
        dtLastStep = 54,
        dtOctaveRange = 55,
        dtOscType = 60,
        dtUnisonSwitch = 71
    };

    constexpr int timbreBChannelGlobal = 16;   // 16 and above: follows the global channel
    constexpr int efSensHold = 127;             // the envelope follower's top value holds
    // The stored value that shows as 0, so 0 reads -2 and 4 reads 2.
    constexpr int formantShiftCentre = 2;

    // The stored value is one less than the number of voices: 1 gives "2 Voice". Since 0 would
    // mean a single voice, it reads "OFF" instead.
    juce::String unisonVoicesText (int value)
    {
        return value == 0 ? juce::String ("OFF") : juce::String (value + 1) + " Voice";
    }

    /** Picks one of a few fixed texts; the empty text outside them. */
    template <size_t N>
    juce::String pick (const char* const (&texts)[N], int value)
    {
        // N comes from the array itself, so adding a text widens the accepted range without
        // further edits. The cast keeps the comparison signed. An outside value gives the same
        // empty text as a NameList lookup.
        return (value >= 0 && value < (int) N) ? juce::String (texts[value]) : juce::String();
    }
}

//==============================================================================
juce::String ParameterTable::getValueText (int type, int v) const
{
    // A stored value outside its range gets no common treatment: name lookups give an empty text,
    // plain numbers are printed as they are, and only a type code without a case gives
    // unknownValueText.
    switch (type)
    {
        case dtDecimal:
        case dtTranspose:
        case dtIntensity:
        case dtBendRange:
        case dtSemitone:
        case dtOscCtrl1:
        case dtOscCtrl2:
        case dtArpTimbreAssign:
            return juce::String (v);

        // The detune rows already hold the signed -50..50 the synthesizer
        // shows; subtracting the centre again would print -100..0.
        case dtDetune:              return juce::String (v);

        // Only exactly 1 counts as on; any other value, not just 0, reads "OFF".
        case dtOnOff:               return v == 1 ? "ON" : "OFF";
        case dtNote:                return getNoteName (v);
        case dtTempo:               return juce::String (v) + " bpm";

        case dtVoiceAssign:
        {
            const char* const names[] = { "Mono 1", "Mono 2", "Poly" };
            return (v >= 0 && v <= 2) ? juce::String (names[v]) : unisonVoicesText (v);
        }

        case dtCentCurve:           return getCentCurveText (v);
        case dtKeyTrack:            return getKeyTrackText (v);
        case dtPan:                 return getPanText (v);
        case dtUnisonDetune:        return juce::String (v) + " cent";
        case dtLfoWave:             return getLfoWaveName (v);
        case dtLfoFrequency:        return getLfoFrequencyText (v);

        case dtLfoKeySync:
        {
            const char* const names[] = { "Off", "Timbre", "Voice" };
            return pick (names, v);
        }

        case dtSyncNote:            return getSyncNoteName (v);
        case dtPatchSource:
        case dtFcModSource:         return getPatchSourceName (v);
        case dtPatchDestination:    return getPatchDestinationName (v);

        case dtVoiceMode:
        {
            const char* const names[] = { "Single", "Layer", "Split" };
            return pick (names, v);
        }

        // Channels are stored from 0 and shown from 1: 0 reads "1", 15 reads "16", and 16 upwards
        // reads "Glb".
        case dtTimbreBChannel:      return v < timbreBChannelGlobal ? juce::String (v + 1) : juce::String ("Glb");

        case dtKeyResponse:
        {
            const char* const names[] = { "Normal", "Shallow", "Deep" };
            return pick (names, v);
        }

        case dtFilterType:          return getFilterTypeName (v);
        // These lists can be indexed without a check here because NameList's operator[] tests the
        // range itself.
        case dtPreFxType:           return ValueNames::preFxNames[v];
        case dtModFxType:           return ValueNames::modFxNames[v];
        case dtRevDelayType:        return ValueNames::revDelayNames[v];
        // The three effect switches share one name list, so a change to its texts shows in all of
        // them.
        case dtPreFxSwitch:
        case dtModFxSwitch:
        case dtRevDelaySwitch:      return getFxSwitchName (v);

        case dtVocoderSource:       return v == 0 ? "Input" : "TimbreB";
        case dtFormantShift:        return juce::String (v - formantShiftCentre);
        // 126 still prints as a number; 127 is the first value to read "Hold".
        case dtEnvelopeFollowerSens: return v < efSensHold ? juce::String (v) : juce::String ("Hold");

        case dtArpType:             return getArpTypeName (v);
        case dtArpResolution:       return getArpResolutionName (v);
        case dtPercent:             return juce::String (v) + "%";
        case dtLastStep:            return v == 1 ? juce::String ("1 Step") : juce::String (v) + " Steps";
        case dtOctaveRange:         return juce::String (v) + " Octave";

        // Both models store the type as a plain index, but into lists of different length and
        // content, so the same number can name different oscillators. Variant 0 uses the first
        // list, any other variant the second.
        case dtOscType:             return modelVariant.get() == 0 ? getOscTypeName (v) : getOscTypeNameTalvi (v);
        case dtUnisonSwitch:        return unisonVoicesText (v);

        default:                    return unknownValueText;
    }
}

//==============================================================================
juce::String ParameterTable::getNoteName (int note)
{
    // Truncating division: a negative note that is not a whole octave below 0
    // has no name.
    const int octave = note / notesPerOctave;
    // The remainder takes the sign of the note: 60 gives step 0 in octave 5, "C5"; -12 gives step
    // 0 in octave -1, "C-1"; -1 gives step -1.
    const int step = note % notesPerOctave;

    // Must come before the lookup, as a negative step would read in front of noteNames.
    if (step < 0)
        return {};

    return juce::String (noteNames[step]) + juce::String (octave);
}

juce::String ParameterTable::getPanText (int pan)
{
    if (pan < centreValue)   return "L" + juce::String (centreValue - pan);
    if (pan == centreValue)  return "CNT";
    return "R" + juce::String (pan - (centreValue - 1));
}

// Shows the intensity as a signed factor with two decimals, along two straight lines that meet at
// 1.00. A value outside -63..63 is printed as the bare number.
juce::String ParameterTable::getKeyTrackText (int v)
{
    constexpr int unityStep = 48;      // 48 is a factor of exactly 1.00
    constexpr int topSpan = 15;        // 49-63 climb from 1.00 to 2.00

    if (v < -bipolarLimit || v > bipolarLimit)
        return juce::String (v);

    // The range check above has to stay first: it bounds the magnitude to 0-63, which also keeps
    // std::abs away from the one int that has no positive counterpart.
    const int m = std::abs (v);
    // Works in whole hundredths, multiplying before dividing so that the integer division doesn't
    // lose the fraction. 24 gives 2400 / 48 = 50; 49 gives 100 + 100 / 15 = 106; 63 gives 100 +
    // 1500 / 15 = 200.
    const int hundredths = m <= unityStep ? (m * 100) / unityStep
                                          : 100 + ((m - unityStep) * 100) / topSpan;

    // The sign is taken from v, because the hundredths come from the magnitude and a whole part of
    // 0 could not carry it: -24 reads "-0.50". Without the padding, 2 hundredths would read "0.2"
    // instead of "0.02". Zero gets a plus sign.
    return juce::String (v < 0 ? "-" : "+")
         + juce::String (hundredths / 100) + "."
         + juce::String (hundredths % 100).paddedLeft ('0', 2);
}

juce::String ParameterTable::getCentCurveText (int v)
{
    // Keeps the magnitude within centCurve, whose last index is 63.
    if (v < -bipolarLimit || v > bipolarLimit)
        return {};

    // Padded to four digits, the width of the largest entry, so -16 reads "-0160 ct" and 63 reads
    // "+2400 ct".
    const auto cents = juce::String (centCurve[std::abs (v)]).paddedLeft ('0', 4) + " ct";

    // Unlike the key track text, zero carries no sign: "0000 ct".
    if (v == 0)  return cents;
    return (v < 0 ? "-" : "+") + cents;
}

juce::String ParameterTable::getLfoFrequencyText (int v)
{
    // The operator[] used below is that of a plain array, not of a NameList, so this check is what
    // keeps the read inside it.
    if (v < 0 || v >= numLfoFrequencies)
        return {};

    return juce::String (lfoFrequencies[v]) + " kHz";
}

//==============================================================================
juce::String ParameterTable::getCategoryName (int category) const
{
    const auto& names = modelVariant.get() == 0 ? ValueNames::categoriesVespiral
                                                : ValueNames::categoriesTalvi;

    // The list would answer an outside index with an empty text; testing first lets the caller see
    // unknownValueText instead.
    if (category < 0 || category >= names.count)
        return unknownValueText;

    return names[category];
}

// Always reads the first model's list, whatever modelVariant holds; getValueText makes that choice
// before calling.
juce::String ParameterTable::getOscTypeName (int type) const
{
    return ValueNames::oscTypesVespiral[type];
}

juce::String ParameterTable::getOscTypeNameTalvi (int type) const
{
    return ValueNames::oscTypesTalvi[type];
}

// Parameters 0 to 11 each hold one character code. Skipped codes close up rather than leave a gap,
// so the result can be shorter than 12 characters; spaces are kept, also at the end.
juce::String ParameterTable::getProgramName() const
{
    constexpr int nameLength = 12;

    juce::String name;

    for (int id = 0; id < nameLength; ++id)
    {
        const int c = value[(size_t) id].get();

        // A zero byte ends nothing, it just adds nothing; a number that is no
        // character at all is skipped rather than written into the text.
        if (c > 0 && juce::CharPointer_UTF32::canRepresent ((juce::juce_wchar) c))
            name += juce::String::charToString ((juce::juce_wchar) c);
    }

    return name;
}

// Follows the effect type currently stored in the table, not a value passed in; a type outside the
// list gives an empty text.
juce::String ParameterTable::getPreFxShortName() const
{
    return ValueNames::preFxShortNames[value[idPreFxType].get()];
}

juce::String ParameterTable::getModFxShortName() const
{
    return ValueNames::modFxShortNames[value[idModFxType].get()];
}

juce::String ParameterTable::getRevDelayShortName() const
{
    return ValueNames::revDelayShortNames[value[idRevDelayType].get()];
}

// Writes the unit in capitals, whereas getValueText gives the same parameter type a lower-case
// "bpm".
juce::String ParameterTable::getTempoText() const
{
    return juce::String (value[idTempo].get()) + " BPM";
}

// An empty text means the arpeggiator is off; any value above 0 counts as on.
juce::String ParameterTable::getArpText() const
{
    return value[idArpSwitch].get() > 0 ? "ARP" : "";
}

} // namespace karvex
