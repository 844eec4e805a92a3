// What the synthesizer sends: channel messages, the reassembly of SysEx, the
// SysEx dispatcher (identity reply, dumps, parameter changes), the stepping of
// a bank receive, and the channel menu.
//
// Everything here but the last two operations runs on the MIDI input thread.
// A cable, another device or a MIDI loop can deliver any bytes at all, so
// every field is read only as far as the message goes.
#include "model/MidiCntrState.h"

#include "midi/ProgramPacking.h"
#include "midi/SysExMessages.h"

namespace karvex
{

namespace
{
    constexpr int noteOff = 0x80;
    constexpr int noteOn = 0x90;
    constexpr int controlChange = 0xB0;
    constexpr int programChange = 0xC0;
    constexpr int pitchWheel = 0xE0;
    constexpr int sysExStart = 0xF0;
    constexpr int sysExEnd = 0xF7;
    constexpr int firstRealTime = 0xF8;   // clock, start, stop, active sensing, reset: one byte, anywhere

    constexpr int volumeController = 7;
    constexpr int panController = 10;
    constexpr int bankSelectLsb = 32;
    constexpr int programsPerBank = 100;

    // Universal identity reply: F0 7E dd 06 02 mm ff ... F7.
    constexpr int universalNonRealTime = 0x7E;
    constexpr int generalInformation = 0x06;
    constexpr int identityDevicePosition = 2;
    constexpr int identityManufacturerPosition = 5;
    constexpr int identityFamilyPosition = 6;
    constexpr int identityFamily = 0x18;
    constexpr int highestDeviceByte = 15;     // global channel 1-16, sent as 0-15

    // Parameter change: page and index as 7-bit pairs, then three value
    // bytes; addresses past the map's 1000 entries are ignored.
    constexpr int highestAddress = ParameterAddressMap::size - 1;

    // Numbered program dump: the number as a 7-bit pair after the header.
    constexpr int dumpNumberPosition = SysEx::headerSize;

    constexpr int channelCount = 16;

    /** One step switch from the synthesizer, applied to the newest "STEPS"
        value the model knows of: one still waiting for the host (so that
        switches arriving in a row build on each other), else the stored one. */
    void receiveStepSwitch (MidiCntrState& model, int step, bool on)
    {
        const auto& table = model.parameterTable;
        const int waiting = table.lastReceived[ParameterTable::idSteps].get();
        const int steps = waiting != ParameterTable::noValueReceived ? waiting : table.value[ParameterTable::idSteps].get();
        const int bit = SysEx::stepBit (step);

        model.receiveSynthValue (ParameterTable::idSteps, (on ? (steps | bit) : (steps & ~bit)) & 0xFF);
    }

    /** Byte i of a message, or 0 past its end. */
    int byteAt (const juce::MemoryBlock& m, int i) noexcept
    {
        return i >= 0 && (size_t) i < m.getSize() ? (int) static_cast<const juce::uint8*> (m.getData())[i] : 0;
    }
}

//==============================================================================
// Channel messages and SysEx reassembly

void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();

    if (data == nullptr || size <= 0)
        return;

    const int status = data[0];

    // Real-time messages (clock, active sensing, ...) may arrive between any
    // two bytes, also inside a SysEx, and are never part of one: they are
    // ignored, and left out of a SysEx being collected (below).
    if (status >= firstRealTime && sysexBuffer.isEmpty())
        return;

    const int type = status & 0xF0;
    const int channel = (status & 0x0F) + 1;

    switch (type)
    {
        case noteOn:
        case noteOff:
            if (size < 3)
                return;     // cut short: nothing to read

            handleSynthMessage (message);

            if (type == noteOn && data[2] > 0)
                postEvent (EventCode::noteOn (channel, data[1] & 0x7F, data[2] & 0x7F));
            else
                postEvent (EventCode::noteOff (channel, data[1] & 0x7F));
            return;

        case pitchWheel:
            if (size < 3)
                return;

            // The synthesizer's own pitch-bend code goes with midiChannel,
            // this one with the message's channel.
            handleSynthMessage (message);
            postEvent (EventCode::pitchBend (channel, (data[2] & 0x7F) * 128 + (data[1] & 0x7F)));
            return;

        case controlChange:
        {
            if (size < 3)
                return;

            const int controller = data[1] & 0x7F;
            const int value = data[2] & 0x7F;

            if (controller == volumeController)
                receiveSynthValue (ParameterTable::idVolume, value);
            else if (controller == panController)
                receiveSynthValue (ParameterTable::idPan, value);
            else
            {
                if (controller == bankSelectLsb)
                    bankNumber = value;

                handleSynthMessage (message);
            }
            return;
        }

        case programChange:
        {
            if (size < 2)
                return;

            const int program = data[1] & 0x7F;
            const int index = bankNumber.get() * programsPerBank + (program == 0 ? 0 : program - 1);

            // A bank number above 2 names programs the bank does not have.
            if (index >= 0 && index < Bank_Program::programCount)
                selectProgram (index, false, true);
            return;
        }

        default:
            break;      // SysEx, key and channel pressure, system common
    }

