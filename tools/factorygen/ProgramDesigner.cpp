/*
 * Turns one catalogue entry into one encoded program record by writing a parameter table row by
 * row. design reseeds the random generator, lays down a playable default, applies the settings of
 * the entry's kind, then those of words in its name, and lastly copies timbre A to timbre B before
 * encoding. Later steps overwrite earlier ones, so their order decides which value survives. The
 * table and the generator are members shared by these steps. Row values are written through set,
 * which throws when a value is out of range; vary, setOscControls and nudge clamp first so that
 * random spread and shared settings do not trip that check.
 */
#include "ProgramDesigner.h"

#include <sstream>
#include <stdexcept>

namespace karvex::factorygen
{

namespace
{
    // Rows of timbre A; timbre B's are 80 further on.
    enum TimbreRow
    {
        // Names without a number count up from the last one given, so each must stand in its row's
        // place. From voiceAssign at 16, bendRange comes to 24 and analogTuning to 27, just before
        // oscType1. Inserting a name would shift those after it up to the next explicit number.
        voiceAssign = 16, unisonSwitch, unisonDetune, unisonSpread, transpose, detune,
        lfo2ModInt, lfo2JoyInt, bendRange, portaSwitch, portaTime, analogTuning,
        // Three oscillators take five rows each: type, semitone, tune and two controls. The first
        // type is named and the others are reached by stride, at 33 and 38. The last control is
        // row 42, followed by three adjacent level rows from 43.
        oscType1 = 28,
        oscLevel1 = 43,
        filterType = 46, cutoff, resonance, eg1Int, lfo1ModInt, lfo1JoyInt, filterKeyTrack, filterVelSens,
        ampLevel = 54, panpot, punchLevel, ampKeyTrack,
        eg1Attack = 58, eg1Decay, eg1Sustain, eg1Release, eg1VelInt,
        eg2Attack = 63, eg2Decay, eg2Sustain, eg2Release, eg2VelInt,
        lfo1Wave = 68, lfo1Freq, lfo1KeySync, lfo1TempoSync, lfo1SyncNote,
        lfo2Wave = 73, lfo2Freq, lfo2KeySync, lfo2TempoSync, lfo2SyncNote,
        // Six routings of three rows each: source, destination and intensity. Slot 5 starts at 78
        // + 15 = 93 and ends on lastTimbreARow.
        firstPatch = 78,
        lastTimbreARow = 95
    };

    // Rows 16 to 95 become 96 to 175, which ends right below preFxType at 176. Timbre B therefore
    // needs no names of its own: its first oscillator type is 28 + 80 = 108.
    constexpr int timbreBOffset = 80;
    constexpr int oscRowStride = 5;

    enum CommonRow
    {
        // keyResponse belongs with the voice settings but its row comes after the arpeggiator's,
        // hence its explicit number. preFxType needs one too, or it would count on from 233.
        voiceMode = 13, timbreBChannel, splitKey, keyResponse = 233,
        preFxType = 176, preFxSwitch, preFxDrive, modFxType, modFxSwitch, modFxDepth, modFxSpeed,
        revType, revSwitch, revDepth, revTime,
        vocoderSwitch = 187, vocTimbreALevel, vocTimbreBLevel, vocAudioSource, vocGateSens, vocThreshold,
        vocHpfLevel, vocHpfGate, vocFormantShift, vocFcOffset, vocResonance, vocFcModSource,
        vocFcModInt, vocEfSens,
        firstBand = 201, lastBand = 216,
        vocoderLevel = 217, directLevel, wetSpread, wetLevel,
        tempo = 221, arpSwitch, arpLatch, arpKeySync, arpTimbreAssign, arpType, arpResolution,
        arpGate, arpSwing, arpLastStep, arpOctaves, arpSteps
    };

    // Oscillator types both models share: 1-4 basic waves (saw, pulse,
    // triangle, sine), 5-8 noises, then four each of dual, unison, sync, ring,
    // cross and phase modulation waves in the same wave order.
    enum OscType
    {
        // Since the families keep one wave order, a member is its family's first number plus the
        // wave's place: phaseSine is phaseSaw + 3 = 32.
        oscOff = 0, saw = 1, pulseWave = 2, triangle = 3, sine = 4,
        noiseDecimator = 5, noiseLowPass, noiseHighPass, noiseBandPass,
        dualSaw = 9, unisonSaw = 13, syncSaw = 17, ringSaw = 21, crossSaw = 25, phaseSaw = 29,
        phaseSine = 32, synthWave = 33
    };

    // Effect and selector values as the synthesizer numbers them.
    enum { distortion = 0, decimator = 1 };                                            // pre effect
    enum { flanger = 0, chorus = 1, vibe = 2, tremolo = 3, phaser = 4, rotary = 5 };    // modulation effect
    enum { hall = 0, room = 1, plate = 2, tapeEcho = 3, modDelay = 4, bpmDelay = 5 };  // reverb/delay
    enum { fxOff = 0, fxTimbreA = 1, fxBoth = 3 };
    // These are values for the voiceAssign row. SoundKind::poly is a scoped enumerator, so the two
    // names do not clash.
    enum { mono1 = 0, poly = 2 };
    enum { single = 0, layer = 1 };
    enum { lowPass24 = 0, lowPass12 = 2, highPass12 = 9, bandPass12 = 12 };
    enum { lfoSaw = 0, lfoSquare = 1, lfoTriangle = 2, lfoSampleHold = 3 };
    enum { srcEg1 = 0, srcLfo1 = 2, srcLfo2 = 3, srcVelocity = 4, srcMidi1 = 9 };
    // These number the choices within a destination row and are not row ids: dstCutoff is 15,
    // whereas the cutoff row itself is 47.
    enum { dstOff = 0, dstPitch = 1, dstCutoff = 15, dstAmpLevel = 29, dstPanpot = 30 };
    enum { noteEighth = 11, noteSixteenth = 13 };
    enum { arpUp = 0, arpDown, arpAlt1, arpAlt2, arpRandom, arpTrigger };
    enum { resSixteenth = 2, resEighth = 4 };
    enum { formantCentre = 2 };
    enum { globalChannel = 16 };
    // Eight set bits, matching the last step of 8 that setArpeggiator writes.
    constexpr int allSteps = 255;

