// The model's side of the MIDI link: opening and choosing the ports, the port
// file, and building and sending the synthesizer's messages.
#include "model/MidiCntrState.h"

#include "midi/PortSettings.h"
#include "midi/SysExMessages.h"

namespace karvex
{

namespace
{
    using SysEx::stepCount;
    using SysEx::stepBit;
    // One bit for each step, so eight steps give 255; it keeps higher bits of a mask out of the
    // comparison in sendStepSwitches.
    constexpr int stepMask = (1 << stepCount) - 1;
    constexpr int volumeController = 7;
    constexpr int panController = 10;

    // Guards the lookups in parameterAddressMap: rows of the table from numProgramParameters on
    // are valid ids, but they are not sent as parameter changes.
    bool hasAddress (int id) noexcept
    {
        return id >= 0 && id < ParameterTable::numProgramParameters;
    }
}

//==============================================================================
// Ports

void MidiCntrState::openSavedPorts()
{
    // Made before the port file is read, because loadPortSettings passes a nonzero SysEx size
    // option on to this object. Assigning it destroys any earlier ports object.
    ports = std::make_unique<MIDI_PORTS_Control>();
    loadOrSavePortSettings (loadPorts);

    // The input first, then the output, each only when a device of the saved
    // name exists. The entry is looked up again after the list is rebuilt, so
    // a device that came or went in between cannot shift the choice.
    if (ports->selectedInput >= 0)
        ports->closePort (true, ports->selectedInput);

    if (ports->findInputPortIndex (portSettings[PortSettings::inputName]) >= 1)
    {
        ports->rebuildDeviceList (true);
        const int index = ports->indexOfEntryNamed (true, portSettings[PortSettings::inputName]);
        if (index >= 0)
            openMidiPort (true, index);
    }

    if (ports->findOutputPortIndex (portSettings[PortSettings::outputName]) >= 1)
    {
        ports->rebuildDeviceList (false);
        const int index = ports->indexOfEntryNamed (false, portSettings[PortSettings::outputName]);
        if (index >= 0)
            openMidiPort (false, index);
    }
}

// The index counts from 0 in the device list of that direction, so the callers here rebuild that
// list just before. The input also gets this object, whose callbacks take the incoming MIDI.
void MidiCntrState::openMidiPort (bool isInput, int index)
{
    if (ports == nullptr)
        return;

    if (isInput)
        ports->openInputPort (index, this);
    else
        ports->openOutputPort (index);
}

// Choice 0 means no port and choice n means the device at n - 1: choice 3 stores the name of
// devices[2] and opens entry 2. The name changes in portSettings only; the port file is not
// written here.
void MidiCntrState::selectInputPort (int choice)
{
    if (ports == nullptr)
        return;

    const auto devices = ports->getAvailableDevices (true);
    PortSettings::addMissingDefaults (portSettings);

    if (choice == 0)
        portSettings.set (PortSettings::inputName, PortSettings::noPort);
    else if (choice >= 1 && choice <= devices.size())
        portSettings.set (PortSettings::inputName, devices.getReference (choice - 1).name);

    // Runs for choice 0 as well, which ends here with the old input closed and none opened in its
    // place.
    if (ports->selectedInput >= 0)
        ports->closePort (true, ports->selectedInput);

    if (choice >= 1)
    {
        ports->rebuildDeviceList (true);
        openMidiPort (true, choice - 1);
    }
}

// Takes the same steps as selectInputPort, with the same numbering of choices, for the output name
// and the output list.
void MidiCntrState::selectOutputPort (int choice)
{
    if (ports == nullptr)
        return;

    const auto devices = ports->getAvailableDevices (false);
    PortSettings::addMissingDefaults (portSettings);

    if (choice == 0)
        portSettings.set (PortSettings::outputName, PortSettings::noPort);
    else if (choice >= 1 && choice <= devices.size())
        portSettings.set (PortSettings::outputName, devices.getReference (choice - 1).name);

    // Every choice closes the output that was open, "NONE" included, so a
    // port the user left is not kept open and sent to.
    if (ports->selectedOutput >= 0)
        ports->closePort (false, ports->selectedOutput);

    if (choice >= 1)
    {
        ports->rebuildDeviceList (false);
        openMidiPort (false, choice - 1);
    }
}

//==============================================================================
// Port file

void MidiCntrState::loadOrSavePortSettings (int mode)
{
    PortSettings::addMissingDefaults (portSettings);

    // A missing file is first created from the current settings. A save is then complete and
    // returns, while a load goes on to read back what was just written.
    if (! getPortSettingsFile().existsAsFile())
    {
        savePortSettings();

        if (mode != loadPorts)
            return;
    }

    if (! getPortSettingsFile().existsAsFile())
        return;     // nowhere to keep it: the settings live in memory

    if (mode == loadPorts)
        loadPortSettings();
    else
        savePortSettings();
}

// Settings change only once the whole file has parsed as well formed, so a rejected file cannot
// leave them half replaced.
void MidiCntrState::loadPortSettings()
{
    PortSettings::addMissingDefaults (portSettings);
    const auto file = getPortSettingsFile();

    // Not a port file: leave the settings as they are.
    if (file.getSize() > PortSettings::largestReadableFile)
        return;

    const auto bytes = readFileIfExists (file);

    // Too short to hold settings: the file is overwritten with the current ones. One that is too
    // long or malformed stays on disk as it is.
    if (bytes.getSize() < (size_t) PortSettings::shortestReadableFile)
    {
        savePortSettings();
        return;
    }

    const auto parsed = PortSettings::parse (bytes.getData(), bytes.getSize());

    if (! parsed.wellFormed)
        return;

    // A part the file lacks keeps its present value; the output and third names come as a pair.
    if (parsed.hasInput)
        portSettings.set (PortSettings::inputName, parsed.input);

    if (parsed.hasNames)
    {
        portSettings.set (PortSettings::outputName, parsed.output);
        portSettings.set (PortSettings::thirdName, parsed.third);
    }

    // Reset first, so a file without an option does not leave an earlier one standing in the
    // settings.
    portSettings.set (PortSettings::sizeOption, "0");

    if (parsed.hasOption)
    {
        portSettings.set (PortSettings::sizeOption, juce::String (parsed.option));

        if (parsed.option != 0 && ports != nullptr)
            ports->sysExSizeOption = parsed.option;
    }
}

void MidiCntrState::savePortSettings()
{
    PortSettings::addMissingDefaults (portSettings);

    // The live option in ports wins over the stored text, which is parsed only while there is no
    // ports object. The result goes back into portSettings, so memory and file agree.
    const int option = ports != nullptr ? ports->sysExSizeOption.load()
                                        : PortSettings::parseOption (portSettings[PortSettings::sizeOption]);
    portSettings.set (PortSettings::sizeOption, juce::String (option));

    replaceFileContents (getPortSettingsFile(), PortSettings::format (portSettings));
}

//==============================================================================
// Messages to the synthesizer

void MidiCntrState::sendParameterChange (int id, int value, int delayMs, double rate, int previousValue)
{
    if (id < 0 || id >= ParameterTable::numRows)
        return;

    // A value that just came from the synthesizer is not sent back to it.
    auto& lastReceived = parameterTable.lastReceived[(size_t) id];

    // The mark is compared with the stored value, not with the argument, and works once. If
    // receiveSynthValue marked 64 and the table now holds 64, this call sends nothing and clears
    // the mark; a later change back to 64 is sent. If the table holds 70 instead, the mark stays
    // and the change goes out.
    if (lastReceived.get() == parameterTable.value[(size_t) id].get())
    {
        lastReceived = ParameterTable::noValueReceived;
        return;
    }

    // Tested before hasAddress because these two travel as controller messages and need no
    // address.
    if (id == ParameterTable::idVolume || id == ParameterTable::idPan)
    {
        sendVolumePan (id, value, delayMs, rate);
        return;
    }

    if (! hasAddress (id) || ! isOutputOpen())
        return;

    // The synthesizer keeps the eight steps as eight switches; the whole mask
    // at the first switch's address would only set step 0.
    if (id == ParameterTable::idSteps)
    {
        sendStepSwitches (previousValue, value, delayMs, rate);
        return;
    }

    const auto message = SysEx::makeParameterChange (midiChannel, parameterAddressMap.pageOf[(size_t) id],
                                                     parameterAddressMap.indexOf[(size_t) id], value);
    ports->sendNewestValue (message.data(), (int) message.size(), SysEx::valuePosition, delayMs);
}

void MidiCntrState::sendStepSwitches (int previousMask, int newMask, int delayMs, double)
{
    if (! isOutputOpen())
        return;

    // A negative previous mask means the old state is unknown, so every step is sent. Otherwise
    // only differing bits count: from 5 to 6 the XOR is 3, which sends 0 for the step of bit 1 and
    // 1 for the step of bit 2.
    const int changed = previousMask < 0 ? stepMask : ((previousMask ^ newMask) & stepMask);
    const int page = parameterAddressMap.pageOf[ParameterTable::idSteps];
    const int firstIndex = parameterAddressMap.indexOf[ParameterTable::idSteps];

    for (int step = 0; step < stepCount; ++step)
    {
        const int bit = stepBit (step);

        if ((changed & bit) == 0)
            continue;

        const auto message = SysEx::makeParameterChange (midiChannel, page, firstIndex + step, (newMask & bit) != 0 ? 1 : 0);
        ports->sendNewestValue (message.data(), (int) message.size(), SysEx::valuePosition, delayMs);
    }
}

// Sends a single step switch at once, without reading or changing the stored mask; any nonzero
// state counts as on.
void MidiCntrState::buildParameterChange (int step, int state)
{
    if (step < 0 || step >= stepCount || ! isOutputOpen())
        return;

    const auto message = SysEx::makeParameterChange (midiChannel,
                                                     parameterAddressMap.pageOf[ParameterTable::idSteps],
                                                     parameterAddressMap.indexOf[ParameterTable::idSteps] + step,
                                                     state != 0 ? 1 : 0);
    ports->sendNewestValue (message.data(), (int) message.size(), SysEx::valuePosition);
}

void MidiCntrState::sendVolumePan (int id, int value, int delayMs, double)
{
    if (! isOutputOpen())
        return;

    const int controller = id == ParameterTable::idVolume ? volumeController
                         : id == ParameterTable::idPan    ? panController
                                                          : -1;
    if (controller < 0)
        return;

    // The clamp keeps the status byte within 0xB0 to 0xBF: channel 10 gives 0xB9. The value keeps
    // its low seven bits, so 128 would go out as 0.
    const juce::uint8 message[3] = { (juce::uint8) (0xB0 + juce::jlimit (1, 16, midiChannel.get()) - 1),
                                     (juce::uint8) controller, (juce::uint8) (value & 0x7F) };
    // The value is byte 2 of this message, where a parameter change has it at
    // SysEx::valuePosition.
    ports->sendNewestValue (message, 3, 2, delayMs);
}

juce::MemoryBlock MidiCntrState::makeCurrentProgramDump (const juce::MemoryBlock& record) const
{
    return SysEx::makeCurrentProgramDump (midiChannel, static_cast<const juce::uint8*> (record.getData()), record.getSize());
}

// Unlike the current program dump, this one carries a program number besides the channel.
juce::MemoryBlock MidiCntrState::makeProgramDump (const juce::MemoryBlock& record, int number) const
{
    return SysEx::makeProgramDump (midiChannel, number, static_cast<const juce::uint8*> (record.getData()), record.getSize());
}

juce::MemoryBlock MidiCntrState::unpackProgramDump (const juce::MemoryBlock& message)
{
    // The namespace must be spelled out: the member hides the free function of the same name, and
    // an unqualified call would recurse without end.
    return karvex::unpackProgramDump (message);
}

} // namespace karvex