    if (status == sysExStart)
    {
        // A new F0 throws away whatever was being collected.
        sysexBuffer.reset();
    }
    else if (sysexBuffer.isEmpty())
    {
        return;     // nothing is being collected
    }

    // Append, leaving out real-time bytes that fell inside the message. What
    // would grow past the cap is not a message of ours: it is dropped, with
    // every piece of it still to come (they find nothing to continue).
    size_t kept = 0;
    for (int i = 0; i < size; ++i)
        kept += data[i] < firstRealTime ? 1 : 0;

    const auto before = sysexBuffer.getSize();

    if (before + kept > (size_t) maxSysExCollected)
    {
        sysexBuffer.reset();
        return;
    }

    sysexBuffer.setSize (before + kept);
    auto* out = static_cast<juce::uint8*> (sysexBuffer.getData()) + before;

    for (int i = 0; i < size; ++i)
        if (data[i] < firstRealTime)
            *out++ = data[i];

    const auto* collected = static_cast<const juce::uint8*> (sysexBuffer.getData());
    const auto collectedSize = sysexBuffer.getSize();

    if (collectedSize > 0 && collected[0] == sysExStart && collected[collectedSize - 1] == sysExEnd)
    {
        juce::MemoryBlock complete;
        complete.swapWith (sysexBuffer);
        handleSysEx (std::move (complete));
    }
}

void MidiCntrState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    if (sysexBuffer.isEmpty())
        return;

    juce::MemoryBlock asItStands;
    asItStands.swapWith (sysexBuffer);
    handleSysEx (std::move (asItStands));
}

//==============================================================================
// The dispatcher

void MidiCntrState::handleSysEx (juce::MemoryBlock m)
{
    const int n = (int) m.getSize();

    if (n > 3 && byteAt (m, 3) == generalInformation && byteAt (m, 1) == universalNonRealTime)
    {
        // Only the synthesizer's own reply puts the link on-line: another
        // device's reply, or our own request coming back through a MIDI
        // loop, must not show it as connected.
        const bool fromSynthesizer = n > identityFamilyPosition
                                     && byteAt (m, identityManufacturerPosition) == SysEx::zoltId
                                     && byteAt (m, identityFamilyPosition) == identityFamily;

        if (! fromSynthesizer)
            return;

        // The device byte is the synthesizer's global channel - 1. A value
        // above 15 is no channel: taking it would put a status byte into
        // every later SysEx header.
        const int device = byteAt (m, identityDevicePosition);

        if (device <= highestDeviceByte)
        {
            const int channel = device + 1;

            if (channel != midiChannel.get())
            {
                midiChannel = channel;
                setSettingByte (SettingsBlock::midiChannelByte, channel);
                postEvent (EventCode::make (EventCode::ChannelChanged));
            }
        }

        connected = true;
        postEvent (EventCode::make (EventCode::InquiryAnswered));
        return;
    }

    // Bytes 1-5 are not tested: any SysEx whose byte 6 is one of these
    // functions is taken as the synthesizer's.
    const int function = n > SysEx::functionByte ? byteAt (m, SysEx::functionByte) : 0;

    switch (function)
    {
        case SysExFunction::CurrentProgramDump:
        {
            if (n != kCurrentProgramDumpSize)
                return;

            const auto record = unpackProgramDump (m);
            parameterTable.decodeProgram (record);
            editBufferReceived();
            postEvent (EventCode::make (EventCode::ProgramLoaded, (juce::uint32) dumpReason.get()));
            return;
        }

        case SysExFunction::ParameterChange:
        {
            // A short message is read as far as it goes: 0 past its end (and
            // its F7 as a data byte where it falls, whole, in the value too).
            const int page = byteAt (m, SysEx::pagePosition) + byteAt (m, SysEx::pagePosition + 1) * 128;
            const int index = byteAt (m, SysEx::indexPosition) + byteAt (m, SysEx::indexPosition + 1) * 128;
            const int raw = byteAt (m, SysEx::valuePosition) + byteAt (m, SysEx::valuePosition + 1) * 128
                          + byteAt (m, SysEx::valuePosition + 2) * 128 * 128;
            const int value = raw <= SysEx::largestPositiveReceived ? raw : raw - SysEx::valueRange;

            if (page * ParameterAddressMap::indicesPerPage + index > highestAddress)
                return;

            // The arpeggiator's step switches, one address per step from the
            // address of "STEPS" on: each sets the bit of its own step. Taken
            // as the whole "STEPS" value, the first step's switch would wipe
            // the other seven steps, and the others would go unheard.
            const int step = index - parameterAddressMap.indexOf[ParameterTable::idSteps];

            if (page == parameterAddressMap.pageOf[ParameterTable::idSteps] && step >= 0 && step < SysEx::stepCount)
            {
                receiveStepSwitch (*this, step, value != 0);
                return;
            }

            const int id = parameterAddressMap.findParameter (page, index);

            // The range is left to the processor's store, which applies it.
            if (id >= 0)
                receiveSynthValue (id, value);
            return;
        }

        case SysExFunction::ProgramDump:
            receiveProgramDump (m);
            return;

        default:
            return;     // 0x51 and everything else
    }
}

