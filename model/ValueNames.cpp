#include "model/ValueNames.h"

#include <cstddef>
#include <iterator>

namespace karvex
{

namespace
{
    template <std::size_t N>
    constexpr NameList makeList (const char* const (&names)[N]) noexcept
    {
        return { names, (int) N };
    }

    //==============================================================================
    const char* const categoryNamesVespiral[] =
        { "SYNTH", "LEAD", "BASS", "BRASS", "STRINGS", "PIANO", "KEY", "SE/VOC" };

    const char* const categoryNamesTalvi[] =
        { "SYNTH", "LEAD", "BASS", "PAD/AIRY", "BELL/DY", "MOTION", "SE/VOC", "MISC" };

    const char* const lfoWaveNames[] = { "Saw", "Square", "Triangle", "S/H", "Random" };

    const char* const syncNoteNames[] =
    {
        "8/1", "4/1", "2/1", "1/1", "3/4", "1/2", "3/8", "1/3", "1/4",
        "3/16", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32", "1/64"
    };

    const char* const patchSourceNames[] =
    {
        "EG1", "EG2", "LFO1", "LFO2", "Velocity", "Pitch Bend",
        "JS+Y", "JS-Y", "Key Track", "MIDI1", "MIDI2", "MIDI3"
    };

    // Entry 0 is written with the digit zero: that is how the synthesizer spells it.
    const char* const patchDestinationNames[] =
    {
        "0ff", "Pitch", "Portamento",
        "OSC1 Tune", "OSC2 Tune", "OSC3 Tune",
        "OSC1 Control1", "OSC2 Control1", "OSC3 Control1",
        "OSC1 Control2", "OSC2 Control2", "OSC3 Control2",
        "OSC1 Level", "OSC2 Level", "OSC3 Level",
        "Filt Cutoff", "Filt Reso", "Filt EG1Int", "Filt KeyTrack",
        "EG1 Attack", "EG1 Decay", "EG1 Sustain", "EG1 Release",
        "EG2 Attack", "EG2 Decay", "EG2 Sustain", "EG2 Release",
        "LFO1 Freq.", "LFO2 Freq.",
        "Amp Level", "Panpot",
        "Patch1 Int.", "Patch2 Int.", "Patch3 Int.", "Patch4 Int.", "Patch5 Int.", "Patch6 Int.",
        "PreFx Drive", "ModFx Depth", "ModFx Speed", "Rev/Delay Depth", "Rev/Delay Time"
    };

    const char* const preFxLongNames[]     = { "DISTORTION", "DECIMATOR", "RING", "EP.AMP", "GT.AMP", "TONE" };
    const char* const preFxShort[]         = { "DIST", "DEC", "RMOD", "EP.A", "GT.A", "TONE" };
    const char* const modFxLongNames[]     = { "FLANGER", "CHORUS", "U-VIBE", "TREMOLO", "PHASER", "ROTARY" };
    const char* const modFxShort[]         = { "FLAN", "CHOR", "UVIB", "TREM", "PHAS", "ROTR" };
    const char* const revDelayLongNames[]  = { "HALL", "ROOM", "PLATE", "TAPE ECHO", "MOD DELAY", "BPM DELAY" };
    const char* const revDelayShort[]      = { "HALL", "ROOM", "PLAT", "TAPE", "MODD", "BPMD" };

    // "Timbre A+B " keeps its trailing space, as the synthesizer shows it.
    const char* const fxSwitchNames[] = { "Off", "Timbre A", "Timbre B", "Timbre A+B " };

    const char* const arpTypeNames[] = { "Up", "Down", "Alt1", "Alt2", "Random", "Trigger" };

