#pragma once

#include <string>
#include <vector>

namespace karvex::factorygen
{

/** What a factory program is meant to sound like; picks its voicing. */
enum class SoundKind
{
    poly, stab, sweep, lead, bass, brass, strings, piano, electricPiano, organ, clav,
    harpsichord, pad, air, bell, mallet, arpeggio, sequence, pulse, hit, percussion,
    vocoder, voice, effect, noise, micInput, pluckedString, wind
};

/** Which sampled wave a program plays, resolved per model by the designer. */
enum class Wave
{
    none, piano, brightPiano, electricPiano, organ, percOrgan, pipeOrgan, clav, harpsichord,
    strings, pizzicato, violin, cello, brass, trumpet, trombone, frenchHorn, sax, flute, oboe,
    clarinet, panFlute, choir, voiceOoh, marimba, vibes, bells, kalimba, harp, sitar, harmonica,
    accordion, nylonGuitar, steelGuitar, cleanGuitar, mutedGuitar, fingerBass, pickBass, fretless,
    slapBass, uprightBass, synthBass, padWarm, padGlass, orchestraHit, brassHit, metalHit, noiseHit,
    kick, snare, clap
};

struct ProgramSpec
{
    std::string name;          // up to 12 printable characters
    int category = 0;          // 0-7
    SoundKind kind = SoundKind::poly;
    Wave wave = Wave::none;    // the sampled wave, where the kind plays one
};

/** The 300 programs of a model's factory image, in program order: each bank of
    100 holds every category, 12 or 13 programs of each. */
std::vector<ProgramSpec> makeCatalogue (int modelVariant);

} // namespace karvex::factorygen
