#pragma once

#include <juce_core/juce_core.h>

namespace karvex
{

/** The synthesizer's 18 global settings (tuning, MIDI and controller
    behaviour) as the global-settings page shows them: name, range, control
    kind, value texts and place on the page. The values themselves live in the
    model; this table only describes them. */
class GlobalSettingTable
{
public:
    static constexpr int numSettings = 18;
    static constexpr int numTunings = 17;

    /** How the page shows a setting. */
    enum Kind
    {
        kindMenu = 0,          // the value as text, chosen from a menu of the texts
        kindTuningOffset = 3,  // the two tuning offsets
        kindOnOff = 515        // the two on/off settings
    };

    /** Selects a setting's value texts. */
    enum ValueType
    {
        typeCoarse = 1,
        typeFine = 2,
        typeMidiChannel = 3,
        typeClockMode = 4,
        typeClockPort = 5,
        typeParamSend = 6,
        typeParamReceive = 7,
        typeOnOff = 8,
        typeSysExPort = 9,
        typeOutSelect = 10,
        typePotMode = 11,
        typeSeqJack = 12,
        typeSustainPolarity = 13,
        typeMonoStereo = 16,
        typeTuning = 17,
        typeVelocityCurve = 50,
        typePressureCurve = 51
    };

    struct Setting
    {
        const char* name;
        int maximum;       // the minimum of every setting is 0
        int kind;
        int valueType;
        int x, y, width, height;   // unscaled pixels on the page
    };

    /** Setting n (0-17); any other n gives a row with an empty name, range
        0-0 and no texts, so a stray index never reads past the table. */
    static const Setting& getSetting (int n) noexcept;

    /** The setting's name; empty for any n outside 0-17. */
    static juce::String getSettingName (int n);

    static int getMinimum (int) noexcept         { return 0; }
    static int getMaximum (int n) noexcept       { return getSetting (n).maximum; }
    static int getKind (int n) noexcept          { return getSetting (n).kind; }
    static int getValueType (int n) noexcept     { return getSetting (n).valueType; }

    /** The text of a value under a value type. A value a list does not cover
        reads as the empty text (never a neighbouring list's text); a value type
        without texts reads as the unknown-value text. The on/off type has no texts: the page
        draws those settings as switches. */
    static juce::String getValueText (int valueType, int value);

    /** The text of a setting's value under its own value type. */
    static juce::String getSettingValueText (int n, int value)   { return getValueText (getValueType (n), value); }

    /** The names of the alternative tunings 0-16; empty outside. */
    static juce::String getTuningName (int tuning);
};

} // namespace karvex