    const char* const arpResolutionNames[] =
        { "1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "1/4", "1/2", "1/1" };

    // 0-6 low-pass, 7-11 high-pass, 12-17 band-pass; the synthesizer's last
    // band-pass model is the first one again, so 17 repeats 12's name.
    const char* const filterTypeNames[] =
    {
        "LPF 24dB", "LPF 18dB", "LPF 12dB", "LPF 6dB", "LPF Ladder", "LPF Diode", "LPF Warm",
        "HPF 24dB", "HPF 18dB", "HPF 12dB", "HPF 6dB", "HPF Ladder",
        "BPF 12dB", "BPF 6dB", "BPF Wide", "BPF Narrow", "BPF Peak", "BPF 12dB"
    };

    //==============================================================================
    // Oscillator types. Both models share types 0-32 (off, the analog waves)
    // and 33-44 and 63-72 of the digital waves, so those names are written once
    // and the two lists are assembled from them.

#define KARVEX_ANALOG_OSC_NAMES \
    "Off", \
    /* 1-4 basic waves */       "Saw", "Pulse", "Triangle", "Sine", \
    /* 5-8 noise */             "Decim Noise", "LPF Noise", "HPF Noise", "BPF Noise", \
    /* 9-12 dual */             "Dual Saw", "Dual Pulse", "Dual Triangle", "Dual Sine", \
    /* 13-16 unison */          "Unison Saw", "Unison Pulse", "Unison Tri", "Unison Sine", \
    /* 17-20 sync */            "Sync Saw", "Sync Pulse", "Sync Tri", "Sync Sine", \
    /* 21-24 ring modulation */ "Ring Saw", "Ring Pulse", "Ring Tri", "Ring Sine", \
    /* 25-28 cross modulation */"XMod Saw", "XMod Pulse", "XMod Tri", "XMod Sine", \
    /* 29-32 phase modulation */"PM Saw", "PM Pulse", "PM Tri", "PM Sine"

#define KARVEX_SYNTH_OSC_NAMES \
    "Synth Sine", "Synth Bell", "Synth Organ 1", "Synth Organ 2", "Synth Brass", "Synth Reed", \
    "Synth Pluck", "Synth Voice", "Synth Glass", "Synth Formant", "Synth Bright", "Synth Soft"

#define KARVEX_DIGITAL_OSC_NAMES \
    "Digi Harsh", "Digi Buzz", "Digi Sweep", "Digi Vox", "Digi Bits", \
    "Digi Steps", "Digi Spike", "Digi Hollow", "Digi Grain", "Digi Edge"

    const char* const oscTypeNamesVespiral[] =
    {
        KARVEX_ANALOG_OSC_NAMES,
        // 33-44 synthetic waves
        KARVEX_SYNTH_OSC_NAMES,
        // 45-52 fifth waves
        "Fifth Saw", "Fifth Pulse", "Fifth Sine", "Fifth Organ",
        "Fifth Brass", "Fifth Pad", "Fifth Bell", "Fifth Reed",
        // 53-62 inharmonic waves
        "Inharm Bell 1", "Inharm Bell 2", "Inharm Metal", "Inharm Gong", "Inharm Chime",
        "Inharm Glass", "Inharm Clang", "Inharm Tine", "Inharm Bowl", "Inharm Noise",
        // 63-72 digital waves
        KARVEX_DIGITAL_OSC_NAMES,
        // 73-96 instrument-like waves
        "Wave Piano", "Wave E.Piano 1", "Wave E.Piano 2", "Wave Clav", "Wave Organ 1", "Wave Organ 2",
        "Wave Harpsi", "Wave Guitar", "Wave Bass 1", "Wave Bass 2", "Wave Strings", "Wave Brass",
        "Wave Flute", "Wave Reed", "Wave Choir", "Wave Vox", "Wave Marimba", "Wave Vibes",
        "Wave Bell", "Wave Pluck", "Wave Pad 1", "Wave Pad 2", "Wave Sitar", "Wave Harp",
        // 97-126 sampled instrument waves
        "PCM Piano", "PCM E.Piano", "PCM Organ", "PCM Clav", "PCM Nylon Gtr", "PCM Steel Gtr",
        "PCM Muted Gtr", "PCM Finger Bass", "PCM Pick Bass", "PCM Slap Bass", "PCM Synth Bass",
        "PCM Strings", "PCM Pizzicato", "PCM Violin", "PCM Cello", "PCM Brass", "PCM Trumpet",
        "PCM Sax", "PCM Flute", "PCM Choir", "PCM Voice Ooh", "PCM Marimba", "PCM Vibes",
        "PCM Bells", "PCM Kalimba", "PCM Harp", "PCM Accordion", "PCM Harmonica",
        "PCM Kick", "PCM Snare",
        // 127 the audio input
        "Mic Input"
    };

    const char* const oscTypeNamesTalvi[] =
    {
        KARVEX_ANALOG_OSC_NAMES,
        // 33-44 synthetic waves
        KARVEX_SYNTH_OSC_NAMES,
        // 45-52 octave waves
        "Octave Saw", "Octave Pulse", "Octave Sine", "Octave Organ",
        "Octave Brass", "Octave Pad", "Octave Bell", "Octave Reed",
        // 53-62 fifth waves
        "Fifth Saw", "Fifth Pulse", "Fifth Sine", "Fifth Organ", "Fifth Brass",
        "Fifth Pad", "Fifth Bell", "Fifth Reed", "Fifth Glass", "Fifth Square",
        // 63-72 digital waves
        KARVEX_DIGITAL_OSC_NAMES,
        // 73-112 sampled instruments
        "PCM Grand Piano", "PCM Bright Piano", "PCM E.Piano 1", "PCM E.Piano 2", "PCM Clav",
        "PCM Harpsichord", "PCM Drawbar Org", "PCM Perc Organ", "PCM Pipe Organ", "PCM Accordion",
        "PCM Nylon Gtr", "PCM Steel Gtr", "PCM Clean Gtr", "PCM Muted Gtr", "PCM Finger Bass",
        "PCM Pick Bass", "PCM Fretless", "PCM Slap Bass", "PCM Synth Bass", "PCM Upright Bass",
        "PCM Strings", "PCM Pizzicato", "PCM Violin", "PCM Cello", "PCM Harp",
        "PCM Brass", "PCM Trumpet", "PCM Trombone", "PCM French Horn", "PCM Sax",
        "PCM Flute", "PCM Oboe", "PCM Clarinet", "PCM Pan Flute", "PCM Marimba",
        "PCM Vibes", "PCM Bells", "PCM Kalimba", "PCM Sitar", "PCM Harmonica",
        // 113-122 pads
        "Pad Warm", "Pad Bright", "Pad Glass", "Pad Sweep", "Pad Hollow",
        "Pad Analog", "Pad Breath", "Pad Shimmer", "Pad Dark", "Pad Motion",
        // 123-130 choirs
        "Choir Aah", "Choir Ooh", "Choir Mmm", "Choir Male",
        "Choir Female", "Choir Breath", "Choir Soft", "Choir Synth",
        // 131-137 hits
        "Hit Orchestra", "Hit Brass", "Hit Kick", "Hit Snare", "Hit Clap", "Hit Metal", "Hit Noise",
        // 138 the audio input
        "Mic Input"
    };

#undef KARVEX_ANALOG_OSC_NAMES
#undef KARVEX_SYNTH_OSC_NAMES
#undef KARVEX_DIGITAL_OSC_NAMES

    // The synthesizer's lists have fixed lengths; a slip in the tables above
    // must not build.
    static_assert (std::size (categoryNamesVespiral) == 8 && std::size (categoryNamesTalvi) == 8);
    static_assert (std::size (lfoWaveNames) == 5);
    static_assert (std::size (syncNoteNames) == 17);
    static_assert (std::size (patchSourceNames) == 12);
    static_assert (std::size (patchDestinationNames) == 42);
    static_assert (std::size (preFxLongNames) == 6 && std::size (preFxShort) == 6);
    static_assert (std::size (modFxLongNames) == 6 && std::size (modFxShort) == 6);
    static_assert (std::size (revDelayLongNames) == 6 && std::size (revDelayShort) == 6);
    static_assert (std::size (fxSwitchNames) == 4);
    static_assert (std::size (arpTypeNames) == 6);
    static_assert (std::size (arpResolutionNames) == 9);
    static_assert (std::size (filterTypeNames) == 18);
    static_assert (std::size (oscTypeNamesVespiral) == 128);
    static_assert (std::size (oscTypeNamesTalvi) == 139);
}

namespace ValueNames
{
    const NameList categoriesVespiral = makeList (categoryNamesVespiral);
    const NameList categoriesTalvi    = makeList (categoryNamesTalvi);
    const NameList lfoWaves           = makeList (lfoWaveNames);
    const NameList syncNotes          = makeList (syncNoteNames);
    const NameList patchSources       = makeList (patchSourceNames);
    const NameList patchDestinations  = makeList (patchDestinationNames);
    const NameList preFxNames         = makeList (preFxLongNames);
    const NameList preFxShortNames    = makeList (preFxShort);
    const NameList modFxNames         = makeList (modFxLongNames);
    const NameList modFxShortNames    = makeList (modFxShort);
    const NameList revDelayNames      = makeList (revDelayLongNames);
    const NameList revDelayShortNames = makeList (revDelayShort);
    const NameList fxSwitches         = makeList (fxSwitchNames);
    const NameList arpTypes           = makeList (arpTypeNames);
    const NameList arpResolutions     = makeList (arpResolutionNames);
    const NameList filterTypes        = makeList (filterTypeNames);
    const NameList oscTypesVespiral   = makeList (oscTypeNamesVespiral);
    const NameList oscTypesTalvi      = makeList (oscTypeNamesTalvi);
}

const char* getLfoWaveName (int wave) noexcept                { return ValueNames::lfoWaves[wave]; }
const char* getSyncNoteName (int note) noexcept               { return ValueNames::syncNotes[note]; }
const char* getPatchSourceName (int source) noexcept          { return ValueNames::patchSources[source]; }
const char* getPatchDestinationName (int destination) noexcept { return ValueNames::patchDestinations[destination]; }
const char* getFxSwitchName (int fxSwitch) noexcept           { return ValueNames::fxSwitches[fxSwitch]; }
const char* getArpTypeName (int type) noexcept                { return ValueNames::arpTypes[type]; }
const char* getArpResolutionName (int resolution) noexcept    { return ValueNames::arpResolutions[resolution]; }
const char* getFilterTypeName (int type) noexcept             { return ValueNames::filterTypes[type]; }

} // namespace karvex
