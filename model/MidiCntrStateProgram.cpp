// Program selection: a program of the working bank becomes the edit buffer,
// and the synthesizer is told with bank select and program change.
#include "model/MidiCntrState.h"

namespace karvex
{

void MidiCntrState::selectProgram (int index, bool send, bool report)
{
    // Nothing in the working bank answers an index past its 300 programs (a
    // host program change with a bank number above 2, say): select nothing.
    if (index >= Bank_Program::programCount)
        return;

    parameterTable.value[ParameterTable::idProgramNumber] = index;

    const auto program = workingBank->getProgram (index);
    parameterTable.decodeProgram (program.data(), program.size());

    if (report && programChangeWithAutomation)
        receiveValue (ParameterTable::idProgramNumber, index);

    if (send && ports != nullptr)
    {
        const int channel = midiChannel;
        ports->sendControlChange (channel, 0, 0);
        ports->sendControlChange (channel, 32, index / 100);
        ports->sendProgramChange (channel, index % 100 + 1);
    }

    postEvent (EventCode::make (EventCode::ProgramLoaded, 0));
}

} // namespace karvex
