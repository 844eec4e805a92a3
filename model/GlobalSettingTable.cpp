#include "model/GlobalSettingTable.h"
#include "model/ValueNames.h"

#include <iterator>

namespace karvex
{

namespace
{
    using S = GlobalSettingTable;

    // A row's position is its setting number, so reordering rows changes what every caller's n
    // means. The array has a fixed size: a surplus row does not compile, but a missing one does,
    // leaving a zeroed row with a null name at the end. Maximum is the highest value, not a count,
    // so MIDI CHANNEL with 16 has 17 values.
    const GlobalSettingTable::Setting settings[S::numSettings] =
    {
        //  name                   max  kind                 value type                x    y   w    h
        { "COARSE",               24, S::kindTuningOffset, S::typeCoarse,          44,  44,  64, 62 },
        { "FINE",                100, S::kindTuningOffset, S::typeFine,           114,  44,  64, 62 },
        { "MIDI CHANNEL:",        16, S::kindMenu,         S::typeMidiChannel,    340,  50, 100, 30 },
        { "MIDI CLOCK MODE",       3, S::kindMenu,         S::typeClockMode,      160, 148, 100, 30 },
        { "MIDI CLOCK PORT",       1, S::kindMenu,         S::typeClockPort,      160, 182, 100, 30 },
        { "MIDI PARAM SEND",       2, S::kindMenu,         S::typeParamSend,      160, 216, 100, 30 },
        { "MIDI PARAM RECV",       2, S::kindMenu,         S::typeParamReceive,   160, 250, 100, 30 },
        { "MIDI CONTROLLER ENA",   1, S::kindOnOff,        S::typeOnOff,          500, 148,  40, 30 },
        { "MIDI SYSEX PORT",       1, S::kindMenu,         S::typeSysExPort,      160, 284, 100, 30 },
        { "MIDI OUT SELECT",       3, S::kindMenu,         S::typeOutSelect,      160, 318, 100, 30 },
        { "LOCAL CONTROL",         1, S::kindOnOff,        S::typeOnOff,          378,  78, 100, 30 },
        { "SEQ JACK",              3, S::kindMenu,         S::typeSeqJack,        464, 182, 100, 30 },
        { "POT MODE",              2, S::kindMenu,         S::typePotMode,        464, 318, 100, 30 },
        { "SUSTAIN POLARITY",      3, S::kindMenu,         S::typeSustainPolarity, 464, 216, 100, 30 },
        { "VELOCITY CURVE",        3, S::kindMenu,         S::typeVelocityCurve,  464, 250, 100, 30 },
        { "PRESSURE CURVE",        3, S::kindMenu,         S::typePressureCurve,  464, 284, 100, 30 },
        { "MONO/STEREO",           1, S::kindMenu,         S::typeMonoStereo,     340, 106, 100, 30 },
        { "ALT TUNINGS",          16, S::kindMenu,         S::typeTuning,         572, 106, 140, 30 },
    };

    // getSetting returns a reference, so the row for a stray index must outlive the call. Its
    // value type 0 matches no ValueType, so getValueText gives it the unknown-type text.
    const GlobalSettingTable::Setting noSetting { "", 0, S::kindMenu, 0, 0, 0, 0, 0 };

    // What a value type without texts reads as; the page leaves it out of menus.
    constexpr const char* unknownTypeText = "*/*";

    // Tuning offsets are stored without a sign and shown relative to these centres: coarse 0 to 24
    // reads as -12 to 12, fine 0 to 100 as -50 to 50.
    constexpr int coarseCentre = 12;
    constexpr int fineCentre = 50;
    constexpr int numMidiChannels = 16;
    constexpr int numVelocityCurves = 8;   // the synthesizer knows eight curves
    constexpr int numPressureCurves = 4;

