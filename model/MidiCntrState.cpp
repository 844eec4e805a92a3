#include "model/MidiCntrState.h"

#include <cstring>

namespace karvex
{

namespace
{
    constexpr int numGlobalValueBytes = 100;
    constexpr int reservedQueueSize = 1024;   // no allocation on the audio or MIDI thread in normal use

    // SysEx header of the synthesizer: F0 42 (30 + channel - 1) 00 01 18.
    constexpr juce::uint8 zoltId = 0x42;
    constexpr juce::uint8 modelId[] = { 0x00, 0x01, 0x18 };

    constexpr juce::uint8 identityRequest[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
}

juce::String formatThreeDigits (int n)
{
    if (n > 99)  return juce::String (n);
    if (n > 9)   return "0" + juce::String (n);
    return "00" + juce::String (n);
}

//==============================================================================
MidiCntrState::MidiCntrState()
{
    eventQueue.ensureStorageAllocated (reservedQueueSize);
    pendingIds.ensureStorageAllocated (reservedQueueSize);
    pendingValues.ensureStorageAllocated (reservedQueueSize);
    keyDownFlags.fill (0);

    initialise();
}

MidiCntrState::~MidiCntrState()
{
    shutDown();
}

void MidiCntrState::initialise()
{
    globalValues.setSize ((size_t) numGlobalValueBytes, true);
    settings.setBytes (juce::MemoryBlock ((size_t) SettingsBlock::size, true));

    parameterAddressMap.build();
    heldNotes.fill (0);

    loadOrSaveSettings (loadSettings);

    modelVariant = getSettingByte (SettingsBlock::modelVariantByte) != 0 ? 1 : 0;
    parameterTable.modelVariant = modelVariant;

    const int channel = getSettingByte (SettingsBlock::midiChannelByte);
    if (channel >= 1 && channel <= 16)
    {
        midiChannel = channel;
    }
    else
    {
        midiChannel = 1;
        setSettingByte (SettingsBlock::midiChannelByte, 1);
    }

    workingBank = std::make_unique<Bank_Program> (juce::String(), modelVariant);
    const auto saved = readDataFile();

    if (saved.getSize() / (size_t) Bank_Program::programSize == (size_t) Bank_Program::programCount)
    {
        auto* bytes = static_cast<const juce::uint8*> (saved.getData());
        workingBank->data.assign (bytes, bytes + Bank_Program::bankSize);
    }
    else
        workingBank->restoreFactoryBank();

    workingBankAsStored = juce::MemoryBlock (workingBank->data.data(), workingBank->data.size());

    programBank = std::make_unique<Bank_Program> ("Program Bank", modelVariant);
    programBank->data.clear();
    programBank->appendFactoryBank();

    openSavedPorts();

    clockEnabled = getSettingByte (SettingsBlock::clockByte) == 1;
    programChangeWithAutomation = getSettingByte (SettingsBlock::programChangeByte) == 1;

    loadLatencyTable();

    // What the start-up corrected (a channel out of range, a missing delay
    // table) is stored at once: at the shut-down only what changed while this
    // instance ran is its own, and goes over what other instances stored.
    if (settings.getBytes() != settingsAsStored)
        loadOrSaveSettings (saveSettings);
}

void MidiCntrState::shutDown()
{
    stopTimer();

    // Close the ports first: once the input is closed no received dump can be
    // written into the working bank while it is being saved. The input is
    // stopped while `ports` still points at the port object, because a
    // callback in progress (a bank receive asking for its next program) reads
    // the pointer until the input has stopped; only then is it cleared.
    if (ports != nullptr)
        for (int i = 0; i < ports->inputEntries.size(); ++i)
            ports->closePort (true, i);

    ports.reset();

    loadOrSaveSettings (saveSettings);
    saveDataFile();
}

//==============================================================================
void MidiCntrState::postEvent (EventCode::Code code)
{
    const juce::ScopedLock sl (lock);

    if (stateListeners.isEmpty() && eventQueue.size() >= maxEventsWhileClosed)
        return;

    eventQueue.add (code);

    // Called under the lock, so a listener that has been removed is never woken.
    for (int i = stateListeners.size(); --i >= 0;)
        stateListeners.getUnchecked (i)->eventsQueued();
}

void MidiCntrState::receiveValue (int id, int value)
{
    // Called from the MIDI input and audio threads: an id without a row in the
    // table would be written past its columns.
    if (id < 0 || id >= ParameterTable::numRows)
        return;

    parameterTable.lastReceived[(size_t) id] = value;
    queueHostValue (id, value);
}

void MidiCntrState::queueHostValue (int id, int value)
{
    {
        const juce::ScopedLock sl (lock);
        pendingIds.add (id);
        pendingValues.add (value);
    }

    sendChangeMessage();
}

juce::Array<EventCode::Code> MidiCntrState::takeEvents()
{
    juce::Array<EventCode::Code> taken;
    taken.ensureStorageAllocated (reservedQueueSize);

    const juce::ScopedLock sl (lock);
    taken.swapWith (eventQueue);
    return taken;
}

void MidiCntrState::takePending (juce::Array<int>& ids, juce::Array<int>& values)
{
    ids.clearQuick();
    values.clearQuick();
    ids.ensureStorageAllocated (reservedQueueSize);
    values.ensureStorageAllocated (reservedQueueSize);

    const juce::ScopedLock sl (lock);
    ids.swapWith (pendingIds);
    values.swapWith (pendingValues);
}

void MidiCntrState::addStateListener (stateListener* listener)
{
    const juce::ScopedLock sl (lock);
    stateListeners.addIfNotAlreadyThere (listener);
}

void MidiCntrState::removeStateListener (stateListener* listener)
{
    const juce::ScopedLock sl (lock);
    stateListeners.removeFirstMatchingValue (listener);
}

void MidiCntrState::addCableListener (Cable_Listener* listener)
{
    const juce::ScopedLock sl (lock);
    cableListeners.addIfNotAlreadyThere (listener);
}

void MidiCntrState::removeCableListener (Cable_Listener* listener)
{
    const juce::ScopedLock sl (lock);
    cableListeners.removeFirstMatchingValue (listener);
}

int MidiCntrState::getNumStateListeners() const
{
    const juce::ScopedLock sl (lock);
    return stateListeners.size();
}

//==============================================================================
void MidiCntrState::sendDeviceInquiry()
{
    connected = false;
    postEvent (EventCode::make (EventCode::InquirySent));

    if (ports != nullptr)
        ports->sendSysEx (identityRequest, (int) sizeof (identityRequest));
}

void MidiCntrState::sendSysExRequest (int function, int number)
{
    const int channel = midiChannel;
    juce::uint8 message[10] = { 0xF0, zoltId, (juce::uint8) (0x30 + juce::jlimit (0, 15, channel - 1)),
                                modelId[0], modelId[1], modelId[2], (juce::uint8) function, 0, 0, 0 };
    int size = 0;

    if (function == 0x0E || function == 0x10)
    {
        message[7] = 0xF7;
        size = 8;
    }
    else if (function == 0x11 || function == 0x1C)
    {
        message[7] = (juce::uint8) (number & 0x7F);
        message[8] = (juce::uint8) ((number >> 7) & 0x7F);
        message[9] = 0xF7;
        size = 10;
    }

    if (size > 0 && ports != nullptr)
        ports->sendSysEx (message, size);
}

void MidiCntrState::timerCallback()
{
    if (editCounter != 0)
    {
        editCounter = 0;
        return;
    }

    dumpReason = 0;
    sendSysExRequest (0x10, 0);
    stopTimer();
}

//==============================================================================
void MidiCntrState::setDefaultSettings()
{
    settings.setDefaults();
}

void MidiCntrState::loadOrSaveSettings (int mode)
{
    const auto file = getSettingsFile();

    if (mode != loadSettings)
    {
        // Saving stores what is in memory, also when the file has gone
        // missing; over a file that another instance wrote meanwhile, only
        // the fields changed here since.
        const auto stored = settingsToStore();
        writeChangedParts (file, settingsAsStored, stored, SettingsBlock::fieldsChangedTogether());
        settingsAsStored = stored;

        // An open window's layout that went with this save is the one it
        // leaves in the settings when it closes.
        if (windowLayoutChangedByUser())
        {
            layoutBeforeWindow = settings.getPart (SettingsBlock::windowLayout);
            layoutAsShown = settings.getPart (SettingsBlock::userLayout);
        }

        return;
    }

    if (! file.existsAsFile())
    {
        setDefaultSettings();
        replaceFileContents (file, settings.getBytes());
    }

    if (! file.existsAsFile())
    {
        setDefaultSettings();   // nowhere to keep it: run on the defaults
        return;
    }

    const auto stored = readFileIfExists (file);
    settingsAsStored = stored;

    if (stored.getSize() < (size_t) SettingsBlock::size)
    {
        setDefaultSettings();
        return;
    }

    settings.setBytes (stored);

    const auto velocity = (juce::int8) getSettingByte (SettingsBlock::keyboardVelocityByte);
    if (velocity < SettingsBlock::lowestLoadedVelocity)
        setSettingByte (SettingsBlock::keyboardVelocityByte, SettingsBlock::defaultVelocity);
}

juce::MemoryBlock MidiCntrState::settingsToStore() const
{
    if (! layoutBeforeWindow.has_value() || windowLayoutChangedByUser())
        return settings.getBytes();

    SettingsBlock stored;
    stored.setBytes (settings.getBytes());
    stored.setPart (SettingsBlock::windowLayout, *layoutBeforeWindow);
    return stored.getBytes();
}

bool MidiCntrState::windowLayoutChangedByUser() const
{
    return layoutAsShown.has_value() && settings.getPart (SettingsBlock::userLayout) != *layoutAsShown;
}

void MidiCntrState::storeUserWindowLayout()
{
    if (windowLayoutChangedByUser())
        loadOrSaveSettings (saveSettings);
}

juce::MemoryBlock MidiCntrState::readDataFile() const
{
    return readFileIfExists (getDataFile (modelVariant));
}

void MidiCntrState::saveDataFile()
{
    if (workingBank == nullptr)
        return;

    // Program by program: those another instance stored meanwhile stay,
    // unless this one changed the same program.
    const juce::MemoryBlock ours (workingBank->data.data(), workingBank->data.size());
    writeChangedParts (getDataFile (modelVariant), workingBankAsStored, ours,
                       evenRecordParts (ours.getSize(), (size_t) Bank_Program::programSize));
    workingBankAsStored = ours;
}

//==============================================================================
void MidiCntrState::setLatencyTable (int mode, const juce::Array<int>& delays)
{
    const int count = juce::jmin (delays.size(), numLatencyEntries);

    for (int i = 0; i < count; ++i)
        latencyTable[(size_t) i] = juce::jlimit (0, maxLatencyMs, delays[i]);

    numLatencyEntriesInUse = count;
    latencyMode = mode;

    setSettingInt (SettingsBlock::latencyMarker, SettingsBlock::latencyMarkerValue);

    for (int i = 0; i < 6; ++i)
        setSettingInt (SettingsBlock::latencyEntries + 4 * i, i < count ? delays[i] : 0);

    setSettingInt (SettingsBlock::latencyMode, mode);
    setSettingInt (SettingsBlock::latencyEntry6, count > 6 ? delays[6] : 0);
}

void MidiCntrState::loadLatencyTable()
{
    if (getSettingInt (SettingsBlock::latencyMarker) != SettingsBlock::latencyMarkerValue)
    {
        setSettingInt (SettingsBlock::latencyMarker, SettingsBlock::latencyMarkerValue);

        for (int i = 0; i < 6; ++i)
            setSettingInt (SettingsBlock::latencyEntries + 4 * i, 0);

        setSettingInt (SettingsBlock::latencyEntry6, 0);
        setSettingInt (SettingsBlock::latencyMode, 402);
    }

    latencyMode = 0;

    for (int i = 0; i < numLatencyEntries; ++i)
    {
        const int position = i < 6 ? SettingsBlock::latencyEntries + 4 * i : SettingsBlock::latencyEntry6;
        // A damaged file must not hold the synthesizer's MIDI back for minutes.
        latencyTable[(size_t) i] = juce::jlimit (0, maxLatencyMs, getSettingInt (position));
    }

    numLatencyEntriesInUse = numLatencyEntries;
}

int MidiCntrState::getLatencyDelay() const noexcept
{
    const int index = rateIndex;

    if (latencyMode.get() >= 100 || index < 0 || index >= numLatencyEntriesInUse.get())
        return 0;

    return latencyTable[(size_t) index];
}

} // namespace karvex
