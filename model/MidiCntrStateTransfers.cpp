// The model's side of a bank receive: where it starts and ends, and which
// late answer it drops. The steps themselves are in receiveProgramDump.
#include "model/MidiCntrState.h"

#include "midi/SysExMessages.h"

namespace karvex
{

void MidiCntrState::startBankReceive (int first, int last)
{
    first = juce::jlimit (0, Bank_Program::programCount - 1, first);
    last = juce::jlimit (first, Bank_Program::programCount - 1, last);

    {
        const juce::ScopedLock sl (receiveLock);
        receiveLastProgram = last;
        awaitedProgram = first;
        dumpsToBank = true;
        bankTransferRunning = true;
    }

    sendSysExRequest (SysExFunction::ProgramDumpRequest, first);
}

void MidiCntrState::endBankReceive()
{
    const juce::ScopedLock sl (receiveLock);

    if (dumpsToBank && awaitedProgram.get() >= 0)
        droppedProgram = awaitedProgram.get();

    awaitedProgram = -1;
    dumpsToBank = false;
    bankTransferRunning = false;
    receiveLastProgram = Bank_Program::programCount - 1;
}

bool MidiCntrState::takeDroppedAnswer (int number)
{
    const juce::ScopedLock sl (receiveLock);

    if (number < 0 || number != droppedProgram.get())
        return false;

    droppedProgram = -1;

    // A new receive that asks for this very program takes it after all.
    return ! (dumpsToBank && number == awaitedProgram.get());
}

} // namespace karvex
