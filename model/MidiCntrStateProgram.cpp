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

    // Decoded where it lies in the bank rather than from a copy: host
    // automation of the program number selects on the audio thread, which
    // must not reach the heap. A negative index reads from the bank's start.
    const auto& bank = workingBank->data;
    const auto start = (size_t) juce::jmax (0, index) * (size_t) Bank_Program::programSize;
    const auto length = start < bank.size() ? juce::jmin (bank.size() - start, (size_t) Bank_Program::programSize) : (size_t) 0;
    parameterTable.decodeProgram (length > 0 ? bank.data() + start : nullptr, length);
    markHostValuesStale();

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

void MidiCntrState::editBufferReceived()
{
    markHostValuesStale();
    sendChangeMessage();
}

} // namespace karvex
