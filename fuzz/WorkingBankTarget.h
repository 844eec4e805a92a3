#pragma once

// The working-bank file ("Vespiral_Talvi_data.dat" with fresh settings): the
// model's copy of the synthesizer's 300 programs, read at start-up. A file of
// the right size becomes the bank whatever its bytes; any other file gives
// the factory programs. The processor then makes program 0 the edit buffer
// and names the program number after the bank; every program of it must be
// named and shown.

#include "fuzz/FuzzSupport.h"
#include "midi/PortSettings.h"
#include "plugin/KarvexAudioProcessor.h"

#include <memory>
#include <vector>

namespace karvex::fuzz
{

inline Verdict runWorkingBankInput (const std::uint8_t* data, size_t size)
{
    // Fresh settings select the second model; no port file, no ports.
    getSettingsFile().deleteFile();
    getPortSettingsFile().deleteFile();
    getDataFile (0).deleteFile();

    const auto file = getDataFile (1);
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (data, size))
        return "cannot write the working-bank file";

    KarvexAudioProcessor processor;
    auto& model = processor.model;

    if (model.modelVariant != 1)
        return "fresh settings did not select the second model";

    const auto& bank = model.workingBank->data;
    if (bank.size() != (size_t) Bank_Program::bankSize)
        return "working bank of " + juce::String ((int) bank.size()) + " bytes";

    const bool taken = size / (size_t) Bank_Program::programSize == (size_t) Bank_Program::programCount;

    if (taken && std::memcmp (bank.data(), data, (size_t) Bank_Program::bankSize) != 0)
        return "a file of " + juce::String ((juce::int64) size) + " bytes was not taken as the bank";

    if (! taken)
    {
        static const std::vector<juce::uint8> factory = []
        {
            Bank_Program reference ({}, 1);
            reference.restoreFactoryBank();
            return reference.data;
        }();

        if (bank != factory)
            return "a file of " + juce::String ((juce::int64) size) + " bytes did not give the factory programs";
    }

    // Every program's name, and the program number's text naming it.
    for (int n = 0; n < Bank_Program::programCount; ++n)
    {
        if (model.workingBank->getProgramName (n).length() > 12)
            return "program name " + juce::String (n) + " longer than 12 characters";

        model.parameterTable.value[ParameterTable::idProgramNumber] = n;
        const auto numberText = processor.getParameterText (0);
        if (! numberText.startsWith (formatThreeDigits (n)))
            return "program number text \"" + numberText + "\" for program " + juce::String (n);
    }

    // Programs selected into the edit buffer with every host parameter's text:
    // program 0 as the start-up leaves it, the last one, and one the input's
    // last byte picks, so every program is shown at some time.
    const int picked = size > 0 ? data[size - 1] % Bank_Program::programCount : 1;
    for (int p : { 0, Bank_Program::programCount - 1, picked })
    {
        model.selectProgram (p, false, false);
        for (int i = 0; i < processor.getNumParameters(); ++i)
            processor.getParameterText (i);
    }

    return {};
}

} // namespace karvex::fuzz
