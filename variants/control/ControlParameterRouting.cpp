// The control build's side of setParameter: program parameters, volume, pan
// and the program number go to the synthesizer at once, never delayed;
// controllers, key pressure, pitch bend and channel pressure are stored only.
#include "plugin/KarvexAudioProcessor.h"

namespace karvex
{

void KarvexAudioProcessor::routeControlParameter (int id, int value, int previousValue)
{
    if (id >= ParameterTable::idFirstController)
        return;

    if (id == ParameterTable::idProgramNumber)
    {
        if (model.programChangeWithAutomation)
            model.selectProgram (value, true, false);
        return;
    }

    if (id < ParameterTable::numProgramParameters || id == ParameterTable::idVolume || id == ParameterTable::idPan)
        model.sendParameterChange (id, value, 0, model.sampleRate, previousValue);

    model.postEvent (EventCode::make (EventCode::ParameterChanged, (juce::uint32) id));
}

} // namespace karvex