void MidiCntrState::receiveProgramDump (const juce::MemoryBlock& m)
{
    if (m.getSize() != (size_t) kProgramDumpSize)
        return;

    auto record = unpackProgramDump (m);
    const int number = byteAt (m, dumpNumberPosition) + byteAt (m, dumpNumberPosition + 1) * 128;

    // The answer to a request still outstanding when a receive ended would
    // otherwise land in the current program's slot and the edit buffer.
    if (takeDroppedAnswer (number))
        return;

    if (dumpsToBank)
    {
        // The bank has no slot past its 300 programs. Such a dump is dropped
        // like one of the wrong length: the receive stops stepping and waits
        // for the editor to end it.
        if (number < 0 || number >= Bank_Program::programCount)
            return;

        workingBank->setProgramBlock (number, record);

        if (bankTransferRunning)
        {
            postEvent (EventCode::make (EventCode::ProgramReceived, (juce::uint32) number));

            // The next request is decided under the receive's lock, so that
            // an end coming in between knows which answer is outstanding.
            int next = -1;
            {
                const juce::ScopedLock sl (receiveLock);

                // Ended while this dump was on its way: it came in time, and
                // there is no later answer to drop.
                if (! bankTransferRunning)
                {
                    if (droppedProgram.get() == number)
                        droppedProgram = -1;
                    return;
                }

                if (number >= receiveLastProgram.get())
                {
                    awaitedProgram = -1;
                    dumpsToBank = false;
                    bankTransferRunning = false;
                    receiveLastProgram = Bank_Program::programCount - 1;
                }
                else
                {
                    next = number + 1;
                    awaitedProgram = next;
                }
            }

            if (next < 0)
            {
                postEvent (EventCode::make (EventCode::BankChanged));
                postEvent (EventCode::make (EventCode::BankReceiveDone));
            }
            else
            {
                sendSysExRequest (SysExFunction::ProgramDumpRequest, next);
            }
        }
        return;
    }

    // A single dump goes to the current program's slot, not to its number;
    // parameter 1000 outside the bank stores it in no slot.
    const int slot = parameterTable.value[ParameterTable::idProgramNumber].get();

    if (slot >= 0 && slot < Bank_Program::programCount)
    {
        workingBank->setProgramBlock (slot, record);
        postEvent (EventCode::make (EventCode::BankChanged));
    }

    parameterTable.decodeProgram (record);
    editBufferReceived();
    postEvent (EventCode::make (EventCode::ProgramLoaded, 0));
}

void MidiCntrState::receiveSynthValue (int id, int value)
{
    if (id < 0 || id >= ParameterTable::numRows)
        return;

    // Marked before it is queued, so the processor's replay finds the mark.
    parameterTable.lastReceived[(size_t) id] = value;

    {
        const juce::ScopedLock sl (lock);
        const int waiting = pendingIds.indexOf (id);

        if (waiting >= 0)
            pendingValues.set (waiting, value);
        else
        {
            pendingIds.add (id);
            pendingValues.add (value);
        }
    }

    sendChangeMessage();
}

//==============================================================================
// Message thread

void MidiCntrState::storeReceivedProgram (bool toBank, int slot, juce::MemoryBlock& record)
{
    if (toBank)
    {
        if (slot < 0 || slot >= Bank_Program::programCount)
        {
            record.reset();
            return;
        }

        // One program's bytes at most: a longer block must not run on into
        // the next slot.
        const auto size = juce::jmin (record.getSize(), (size_t) Bank_Program::programSize);
        workingBank->setProgramBlock (slot, juce::MemoryBlock (record.getData(), size));
        postEvent (EventCode::make (EventCode::BankChanged));
    }
    else
    {
        parameterTable.decodeProgram (record);
        editBufferReceived();
    }

    postEvent (EventCode::make (EventCode::ProgramLoaded, 0));
    record.reset();
}

juce::PopupMenu MidiCntrState::buildChannelMenu() const
{
    juce::PopupMenu menu;

    for (int channel = 1; channel <= channelCount; ++channel)
        menu.addItem (channel, "Channel " + juce::String (channel), true, false);

    return menu;
}

void MidiCntrState::applyChannelChoice (int choice)
{
    if (choice < 1 || choice > channelCount || choice == midiChannel.get())
        return;

    midiChannel = choice;
    setSettingByte (SettingsBlock::midiChannelByte, choice);
    postEvent (EventCode::make (EventCode::ChannelChanged));
}

} // namespace karvex