    // In these lists the stored value is the index, so entries must keep their order; a new one
    // belongs at the end, together with a higher maximum in the settings row.
    const char* const clockModes[]        = { "OFF", "Out Master", "Slave", "Slave Thru" };
    const char* const clockPorts[]        = { "MIDI port", "USB" };
    // Shared by the send and receive settings, so a change here alters both menus.
    const char* const paramModes[]        = { "OFF", "CC", "NRPN" };
    const char* const sysExPorts[]        = { "MIDI", "USB" };
    // The synthesizer allows a fourth value here that it gives no name; it
    // reads as an empty entry rather than borrowing another list's text.
    const char* const outSelects[]        = { "MIDI", "USB", "MIDI/USB" };
    const char* const potModes[]          = { "Relative", "PassThru", "Jump" };
    const char* const seqJackModes[]      = { "Normal", "Trigger", "Gate", "Trigger+Gate" };
    const char* const sustainPolarities[] = { "Norm Open", "Norm Closed", "Sus O/Seq C", "Sus C/Seq O" };
    const char* const monoStereo[]        = { "Stereo", "Mono" };

    // The 17 names cover values 0 to 16, which is the maximum in the ALT TUNINGS row; the two must
    // change together.
    const char* const tuningNames[S::numTunings] =
    {
        "Equal Temperam.", "HrmA1-60", "HrmA-12T", "Meantone", "1/4 Tone Equal Temp.",
        "19 Tone Equal Temp.", "31 Tone Equal Temp.", "Pythagorean C", "JI A7/5D", "3-5 Latt A",
        "3-7 Latt A", "7 Lim Blk C", "Pel Slen B", "JI Maj Yam", "JI Min Yam", "Partch 11", "Arabian C"
    };

    // The array is taken by reference so that its length N is deduced and handed to NameList as
    // the bound. No separate count has to be kept in step when a list grows.
    template <std::size_t N>
    juce::String textOf (const char* const (&texts)[N], int value)
    {
        return NameList { texts, (int) N }[value];
    }

    // Values count from 0 but the names from 1, so value 2 reads "Curve 3". A value outside the
    // curve count gives an empty text.
    juce::String curveText (int value, int numCurves)
    {
        if (value < 0 || value >= numCurves)
            return {};

        return "Curve " + juce::String (value + 1);
    }
}

const GlobalSettingTable::Setting& GlobalSettingTable::getSetting (int n) noexcept
{
    return (n >= 0 && n < numSettings) ? settings[n] : noSetting;
}

juce::String GlobalSettingTable::getSettingName (int n)
{
    return getSetting (n).name;
}

juce::String GlobalSettingTable::getTuningName (int tuning)
{
    return textOf (tuningNames, tuning);
}

// For example, setting 2 has type typeMidiChannel, so its value 5 reads "Channel 5" and its value
// 0 "All Channels". The type numbers have gaps (13 to 16, 17 to 50), so they are matched by case
// rather than used as an index.
juce::String GlobalSettingTable::getValueText (int valueType, int value)
{
    switch (valueType)
    {
        // The two offsets are computed, not looked up, so they have no range check: a coarse value
        // of 30 would read "18". Positive results carry no plus sign.
        case typeCoarse:            return juce::String (value - coarseCentre);
        case typeFine:              return juce::String (value - fineCentre);

        case typeMidiChannel:
            if (value == 0)                                  return "All Channels";
            if (value >= 1 && value <= numMidiChannels)      return "Channel " + juce::String (value);
            return {};

        case typeClockMode:         return textOf (clockModes, value);
        case typeClockPort:         return textOf (clockPorts, value);
        case typeParamSend:
        case typeParamReceive:      return textOf (paramModes, value);
        // Needs its own case: without it the on/off type would fall to the default and read as the
        // unknown-type text instead of empty.
        case typeOnOff:             return {};
        case typeSysExPort:         return textOf (sysExPorts, value);
        case typeOutSelect:         return textOf (outSelects, value);
        case typePotMode:           return textOf (potModes, value);
        case typeSeqJack:           return textOf (seqJackModes, value);
        case typeSustainPolarity:   return textOf (sustainPolarities, value);
        case typeMonoStereo:        return textOf (monoStereo, value);
        case typeTuning:            return getTuningName (value);
        case typeVelocityCurve:     return curveText (value, numVelocityCurves);
        case typePressureCurve:     return curveText (value, numPressureCurves);

        default:                    return unknownTypeText;
    }
}

} // namespace karvex