    // Compares whole, case-sensitive words split at white space. "Sub" is not found in "Subway",
    // and "Detuned" has to be listed beside "Detune". A hyphen does not split, so "Lo-Fi" is one
    // word.
    bool nameHas (const std::string& name, std::initializer_list<const char*> words)
    {
        std::istringstream in (name);
        std::string word;
        while (in >> word)
            for (auto* w : words)
                if (word == w)
                    return true;
        return false;
    }

    // Decides whether applyCharacter may replace oscillators because of words in the name. A kind
    // added later falls to the default and keeps the oscillators that voice gave it.
    bool playsAnalogWave (SoundKind kind)
    {
        switch (kind)
        {
            case SoundKind::poly: case SoundKind::stab: case SoundKind::sweep: case SoundKind::lead:
            case SoundKind::bass: case SoundKind::brass: case SoundKind::arpeggio: case SoundKind::sequence:
            case SoundKind::pulse: case SoundKind::vocoder:
                return true;
            default:
                return false;
        }
    }
}

// Both bounds are included: next (5, 12) takes the state modulo 8 and adds 5. hi must not be below
// lo, and hi - lo + 1 must not be zero. The state must not be zero either, because xorshift would
// then stay at zero; design's seed sees to that.
int ProgramDesigner::Random::next (int lo, int hi)
{
    // xorshift32: the same numbers on every machine, unlike the standard
    // library's distributions.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The modulo is taken on the unsigned state and lo is added afterwards, so a negative lo such
    // as -8 works without a negative remainder.
    return lo + (int) (state % (std::uint32_t) (hi - lo + 1));
}

// The table has to know the model before the first set, since limits and visibility are read back
// from it.
ProgramDesigner::ProgramDesigner (int variant) : modelVariant (variant)
{
    table.modelVariant = (juce::uint8) variant;
}

//==============================================================================
void ProgramDesigner::set (int id, int v)
{
    // Checks the value against the limits that the table holds at this moment. Some limits depend
    // on other rows, so a value can be refused or accepted according to what was set before it.
    // The exception names the row and its range, which is the quickest way to find a bad constant
    // in the voicings.
    const auto i = (size_t) id;
    const int lo = table.minimum[i].get();
    const int hi = (int) table.maximum[i].get();

    if (v < lo || v > hi)
    {
        std::ostringstream message;
        message << "value " << v << " outside " << lo << ".." << hi << " for row " << id
                << " (" << table.longName.get (id) << ")";
        throw std::runtime_error (message.str());
    }

    table.setValue (id, v);
}

// Picks a value within spread on either side of v and clamps it to the row's range. With 75 and 8
// the result lies between 67 and 83. Near a limit the cut-off values collect on the limit itself.
// Each call draws one number, so adding or removing one changes the later draws of the same
// program, though not those of other programs, which are reseeded.
void ProgramDesigner::vary (int id, int v, int spread)
{
    const auto i = (size_t) id;
    set (id, juce::jlimit (table.minimum[i].get(), (int) table.maximum[i].get(), v + random.next (-spread, spread)));
}

// Writes the six rows of one oscillator, with osc counted from 0. An oscillator that is off gets
// zeros for semitone, tune and level, whatever the caller passed, so no leftovers of an earlier
// voicing remain in the record.
void ProgramDesigner::setOsc (int osc, int type, int semitone, int tune, int ctrl1, int ctrl2, int level)
{
    const int typeId = oscType1 + osc * oscRowStride;
    set (typeId, type);                   // derives the two control rows' ranges
    set (typeId + 1, type == oscOff ? 0 : semitone);
    set (typeId + 2, type == oscOff ? 0 : tune);
    setOscControls (osc, ctrl1, ctrl2);
    set (oscLevel1 + osc, type == oscOff ? 0 : level);
}

// Must run after the type row is set, because the type determines the range and visibility of both
// control rows. Callers can then pass the same pair for different waves: a visible control is
// clamped to its range and a hidden one is written as 0.
void ProgramDesigner::setOscControls (int osc, int ctrl1, int ctrl2)
{
    const int typeId = oscType1 + osc * oscRowStride;
    const int wanted[2] = { ctrl1, ctrl2 };

    for (int c = 0; c < 2; ++c)
    {
        // The controls follow type, semitone and tune, hence the 3. For the second oscillator they
        // are rows 33 + 3 = 36 and 37.
        const int id = typeId + 3 + c;
        const auto i = (size_t) id;
        const bool used = table.visible[i].get() != 0;
        set (id, used ? juce::jlimit (table.minimum[i].get(), (int) table.maximum[i].get(), wanted[c]) : 0);
    }
}

// slot runs from 0 to 5; 6 would write into row 96, where timbre B begins. Slots 0 and 1 hold the
// default wheel and velocity routings, so voicings put their own into slot 2 and up.
void ProgramDesigner::setPatch (int slot, int source, int destination, int intensity)
{
    const int id = firstPatch + slot * 3;
    set (id, source);
    set (id + 1, destination);
    set (id + 2, intensity);
}

// Gives the oscillator type for a wave on the current model. Model 0 lets several waves share a
// number: trombone and French horn are both 84, and snare and clap both 126. The switch has no
// default, so a compiler that warns about unhandled enumerators can point out a new Wave without
// an entry.
int ProgramDesigner::waveFor (Wave wave) const
{
    // The sampled waves: on the Vespiral instrument-like waves sit at 73-96
    // and sampled ones at 97-126; the Vespiral Talvi has sampled instruments,
    // pads, choirs and hits at 73-137.
    const bool talvi = modelVariant != 0;

    switch (wave)
    {
        case Wave::piano:         return talvi ? 73 : 97;
        case Wave::brightPiano:   return talvi ? 74 : 73;
        case Wave::electricPiano: return talvi ? 75 : 98;
        case Wave::clav:          return talvi ? 77 : 100;
        case Wave::harpsichord:   return talvi ? 78 : 79;
        case Wave::organ:         return talvi ? 79 : 99;
        case Wave::percOrgan:     return talvi ? 80 : 77;
        case Wave::pipeOrgan:     return talvi ? 81 : 78;
        case Wave::accordion:     return talvi ? 82 : 123;
        case Wave::nylonGuitar:   return talvi ? 83 : 101;
        case Wave::steelGuitar:   return talvi ? 84 : 102;
        case Wave::cleanGuitar:   return talvi ? 85 : 80;
        case Wave::mutedGuitar:   return talvi ? 86 : 103;
        case Wave::fingerBass:    return talvi ? 87 : 104;
        case Wave::pickBass:      return talvi ? 88 : 105;
        case Wave::fretless:      return talvi ? 89 : 81;
        case Wave::slapBass:      return talvi ? 90 : 106;
        case Wave::synthBass:     return talvi ? 91 : 107;
        case Wave::uprightBass:   return talvi ? 92 : 82;
        case Wave::strings:       return talvi ? 93 : 108;
        case Wave::pizzicato:     return talvi ? 94 : 109;
        case Wave::violin:        return talvi ? 95 : 110;
        case Wave::cello:         return talvi ? 96 : 111;
        case Wave::harp:          return talvi ? 97 : 122;
        case Wave::brass:         return talvi ? 98 : 112;
        case Wave::trumpet:       return talvi ? 99 : 113;
        case Wave::trombone:      return talvi ? 100 : 84;
        case Wave::frenchHorn:    return talvi ? 101 : 84;
        case Wave::sax:           return talvi ? 102 : 114;
        case Wave::flute:         return talvi ? 103 : 115;
        case Wave::oboe:          return talvi ? 104 : 86;
        case Wave::clarinet:      return talvi ? 105 : 86;
        case Wave::panFlute:      return talvi ? 106 : 85;
        case Wave::marimba:       return talvi ? 107 : 118;
        case Wave::vibes:         return talvi ? 108 : 119;
        case Wave::bells:         return talvi ? 109 : 120;
        case Wave::kalimba:       return talvi ? 110 : 121;
        case Wave::sitar:         return talvi ? 111 : 95;
        case Wave::harmonica:     return talvi ? 112 : 124;
        case Wave::padWarm:       return talvi ? 113 : 93;
        case Wave::padGlass:      return talvi ? 115 : 94;
        case Wave::choir:         return talvi ? 123 : 116;
        case Wave::voiceOoh:      return talvi ? 124 : 117;
        case Wave::orchestraHit:  return talvi ? 131 : 112;
        case Wave::brassHit:      return talvi ? 132 : 112;
        case Wave::kick:          return talvi ? 133 : 125;
        case Wave::snare:         return talvi ? 134 : 126;
        case Wave::clap:          return talvi ? 135 : 126;
        case Wave::metalHit:      return talvi ? 136 : 55;
        // On model 0 this is a shared noise oscillator type instead of a sampled wave, so its two
        // controls may matter; the hit and percussion voicings pass values for them.
        case Wave::noiseHit:      return talvi ? 137 : noiseHighPass;
        case Wave::none:          break;
    }

    // Wave::none ends up as a saw, which gives kinds that use the wave unconditionally, such as
    // pad, a working oscillator.
    return saw;
}

//==============================================================================
void ProgramDesigner::setInitialProgram()
{
    // A plain, playable starting point: one saw through an open low-pass
    // filter, chorus and hall, no arpeggio, vocoder off.
    set (voiceMode, single);
    // Together with the helpers, this method writes the rows from 13 to 95 and from 176 to 233.
    // finishTimbreB fills those between, and design the name and category. That is what keeps one
    // program's settings out of the next, so a new row needs a default here.
    set (timbreBChannel, globalChannel);
    set (splitKey, 60);
    set (keyResponse, 0);

    set (voiceAssign, poly);
    set (unisonSwitch, 0);
    set (unisonDetune, 10);
    set (unisonSpread, 64);
    set (transpose, 0);
    set (detune, 0);
    set (lfo2ModInt, 0);
    set (lfo2JoyInt, 8);
    set (bendRange, 2);
    set (portaSwitch, 0);
    set (portaTime, 0);
    set (analogTuning, 10);

    setOsc (0, saw, 0, 0, 0, 0, 127);
    setOsc (1, oscOff, 0, 0, 0, 0, 0);
    setOsc (2, oscOff, 0, 0, 0, 0, 0);

    set (filterType, lowPass24);
    set (cutoff, 90);
    set (resonance, 10);
    set (eg1Int, 20);
    set (lfo1ModInt, 0);
    set (lfo1JoyInt, 15);
    set (filterKeyTrack, 20);
    set (filterVelSens, 10);

    set (ampLevel, 100);
    set (panpot, 64);
    set (punchLevel, 0);
    set (ampKeyTrack, 0);

    // Both envelopes have the same five-row order, so offsets from the attack row serve for the
    // two. The second gets a sustain of 120 against 60 and a velocity intensity of 20 against 0.
    for (int eg : { eg1Attack, eg2Attack })
    {
        set (eg, 0);
        set (eg + 1, 60);
        set (eg + 2, eg == eg1Attack ? 60 : 120);
        set (eg + 3, 35);
        set (eg + 4, eg == eg1Attack ? 0 : 20);
    }

    // The LFO blocks also match row for row: wave, frequency, key sync, tempo sync and sync note.
    // Both start as free-running triangles, at 50 and 70, and the sync note has no bearing until
    // tempo sync is turned on.
    for (int lfo : { lfo1Wave, lfo2Wave })
    {
        set (lfo, lfoTriangle);
        set (lfo + 1, lfo == lfo1Wave ? 50 : 70);
        set (lfo + 2, 0);
        set (lfo + 3, 0);
        set (lfo + 4, noteEighth);
    }

    // The modulation wheel opens the filter and velocity drives the level;
    // the other four routings are off.
    setPatch (0, srcMidi1, dstCutoff, 25);
    setPatch (1, srcVelocity, dstAmpLevel, 20);
    // The source and intensity of an unused slot are written too, so that a routing from the
    // previous program does not linger.
    for (int slot = 2; slot < 6; ++slot)
        setPatch (slot, srcEg1, dstOff, 0);

    set (preFxType, distortion);
    set (preFxSwitch, fxOff);
    set (preFxDrive, 30);
    set (modFxType, chorus);
    set (modFxSwitch, fxBoth);
    set (modFxDepth, 45);
    set (modFxSpeed, 30);
    set (revType, hall);
    set (revSwitch, fxBoth);
    set (revDepth, 35);
    set (revTime, 70);

    set (vocoderSwitch, 0);
    set (vocTimbreALevel, 127);
    set (vocTimbreBLevel, 0);
    set (vocAudioSource, 0);
    set (vocGateSens, 30);
    set (vocThreshold, 20);
    set (vocHpfLevel, 60);
    set (vocHpfGate, 0);
    set (vocFormantShift, formantCentre);
    set (vocFcOffset, 0);
    set (vocResonance, 60);
    set (vocFcModSource, srcEg1);
    set (vocFcModInt, 0);
    set (vocEfSens, 30);
    for (int band = firstBand; band <= lastBand; ++band)
        set (band, 127);
    set (vocoderLevel, 110);
    set (directLevel, 0);
    set (wetSpread, 0);
    set (wetLevel, 0);

    set (tempo, 120);
    // setArpeggiator turns the arpeggiator on, so the switch has to be cleared after the call. The
    // other arpeggiator rows keep sensible values for a player who turns it on.
    setArpeggiator (arpUp, allSteps, 75, 0);
    set (arpSwitch, 0);
}

// Writes the whole arpeggiator block, including the switch, the last step and an octave range of
// 1. A caller that wants another octave range has to set it afterwards.
void ProgramDesigner::setArpeggiator (int type, int steps, int gate, int swing)
{
    set (arpSwitch, 1);
    set (arpLatch, 0);
    set (arpKeySync, 1);
    set (arpTimbreAssign, 0);
    set (arpType, type);
    set (arpResolution, resSixteenth);
    set (arpGate, gate);
    set (arpSwing, swing);
    set (arpLastStep, 8);
    set (arpOctaves, 1);
    set (arpSteps, steps);
}

// Applies the settings of the kind on top of the default program. A case lists just what differs,
// so a row it leaves out keeps the value from setInitialProgram; changing a default there alters
// the kinds that do not mention the row.
void ProgramDesigner::voice (const ProgramSpec& spec)
{
    // Looked up for kinds without a sampled wave as well, where it comes out as saw. Cases that
    // treat the two differently must therefore test spec.wave, not this number.
    const int wave = waveFor (spec.wave);
    auto& r = random;

    switch (spec.kind)
    {
        case SoundKind::poly:
            // The second oscillator is tuned 5 to 12 away from the first so that the pair beats
            // gently.
            setOsc (0, saw, 0, 0, r.next (0, 30), 0, 110);
            setOsc (1, r.next (0, 1) == 0 ? saw : pulseWave, 0, r.next (5, 12), 64, 0, 90);
            vary (cutoff, 75, 8);  vary (resonance, 15, 8);  vary (eg1Int, 25, 6);
            set (eg1Decay, 55);  set (eg1Sustain, 45);  set (eg1Release, 40);
            vary (eg2Attack, 2, 2);  set (eg2Sustain, 110);  vary (eg2Release, 45, 8);
            break;

        case SoundKind::stab:
            // Two saws seven semitones apart. Both envelopes fall to a sustain of 0, so the sound
            // dies away even while the key is held.
            setOsc (0, saw, 0, 0, 0, 0, 115);
            setOsc (1, saw, 7, r.next (3, 8), 0, 0, 90);
            vary (cutoff, 50, 8);  vary (resonance, 30, 8);  vary (eg1Int, 45, 6);
            set (eg1Decay, 35);  set (eg1Sustain, 0);  set (eg1Release, 20);
            set (eg2Decay, 45);  set (eg2Sustain, 0);  set (eg2Release, 25);
            set (revType, plate);
            break;

        case SoundKind::sweep:
            setOsc (0, saw, 0, 0, 0, 0, 110);
            setOsc (1, pulseWave, 0, r.next (6, 14), 50, 0, 85);
            vary (cutoff, 55, 8);  vary (resonance, 50, 10);  set (eg1Int, 15);
            // The slow triangle moves the filter, and the raised resonance makes that movement
            // heard. With a centre of 20 and a spread of 6 the frequency lies between 14 and 26.
            set (lfo1Wave, lfoTriangle);  vary (lfo1Freq, 20, 6);  vary (lfo1ModInt, 30, 6);
            vary (eg2Attack, 40, 10);  set (eg2Sustain, 115);  vary (eg2Release, 70, 10);
            set (revDepth, 60);
            break;

        case SoundKind::lead:
            // Monophonic playing with portamento, whose time lies between 17 and 33. The
            // modulation effect is switched off and the space comes from a tape echo.
            set (voiceAssign, mono1);
            setOsc (0, saw, 0, 0, 0, 0, 120);
            setOsc (1, saw, 0, r.next (4, 9), 0, 0, 95);
            set (portaSwitch, 1);  vary (portaTime, 25, 8);
            vary (cutoff, 85, 8);  vary (resonance, 25, 8);  set (eg1Int, 20);
            set (eg2Decay, 60);  set (eg2Sustain, 115);  set (eg2Release, 30);
            set (lfo2Wave, lfoTriangle);  vary (lfo2Freq, 75, 6);  set (lfo2JoyInt, 12);
            set (revType, tapeEcho);  vary (revDepth, 40, 8);  set (revTime, 55);
            set (modFxSwitch, fxOff);
            break;

        case SoundKind::bass:
            set (voiceAssign, mono1);
            if (spec.wave != Wave::none)
            {
                // A sampled bass already has its own tone, so the filter stays nearly open,
                // between 92 and 108, and barely follows the envelope. The synthesized one below
                // starts between 37 and 53 and lets the envelope open it.
                setOsc (0, wave, 0, 0, 0, 0, 127);
                vary (cutoff, 100, 8);  set (resonance, 0);  set (eg1Int, 5);
            }
            else
            {
                setOsc (0, r.next (0, 1) == 0 ? saw : pulseWave, 0, 0, 40, 0, 120);
                // A sine an octave below gives the note weight that the low filter setting does
                // not take away.
                setOsc (1, sine, -12, 0, 0, 0, 100);
                vary (cutoff, 45, 8);  vary (resonance, 20, 8);  vary (eg1Int, 40, 6);
            }
            set (filterKeyTrack, 30);
            set (eg1Decay, 45);  set (eg1Sustain, 20);  set (eg1Release, 15);
            vary (eg2Decay, 60, 8);  set (eg2Sustain, 120);  set (eg2Release, 12);
            set (bendRange, 2);
            set (modFxSwitch, fxOff);
            set (revSwitch, fxOff);
            break;

        case SoundKind::brass:
            if (spec.wave != Wave::none)
                setOsc (0, wave, 0, 0, 0, 0, 120);
            else
                setOsc (0, saw, 0, 0, 0, 0, 115);
            // The saw is layered under a sampled wave as well as under the plain saw, which gives
            // the filter envelope upper harmonics to work on.
            setOsc (1, saw, 0, r.next (6, 12), 0, 0, 95);
            vary (cutoff, 55, 8);  set (resonance, 10);  vary (eg1Int, 40, 6);  set (filterVelSens, 25);
            set (eg1Attack, 12);  set (eg1Decay, 60);  set (eg1Sustain, 70);  set (eg1Release, 35);
            vary (eg2Attack, 6, 3);  set (eg2Sustain, 115);  set (eg2Release, 35);
            break;

        case SoundKind::strings:
            setOsc (0, wave, 0, 0, 0, 0, 120);
            // A quieter unison saw at 80 fills out the main wave at 120. The slow attack, 27 to
            // 43, makes the two swell in together.
            setOsc (1, unisonSaw, 0, 0, 40, 0, 80);
            vary (cutoff, 85, 8);  set (resonance, 5);  set (eg1Int, 10);
            vary (eg2Attack, 35, 8);  set (eg2Sustain, 120);  vary (eg2Release, 65, 8);
            set (modFxType, chorus);  set (revDepth, 60);  set (revTime, 90);
            break;

        case SoundKind::piano:
            setOsc (0, wave, 0, 0, 0, 0, 127);
            vary (cutoff, 115, 6);  set (resonance, 0);  set (eg1Int, 0);  set (filterVelSens, 30);
            // With no sustain a held note fades as a struck string does; the long decay of 85 sets
            // how slowly.
            set (eg2Decay, 85);  set (eg2Sustain, 0);  vary (eg2Release, 45, 6);  set (eg2VelInt, 40);
            set (modFxSwitch, fxOff);
            set (revType, room);  vary (revDepth, 40, 8);
            break;

        case SoundKind::electricPiano:
            setOsc (0, wave, 0, 0, 0, 0, 127);
            setOsc (1, sine, 12, 0, 0, 0, 40);
            vary (cutoff, 105, 6);  set (resonance, 0);  set (eg1Int, 5);
            set (eg2Decay, 80);  set (eg2Sustain, 25);  vary (eg2Release, 40, 6);  set (eg2VelInt, 35);
            // A coin toss between two modulation effects keeps neighbouring electric pianos apart.
            set (modFxType, r.next (0, 1) == 0 ? tremolo : chorus);  set (modFxSpeed, 45);
            set (revType, room);
            break;

        case SoundKind::organ:
            setOsc (0, wave, 0, 0, 0, 0, 120);
            setOsc (1, sine, 12, 0, 0, 0, 60);
            set (cutoff, 120);  set (resonance, 0);  set (eg1Int, 0);
            // Full sustain and no decay hold the level steady for as long as the key is down, and
            // the short release cuts it off soon after.
            set (eg2Decay, 0);  set (eg2Sustain, 127);  set (eg2Release, 8);  set (eg2VelInt, 0);
            set (modFxType, rotary);  vary (modFxSpeed, 40, 10);
            set (revType, room);
            break;

        case SoundKind::clav:
            setOsc (0, wave, 0, 0, 0, 0, 127);
            vary (cutoff, 90, 6);  vary (resonance, 25, 6);  set (eg1Int, 20);
            set (eg1Decay, 40);  set (eg1Sustain, 20);
            set (eg2Decay, 55);  set (eg2Sustain, 10);  set (eg2Release, 15);
            set (modFxType, phaser);
            set (revType, room);  set (revDepth, 25);
            break;

        case SoundKind::harpsichord:
        case SoundKind::pluckedString:
            setOsc (0, wave, 0, 0, 0, 0, 127);
            vary (cutoff, 110, 6);  set (resonance, 0);  set (eg1Int, 0);
            // The level falls to zero during the decay, between 62 and 78, and that decay alone
            // shapes a held note.
            vary (eg2Decay, 70, 8);  set (eg2Sustain, 0);  set (eg2Release, 30);
            set (modFxSwitch, fxOff);
            set (revType, room);
            break;

        case SoundKind::pad:
            setOsc (0, saw, 0, 0, 0, 0, 110);
            // The chosen wave goes on the second oscillator, beneath a saw, so pads differ in
            // colour but share a common body.
            setOsc (1, wave, 0, r.next (4, 10), 0, 0, 90);
            vary (cutoff, 65, 8);  vary (resonance, 20, 6);  set (eg1Int, 15);
            vary (eg1Attack, 60, 10);  set (eg1Decay, 80);  set (eg1Sustain, 80);  set (eg1Release, 70);
            vary (eg2Attack, 60, 10);  set (eg2Decay, 80);  set (eg2Sustain, 120);  vary (eg2Release, 80, 10);
            vary (lfo1Freq, 15, 4);  set (lfo1ModInt, 12);
            set (revDepth, 70);  set (revTime, 100);
            // Layer mode makes finishTimbreB detune the two timbres and pan them apart, which
            // widens the pad.
            set (voiceMode, layer);
            break;

        case SoundKind::air:
            // Filtered noise at level 60 supplies the breath, while a sine and a triangle an
            // octave up give it a pitch. The band-pass filter then trims both ends of the mixture.
            setOsc (0, noiseLowPass, 0, 0, 70, 40, 60);
            setOsc (1, sine, 0, 0, 0, 0, 100);
            setOsc (2, triangle, 12, 0, 0, 0, 50);
            set (filterType, bandPass12);  vary (cutoff, 70, 8);  set (resonance, 40);  set (eg1Int, 10);
            vary (eg2Attack, 80, 10);  set (eg2Sustain, 115);  vary (eg2Release, 90, 8);
            set (revDepth, 90);  set (revTime, 110);
            break;

        case SoundKind::bell:
            // Without a sampled wave a phase-modulated sine stands in, with random controls that
            // vary the overtones from one bell to the next.
            if (spec.wave != Wave::none)
                setOsc (0, wave, 0, 0, 0, 0, 120);
            else
                setOsc (0, phaseSine, 0, 0, r.next (40, 80), r.next (8, 20), 120);
            setOsc (1, phaseSine, 12, 0, 60, 14, 50);
            set (cutoff, 110);  set (resonance, 0);  set (eg1Int, 0);
            // The long decay, 89 to 101, and the long release, 72 to 88, let the tone ring on
            // after the key is let go.
            vary (eg2Decay, 95, 6);  set (eg2Sustain, 0);  vary (eg2Release, 80, 8);
            set (modFxSwitch, fxOff);
            set (revType, plate);  set (revDepth, 55);
            break;

        case SoundKind::mallet:
            setOsc (0, wave, 0, 0, 0, 0, 127);
            set (cutoff, 105);  set (resonance, 0);  set (eg1Int, 0);
            vary (eg2Decay, 60, 8);  set (eg2Sustain, 0);  set (eg2Release, 40);
            set (modFxSwitch, fxOff);
            set (revType, room);
            break;

        case SoundKind::arpeggio:
        case SoundKind::sequence:
            // The two kinds share sound and tempo, 115 to 135, and part at the arpeggiator. Short
            // envelopes with little sustain keep the fast notes separate.
            setOsc (0, saw, 0, 0, 0, 0, 115);
            setOsc (1, pulseWave, 12, r.next (0, 6), 40, 0, 70);
            vary (cutoff, 65, 10);  vary (resonance, 35, 10);  vary (eg1Int, 35, 8);
            set (eg1Decay, 40);  set (eg1Sustain, 10);
            set (eg2Decay, 45);  set (eg2Sustain, 20);  set (eg2Release, 25);
            vary (tempo, 125, 10);
            if (spec.kind == SoundKind::arpeggio)
            {
                // The range from arpUp to arpAlt2 takes in the first four types, 0 to 3, and
                // leaves out arpRandom and arpTrigger.
                setArpeggiator (r.next (arpUp, arpAlt2), allSteps, 60, 0);
                // Has to follow setArpeggiator, which writes an octave range of 1.
                set (arpOctaves, r.next (1, 3));
            }
            else
            {
                // Patterns with rests, as a step sequencer plays them.
                const int patterns[] = { 0xb6, 0xdb, 0xad, 0xee, 0x99, 0xf5 };
                // A set bit is a step that sounds. 0x99 is binary 10011001, four notes and four
                // rests, and 0xb6 has five notes.
                setArpeggiator (arpTrigger, patterns[r.next (0, 5)], 45, r.next (0, 20));
            }
            set (revType, bpmDelay);  set (revDepth, 40);
            break;

        case SoundKind::pulse:
            setOsc (0, saw, 0, 0, 0, 0, 110);
            setOsc (1, saw, 0, r.next (6, 12), 0, 0, 90);
            vary (cutoff, 70, 8);  set (resonance, 20);
            set (eg2Attack, 10);  set (eg2Sustain, 120);  set (eg2Release, 50);
            // A tempo-locked square wave gates the level.
            set (lfo2Wave, lfoSquare);  set (lfo2TempoSync, 1);  set (lfo2SyncNote, r.next (0, 1) == 0 ? noteEighth : noteSixteenth);
            // Slot 2 adds the square to the default velocity routing in slot 1 instead of
            // replacing it, so both act on the amplifier level.
            setPatch (2, srcLfo2, dstAmpLevel, 55);
            vary (tempo, 120, 10);
            set (revType, bpmDelay);
            break;

        case SoundKind::hit:
            // The controls 70 and 60 are for types that show them. setOscControls clamps them
            // where they exist and writes 0 where they are hidden.
            setOsc (0, wave, 0, 0, 70, 60, 127);
            set (cutoff, 115);  set (resonance, 0);  set (eg1Int, 0);
            set (eg2Decay, 55);  set (eg2Sustain, 0);  set (eg2Release, 35);
            set (modFxSwitch, fxOff);
            set (revType, hall);  set (revDepth, 50);
            break;

        case SoundKind::percussion:
            setOsc (0, wave, 0, 0, 80, 40, 127);
            set (cutoff, 110);  set (resonance, 10);  set (eg1Int, 0);
            set (eg2Decay, 35);  set (eg2Sustain, 0);  set (eg2Release, 20);
            set (eg1Decay, 30);  set (eg1Sustain, 0);
            // The first envelope bends the pitch. Its sustain is 0, so the bend dies out within
            // the short decay and leaves the drum at its own pitch.
            setPatch (2, srcEg1, dstPitch, 20);
            set (modFxSwitch, fxOff);
            set (revType, room);  set (revDepth, 25);
            break;

        case SoundKind::wind:
            setOsc (0, wave, 0, 0, 0, 0, 127);
            vary (cutoff, 100, 6);  set (resonance, 0);  set (eg1Int, 10);
            set (eg2Attack, 8);  set (eg2Sustain, 110);  set (eg2Release, 30);
            set (lfo2Wave, lfoTriangle);  set (lfo2Freq, 80);  set (lfo2JoyInt, 15);
            set (modFxSwitch, fxOff);
            break;

        case SoundKind::vocoder:
            // Timbre A is the carrier; the audio input is the modulator.
            setOsc (0, saw, 0, 0, 0, 0, 120);
            setOsc (1, pulseWave, 0, r.next (5, 10), 60, 0, 90);
            set (cutoff, 110);  set (resonance, 0);  set (eg1Int, 0);
            set (eg2Sustain, 127);  set (eg2Release, 30);
            set (vocoderSwitch, 1);
            vary (vocGateSens, 40, 10);  vary (vocResonance, 60, 10);  vary (vocEfSens, 40, 10);
            // Stays within one step of the centre, so the value is 1, 2 or 3.
            set (vocFormantShift, formantCentre + r.next (-1, 1));
            set (vocoderLevel, 120);
            set (modFxSwitch, fxOff);
            break;

        case SoundKind::micInput:
            // The type comes from micInputType instead of a fixed enumerator. This kind is absent
            // from playsAnalogWave, so a word in the name cannot replace the input with an
            // oscillator.
            setOsc (0, micInputType(), 0, 0, 90, 0, 127);
            set (filterType, bandPass12);  vary (cutoff, 70, 8);  set (resonance, 40);
            set (lfo1Wave, lfoTriangle);  set (lfo1Freq, 30);  set (lfo1ModInt, 35);
            set (eg2Sustain, 127);  set (eg2Release, 20);
            set (modFxType, flanger);
            break;

        case SoundKind::voice:
            setOsc (0, wave, 0, 0, 0, 0, 120);
            setOsc (1, saw, 0, r.next (4, 8), 0, 0, 40);
            vary (cutoff, 85, 6);  set (resonance, 5);  set (eg1Int, 5);
            vary (eg2Attack, 30, 8);  set (eg2Sustain, 110);  vary (eg2Release, 60, 8);
            set (revDepth, 65);  set (revTime, 95);
            break;

        case SoundKind::effect:
            setOsc (0, ringSaw, 0, 0, r.next (-40, 40), 0, 120);
            setOsc (1, noiseHighPass, 0, 0, 80, 60, 50);
            set (filterType, bandPass12);  vary (cutoff, 75, 10);  vary (resonance, 60, 10);
            // Picks one of the four LFO shapes, 0 to 3. The routing below sends that LFO to the
            // pitch, so the shape decides how the effect moves.
            set (lfo1Wave, r.next (lfoSaw, lfoSampleHold));  vary (lfo1Freq, 60, 20);
            setPatch (2, srcLfo1, dstPitch, r.next (20, 50));
            vary (eg2Attack, 20, 15);  vary (eg2Release, 60, 20);
            set (revType, tapeEcho);  set (revDepth, 55);
            break;

        case SoundKind::noise:
            setOsc (0, noiseBandPass, 0, 0, r.next (60, 100), r.next (60, 110), 120);
            // Unlike air, this kind keeps the default low-pass filter, and a slow LFO moves it
            // across the noise.
            vary (cutoff, 60, 10);  vary (resonance, 50, 10);
            set (lfo1Wave, lfoTriangle);  vary (lfo1Freq, 15, 5);  set (lfo1ModInt, 40);
            vary (eg2Attack, 40, 15);  set (eg2Sustain, 120);  vary (eg2Release, 80, 10);
            set (revDepth, 80);
            break;
    }
}

// Adjusts the voicing according to words in the name. The tests run from top to bottom and more
// than one may match: where two set the same row the lower one wins, while nudges add up. "Bright
// Acid" raises a cutoff of 75 to 95, then lowers it to 75 again and sets the resonance to 95.
void ProgramDesigner::applyCharacter (const ProgramSpec& spec)
{
    const auto& n = spec.name;
    // Moves the value that is already there, so the random variation from voice survives. It
    // clamps because the start may be close to a limit: an organ's cutoff of 120 plus 20 makes
    // 140.
    auto nudge = [this] (int id, int delta)
    {
        const auto i = (size_t) id;
        set (id, juce::jlimit (table.minimum[i].get(), (int) table.maximum[i].get(), get (id) + delta));
    };

    if (nameHas (n, { "Bright", "Shiny", "Clear", "Crisp", "Thin", "Nasal" }))       nudge (cutoff, 20);
    if (nameHas (n, { "Dark", "Deep", "Warm", "Mellow", "Velvet", "Felt", "Round" })) nudge (cutoff, -15);
    if (nameHas (n, { "Soft", "Silk", "Silky", "Smooth" }))  { nudge (eg2Attack, 10); nudge (cutoff, -10); }
    if (nameHas (n, { "Slow", "Swell", "Dream", "Cloud", "Mist", "Halo" }))
    {
        nudge (eg1Attack, 40);
        nudge (eg2Attack, 50);
    }
    // "Epic" is also in the hall list further down and in design's layer test, so one word can
    // widen the voices, enlarge the room and, for strings and voice, layer the timbres.
    if (nameHas (n, { "Fat", "Big", "Wide", "Lush", "Epic", "Power", "Bold" }))
    {
        set (unisonSwitch, 2);
        set (unisonDetune, 18);
        set (unisonSpread, 110);
    }
    if (nameHas (n, { "Acid", "Reso", "Funky", "Wah" }))
    {
        set (resonance, 95);
        set (eg1Int, 50);
        nudge (cutoff, -20);
    }
    // Takes away the sustain even from kinds that normally hold, so a pad or poly with such a word
    // decays while the key is down.
    if (nameHas (n, { "Pluck", "Tight", "Punch", "Stab", "Bouncy", "Click" }))
    {
        set (eg2Decay, 40);
        set (eg2Sustain, 0);
        set (punchLevel, 40);
    }
    if (nameHas (n, { "Analog", "Retro", "Vintage", "Old" }))   set (analogTuning, 50);
    if (nameHas (n, { "Dusty", "Lo-Fi", "Chip", "Digi", "Glitch" }))
    {
        set (preFxType, decimator);  set (preFxSwitch, fxBoth);  set (preFxDrive, 60);
    }
    // Follows the decimator test and writes the same three rows, so a name with words from both
    // lists ends up with distortion.
    if (nameHas (n, { "Dirty", "Growl", "Fuzz", "Scream", "Rock", "Hard", "Buzz" }))
    {
        set (preFxType, distortion);  set (preFxSwitch, fxBoth);  set (preFxDrive, 70);
    }
    if (nameHas (n, { "Glide", "Mono" }))
    {
        set (voiceAssign, mono1);  set (portaSwitch, 1);  set (portaTime, 35);
    }
    if (nameHas (n, { "Dub", "Echo", "Space", "Cosmic", "Drift" }))
    {
        set (revType, tapeEcho);  set (revSwitch, fxBoth);  set (revDepth, 80);
    }
    // Also writes revSwitch, because a kind such as bass turns the reverb off. Coming after the
    // echo words it replaces their type and depth: "Space Hall" gets the hall at 75.
    if (nameHas (n, { "Church", "Gospel", "Hall", "Temple", "Angel", "Film", "Epic" }))
    {
        set (revType, hall);  set (revSwitch, fxBoth);  set (revDepth, 75);  set (revTime, 110);
    }
    if (nameHas (n, { "Toy", "Fairy", "Whistle" }))   set (transpose, 12);
    if (nameHas (n, { "Rotary", "Jazz", "Combo" }) && spec.kind == SoundKind::organ)
    {
        set (modFxType, rotary);  set (modFxSwitch, fxBoth);
    }
    if (nameHas (n, { "Phaser" }))    { set (modFxType, phaser); set (modFxSwitch, fxBoth); }
    if (nameHas (n, { "Flanger" }))   { set (modFxType, flanger); set (modFxSwitch, fxBoth); }
    if (nameHas (n, { "Wobble" }))
    {
        set (lfo1Wave, lfoTriangle);  set (lfo1TempoSync, 1);  set (lfo1SyncNote, noteEighth);
        set (lfo1ModInt, 50);
    }
    if (nameHas (n, { "Gated", "Trance" }))
    {
        set (lfo2Wave, lfoSquare);  set (lfo2TempoSync, 1);  set (lfo2SyncNote, noteSixteenth);
        // Uses the same slot as the pulse, percussion and effect voicings and so replaces their
        // routing. The pitch words below take slot 3, which leaves the gate in place when both
        // occur.
        setPatch (2, srcLfo2, dstAmpLevel, 50);
    }
    if (nameHas (n, { "Siren", "Riser" }))      setPatch (3, srcLfo1, dstPitch, 60);
    if (nameHas (n, { "Downlifter" }))          setPatch (3, srcEg1, dstPitch, -60);

    // Oscillator words only make sense where oscillator 1 plays an analog wave.
    if (! analogVoice)
        return;

    // These tests replace whole oscillators, so the last match decides. With both "Sync" and "Saw"
    // in the name of a kind other than vocoder, the first oscillator ends as dualSaw.
    if (nameHas (n, { "Sync" }))                                        setOsc (0, syncSaw, 0, 0, 70, 0, 120);
    if (nameHas (n, { "Hollow", "Square", "Pulse", "Chip" }))          setOsc (0, pulseWave, 0, 0, 30, 0, 120);
    if (nameHas (n, { "Sine", "Round", "Smooth", "Whistle", "Sub" }))
    {
        setOsc (0, sine, 0, 0, 0, 0, 120);
        // Sets the second oscillator an octave below for "Sub" and an octave above for the other
        // words.
        setOsc (1, triangle, n.find ("Sub") != std::string::npos ? -12 : 12, 0, 0, 0, 70);
    }
    // A vocoder keeps the saw carrier that voice gave it, which sets it apart from the other
    // analog kinds here.
    if (nameHas (n, { "Saw" }) && spec.kind != SoundKind::vocoder)    setOsc (0, dualSaw, 0, 0, 12, 0, 120);
    if (nameHas (n, { "Fifth" }))                                       setOsc (1, saw, 7, 0, 0, 0, 95);
    if (nameHas (n, { "Detune", "Detuned" }))                           setOsc (1, saw, 0, 16, 0, 0, 100);
    if (nameHas (n, { "Glassy", "Glass", "Crystal", "Ice" }))          setOsc (1, phaseSine, 12, 0, 40, 8, 70);
    if (nameHas (n, { "Reed" }))                                        setOsc (0, crossSaw, 0, 0, 50, -10, 115);
    // Uses the third oscillator, which voice leaves off for the kinds that get this far, so
    // nothing is replaced.
    if (nameHas (n, { "Boom" }))                                        setOsc (2, sine, -24, 0, 0, 0, 90);
}

// Has to run after the last change to timbre A and after voiceMode is final. A later edit to
// timbre A would not reach the copy, and a later switch to layer would miss the spreading.
void ProgramDesigner::finishTimbreB()
{
    // Timbre B starts as a copy of timbre A, type rows first so that each
    // oscillator's controls get their ranges before their values.
    for (int id = voiceAssign; id <= lastTimbreARow; ++id)
    {
        const int b = id + timbreBOffset;
        const auto bi = (size_t) b;
        const int v = get (id);

        // The six numbers are the control rows of timbre B's three oscillators: 31 + 80 = 111 and
        // 112, then 5 and 10 further on. A hidden control is written as 0, the same rule that
        // setOscControls applies to timbre A.
        if (table.visible[bi].get() == 0 && (b == 111 || b == 112 || b == 116 || b == 117 || b == 121 || b == 122))
            set (b, 0);
        else
            set (b, juce::jlimit (table.minimum[bi].get(), (int) table.maximum[bi].get(), v));
    }

    if (get (voiceMode) != layer)
        return;

    // A layered program spreads its two timbres apart: detuned and panned.
    set (detune + timbreBOffset, juce::jlimit (-50, 50, get (detune) + 7));
    // Done after the copy so that timbre A moves too: 40 and 88 lie 24 to either side of the
    // default 64.
    set (panpot, 40);
    set (panpot + timbreBOffset, 88);
    // Row 110 is the tune of timbre B's first oscillator. Lowering it by 6 sets it against timbre
    // A's, in addition to the detune of 7 for the whole timbre.
    set (oscType1 + timbreBOffset + 2, juce::jlimit (-63, 63, get (oscType1 + 2) - 6));
}

// Builds one complete record. The result depends on the model, the entry and its index, not on the
// program designed before. A name shorter than 12 characters is padded and a longer one is cut off
// at 12.
std::vector<juce::uint8> ProgramDesigner::design (const ProgramSpec& spec, int index)
{
    // Differing models and indices give differing seeds: the model adds 7919, less than the 104729
    // that one index step adds. Index 0 of model 0 gives 0x9e3779b9 ^ 1 = 0x9e3779b8. For 300
    // programs the sum stays near 31 million, far below the constant, so the seed cannot be zero.
    random.state = 0x9e3779b9u ^ (std::uint32_t) (modelVariant * 7919 + index * 104729 + 1);
    analogVoice = playsAnalogWave (spec.kind);

    setInitialProgram();
    voice (spec);
    applyCharacter (spec);

    // Comes after applyCharacter and before finishTimbreB, which reads voiceMode to decide whether
    // to spread the timbres. Pads are missing here because voice layers them regardless of name.
    if ((spec.kind == SoundKind::strings || spec.kind == SoundKind::voice) && nameHas (spec.name, { "Lush", "Epic", "Wide", "Angel" }))
        set (voiceMode, layer);

    finishTimbreB();

    // The name, space-padded to 12 characters, and the category.
    for (int i = 0; i < 12; ++i)
        set (i, i < (int) spec.name.size() ? (int) (unsigned char) spec.name[(size_t) i] : ' ');
    set (ParameterTable::idCategory, spec.category);

    return table.encodeProgram();
}

} // namespace karvex::factorygen
