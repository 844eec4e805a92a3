#pragma once

#include "FactoryCatalogue.h"
#include "model/ParameterTable.h"

#include <cstdint>
#include <vector>

namespace karvex::factorygen
{

/** Voices factory programs: sets every parameter of a program through a
    ParameterTable, as the editor would, and returns the encoded record. Every
    value is checked against its row's range as the table gives it, and the
    oscillators' dependent controls against the ranges their types give them,
    so a program that would not load cleanly on the synthesizer stops the
    generator. */
class ProgramDesigner
{
public:
    explicit ProgramDesigner (int modelVariant);

    /** Program number `index` of the image (0-299); the number only seeds the
        small differences between programs of one kind. */
    std::vector<juce::uint8> design (const ProgramSpec& spec, int index);

private:
    struct Random
    {
        std::uint32_t state;
        int next (int lo, int hi);      // lo..hi inclusive
    };

    void setInitialProgram();
    void voice (const ProgramSpec& spec);
    void applyCharacter (const ProgramSpec& spec);
    void finishTimbreB();
    void setArpeggiator (int type, int steps, int gate, int swing);

    /** Stores v after checking it lies inside the row's range. */
    void set (int id, int v);
    /** Moves v by up to +-spread at random, kept inside the row's range. */
    void vary (int id, int v, int spread);
    /** One oscillator (0-2) of timbre A: its type, pitch, controls and level.
        A control the type does not use is stored as 0. */
    void setOsc (int osc, int type, int semitone, int tune, int ctrl1, int ctrl2, int level);
    void setOscControls (int osc, int ctrl1, int ctrl2);
    void setPatch (int slot, int source, int destination, int intensity);

    int waveFor (Wave wave) const;
    int micInputType() const noexcept   { return modelVariant == 0 ? 127 : 138; }
    int get (int id) const              { return table.value[(size_t) id].get(); }

    const int modelVariant;
    ParameterTable table;
    Random random { 1 };
    bool analogVoice = true;            // oscillator 1 plays an analog wave
};

} // namespace karvex::factorygen
