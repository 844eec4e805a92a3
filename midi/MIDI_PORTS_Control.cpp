/*
 * Keeps lists of the MIDI input and output devices, opens one port of each kind at a time and
 * sends messages through the open output. rebuildDeviceList has to fill the entries first, because
 * the ports are opened by their index in those lists. An opened output is wrapped in a queue that
 * its entry owns and that is published to the senders; the send methods check and build their
 * bytes, work out a due time from now() and reach the queue through published.use. Closing
 * withdraws the queue before destroying it, an order that has to be kept wherever an output goes
 * away.
 */
#include "midi/MIDI_PORTS_Control.h"

namespace karvex
{

namespace
{
    constexpr int minimumPortNameLength = 3;

    bool sameDevice (const juce::MidiDeviceInfo& a, const juce::MidiDeviceInfo& b)
    {
        // Both must match: two devices of the same name stay apart, and a device that changed its
        // name counts as one gone and one new.
        return a.name == b.name && a.identifier == b.identifier;
    }

    int findByName (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& name)
    {
        // The result counts from 1, so that 0 can mean none: the third device gives 3. Of several
        // devices with the same name the first is found.
        if (name.length() < minimumPortNameLength)
            return 0;

        for (int i = 0; i < devices.size(); ++i)
            if (devices.getReference (i).name == name)
                return i + 1;

        return 0;
    }

    /** Channel rule A: 0 counts as 1, anything outside 0-16 is not sent. */
    bool channelRuleA (int& channel) noexcept
    {
        // Works on the caller's variable: 0 becomes 1 and 16 stays, while 17 or -1 is refused and
        // left as it was. Callers build the status byte with channel - 1, which must lie in 0-15.
        if (channel < 0 || channel > 16)
            return false;

        channel = juce::jmax (1, channel);
        return true;
    }
}

//==============================================================================
MIDI_PORTS_Control::MIDI_PORTS_Control() : MIDI_PORTS_Control (getDefaultMidiBackend()) {}

// A null backend is replaced by the default one, since the methods below use it without a check.
MIDI_PORTS_Control::MIDI_PORTS_Control (std::shared_ptr<MidiBackend> backendToUse)
    : backend (backendToUse != nullptr ? std::move (backendToUse) : getDefaultMidiBackend())
{
}

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    // The input first: once it is closed no callback reaches the model.
    closeAllInputs();
    // The outputs are closed while their entries still exist, so that closeOutputOf can withdraw
    // the published queue before it is destroyed.
    closeAllOutputs();
    outputEntries.clear();
    inputEntries.clear();
}

//==============================================================================
juce::Array<juce::MidiDeviceInfo> MIDI_PORTS_Control::getAvailableDevices (bool isInput) const
{
    return isInput ? backend->getAvailableInputs() : backend->getAvailableOutputs();
}

void MIDI_PORTS_Control::refreshInputNames()
{
    // The names follow what the backend reports now, whereas the entries change in
    // rebuildDeviceList; the two lists can differ until that has run.
    inputNames.clear();
    for (const auto& d : backend->getAvailableInputs())
        inputNames.add (d.name);
}

void MIDI_PORTS_Control::refreshOutputNames()
{
    outputNames.clear();
    for (const auto& d : backend->getAvailableOutputs())
        outputNames.add (d.name);
}

bool MIDI_PORTS_Control::deviceListChanged (const juce::Array<juce::MidiDeviceInfo>& devices, bool isInput) const
{
    const auto& entries = isInput ? inputEntries : outputEntries;

    // Equal sizes also keep the index below within both lists. The same devices in another order
    // count as a change.
    if (devices.size() != entries.size())
        return true;

    for (int i = 0; i < devices.size(); ++i)
        if (! sameDevice (devices.getReference (i), entries.getObjectPointerUnchecked (i)->device))
            return true;

    return false;
}

// Builds the new list in the backend's order but carries over the entry of each device still
// present, so that a port open on it stays open while others are plugged in or out.
void MIDI_PORTS_Control::rebuildDeviceList (bool isInput)
{
    const auto devices = getAvailableDevices (isInput);

    if (! deviceListChanged (devices, isInput))
        return;

    auto& entries = isInput ? inputEntries : outputEntries;
    auto& selected = isInput ? selectedInput : selectedOutput;
    auto& open = isInput ? inputOpen : outputOpen;

    // Holding the entry itself, not its index, lets the selection be found again after the move:
    // with entry 2 selected and device 0 gone, it becomes 1.
    const MidiDeviceListEntry::Ptr selectedEntry = selected >= 0 ? entries[selected] : nullptr;
    juce::ReferenceCountedArray<MidiDeviceListEntry> rebuilt;

    for (const auto& d : devices)
    {
        MidiDeviceListEntry::Ptr entry;

        for (int i = 0; i < entries.size(); ++i)
        {
            if (sameDevice (entries.getObjectPointerUnchecked (i)->device, d))
            {
                entry = entries[i];
                entries.remove (i);     // each entry is reused once
                break;
            }
        }

        rebuilt.add (entry != nullptr ? entry : MidiDeviceListEntry::Ptr (new MidiDeviceListEntry (d)));
    }

    // Entries whose device has gone are released, which closes their ports;
    // an output still in the senders' hands is taken from them first.
    for (auto* gone : entries)
    {
        // What is left in entries here found no match among the devices. Its ports are closed
        // explicitly, because selectedEntry can keep a gone entry alive until this method returns.
        if (gone->openOutput != nullptr)
            closeOutputOf (*gone);

        if (gone->openInput != nullptr)
        {
            gone->openInput->stop();
            gone->openInput.reset();
            if (isInput)
                inputOpen = false;
        }
    }

    // After the swap rebuilt holds the leftover entries, and clearing it lets go of them.
    entries.swapWith (rebuilt);
    rebuilt.clear();

    // A selected entry whose device has gone is no longer in the list, so indexOf gives -1 and the
    // open flag falls below.
    selected = selectedEntry != nullptr ? entries.indexOf (selectedEntry.get()) : -1;

    if (selected < 0)
        open = false;
}

int MIDI_PORTS_Control::findInputPortIndex (const juce::String& name) const
{
    // Turns a short name down before the backend has to list its devices. The result counts from
    // 1, unlike the index openInputPort takes.
    return name.length() < minimumPortNameLength ? 0 : findByName (backend->getAvailableInputs(), name);
}

int MIDI_PORTS_Control::findOutputPortIndex (const juce::String& name) const
{
    return name.length() < minimumPortNameLength ? 0 : findByName (backend->getAvailableOutputs(), name);
}

int MIDI_PORTS_Control::indexOfEntryNamed (bool isInput, const juce::String& name) const
{
    const auto& entries = isInput ? inputEntries : outputEntries;

    // Gives the index counted from 0 that the open and close methods take, searching the entries
    // and not the backend's present devices.
    for (int i = 0; i < entries.size(); ++i)
        if (entries.getObjectPointerUnchecked (i)->device.name == name)
            return i;

    return -1;
}

//==============================================================================
bool MIDI_PORTS_Control::openInputPort (int index, juce::MidiInputCallback* callback)
{
    // The old port is closed before anything is checked, so a failed call leaves no input open and
    // none selected.
    closeAllInputs();
    selectedInput = -1;
    inputOpen = false;
    refreshInputNames();

    // The array gives null for an index out of range, so -1 or a stale index ends at the check
    // below.
    auto* entry = inputEntries[index].get();

    if (entry == nullptr || callback == nullptr)
        return false;

    entry->openInput = backend->openInput (entry->device.identifier, callback);

    if (entry->openInput == nullptr)
        return false;

    inputOpen = true;
    // The callback can run from start() on; by then the entry owns the port and inputOpen is set.
    entry->openInput->start();
    selectedInput = index;
    return true;
}

bool MIDI_PORTS_Control::openOutputPort (int index)
{
    refreshOutputNames();
    // Comes before the index is looked up: a call with an index that has no entry closes the
    // output and returns false.
    closeAllOutputs();
    selectedOutput = -1;
    outputOpen = false;

    auto* entry = outputEntries[index].get();

    if (entry == nullptr)
        return false;

    auto device = backend->openOutput (entry->device.identifier);

    if (device == nullptr)
        return false;

    entry->openOutput = std::make_unique<MidiOutputQueue> (std::move (device));
    // The senders get a bare pointer while the entry keeps ownership, so the entry must not drop
    // the queue without going through closeOutputOf.
    published.publish (entry->openOutput.get());
    outputOpen = true;
    selectedOutput = index;
    return true;
}

void MIDI_PORTS_Control::closePort (bool isInput, int index)
{
    if (index < 0)
        return;

    if (isInput)
    {
        auto* entry = inputEntries[index].get();

        if (entry == nullptr || entry->openInput == nullptr)
            return;

        entry->openInput->stop();
        entry->openInput.reset();
        inputOpen = false;

        // Closing a port other than the selected one leaves the selection alone.
        if (selectedInput == index)
            selectedInput = -1;
    }
    else
    {
        auto* entry = outputEntries[index].get();

        if (entry == nullptr || entry->openOutput == nullptr)
            return;

        closeOutputOf (*entry);

        if (selectedOutput == index)
            selectedOutput = -1;
    }
}

void MIDI_PORTS_Control::closeAllInputs()
{
    for (auto* entry : inputEntries)
    {
        if (entry->openInput != nullptr)
        {
            entry->openInput->stop();
            entry->openInput.reset();
        }
    }

    inputOpen = false;
    selectedInput = -1;
}

void MIDI_PORTS_Control::closeAllOutputs()
{
    for (auto* entry : outputEntries)
        if (entry->openOutput != nullptr)
            closeOutputOf (*entry);

    outputOpen = false;
    selectedOutput = -1;
}

void MIDI_PORTS_Control::closeOutputOf (MidiDeviceListEntry& entry)
{
    // A queue that is not the published one is destroyed without disturbing the one the senders
    // are using.
    if (published.isPublished (entry.openOutput.get()))
    {
        outputOpen = false;
        published.withdraw();
    }

    // Comes after the withdrawal, so that the senders are no longer offered the queue when it is
    // destroyed.
    entry.openOutput.reset();
}

//==============================================================================
void MIDI_PORTS_Control::sendShortMessage (int size, int status, int data1, int data2, int nameBytes)
{
    const juce::uint8 bytes[3] = { (juce::uint8) status, (juce::uint8) data1, (juce::uint8) data2 };
    const double time = now();

    published.use ([&] (MidiOutputQueue& out)
    {
        // Above 0, nameBytes says how many leading bytes tell which value this is, 2 for a
        // controller and 1 for a bend; 0 sends the message as a plain one.
        if (nameBytes > 0)
            out.sendNewestValueAt (bytes, size, nameBytes, time);
        else
            out.sendBytesAt (bytes, size, time);
    });
}

// A controller and a key's pressure are named by their status and number, a
// bend and the channel's pressure by their status alone.
void MIDI_PORTS_Control::sendControlChange (int channel, int controller, int value, SendAs as)
{
    // Channel 3 gives status 0xB2. Number and value are cut to 7 bits, not limited, so a value of
    // 130 goes out as 2.
    if (channelRuleA (channel))
        sendShortMessage (3, 0xB0 + channel - 1, controller & 0x7F, value & 0x7F, as == SendAs::newestValue ? 2 : 0);
}

void MIDI_PORTS_Control::sendPitchBend (int channel, int value14, SendAs as)
{
    // The low 7 bits go first: 10000 is sent as 16 and 78, since 78 x 128 + 16 = 10000.
    if (channelRuleA (channel))
        sendShortMessage (3, 0xE0 + channel - 1, value14 & 0x7F, (value14 >> 7) & 0x7F, as == SendAs::newestValue ? 1 : 0);
}

void MIDI_PORTS_Control::sendPolyPressure (int channel, int note, int value, SendAs as)
{
    if (channelRuleA (channel))
        sendShortMessage (3, 0xA0 + channel - 1, note & 0x7F, value & 0x7F, as == SendAs::newestValue ? 2 : 0);
}

void MIDI_PORTS_Control::sendChannelPressure (int channel, int value, SendAs as)
{
    // The message is two bytes long; the 0 just fills the unused third place.
    if (channelRuleA (channel))
        sendShortMessage (2, 0xD0 + channel - 1, value & 0x7F, 0, as == SendAs::newestValue ? 1 : 0);
}

void MIDI_PORTS_Control::sendNoteOn (int channel, int note, int velocity)
{
    // A note out of range is dropped, as cutting it to 7 bits would sound another key: 130 would
    // become 2. A velocity of 128 or 200 has bit 7 set, which a data byte may not have, and goes
    // out as 127.
    if (note >= 0 && note <= 127 && channelRuleA (channel))
        sendShortMessage (3, 0x90 + channel - 1, note, (velocity & 0x80) != 0 ? 127 : velocity);
}

void MIDI_PORTS_Control::sendNoteOff (int channel, int note, int velocity)
{
    // Applies the same checks as sendNoteOn, so a note that was let through there can also be
    // released.
    if (note >= 0 && note <= 127 && channelRuleA (channel))
        sendShortMessage (3, 0x80 + channel - 1, note, (velocity & 0x80) != 0 ? 127 : velocity);
}

void MIDI_PORTS_Control::sendProgramChange (int channel, int program)
{
    if (program < 0 || program > 127)
        return;

    // Here a channel out of range is limited, not refused: 0 goes out on channel 1 and 20 on
    // channel 16.
    sendShortMessage (2, 0xC0 + juce::jlimit (1, 16, channel) - 1, program, 0);
}

void MIDI_PORTS_Control::sendNow (const juce::MidiBuffer& buffer)
{
    const double start = now();
    // At a rate of 1000 one sample lasts one millisecond, so the buffer's positions count as
    // milliseconds from start.
    published.use ([&] (MidiOutputQueue& out) { out.sendBlockOfMessages (buffer, start, 1000.0); });
}

void MIDI_PORTS_Control::sendBufferDelayed (const juce::MidiBuffer& buffer, int delayMs, double sampleRate)
{
    // Times are in milliseconds; a negative delay counts as none.
    const double start = now() + juce::jmax (0, delayMs);
    published.use ([&] (MidiOutputQueue& out) { out.sendBlockOfMessages (buffer, start, sampleRate); });
}

void MIDI_PORTS_Control::sendMessage (const juce::uint8* data, int size, int delayMs)
{
    if (data == nullptr || size <= 0)
        return;

    const double time = now() + juce::jmax (0, delayMs);
    published.use ([&] (MidiOutputQueue& out) { out.sendBytesAt (data, size, time); });
}

void MIDI_PORTS_Control::sendMessageAt (const juce::uint8* data, int size, double time)
{
    // The time is a point on the clock of now(), not a delay, and is passed on unchanged.
    if (data != nullptr && size > 0)
        published.use ([&] (MidiOutputQueue& out) { out.sendBytesAt (data, size, time); });
}

void MIDI_PORTS_Control::sendNewestValue (const juce::uint8* data, int size, int nameBytes, int delayMs)
{
    if (data == nullptr || size <= 0)
        return;

    const double time = now() + juce::jmax (0, delayMs);
    published.use ([&] (MidiOutputQueue& out) { out.sendNewestValueAt (data, size, nameBytes, time); });
}

void MIDI_PORTS_Control::sendEventAt (const juce::MidiMessage& message, int samplePosition, int delayMs, double sampleRate)
{
    // At 44100 Hz sample 441 lies 10 ms in, so with a delay of 5 the event is due 15 ms from now.
    // A rate of 0 or below is replaced by 1000, which avoids dividing by zero.
    const double msPerSample = 1000.0 / (sampleRate > 0 ? sampleRate : 1000.0);
    const double time = now() + juce::jmax (0, delayMs) + msPerSample * juce::jmax (0, samplePosition);

    published.use ([&] (MidiOutputQueue& out)
                   { out.sendBytesAt (message.getRawData(), message.getRawDataSize(), time); });
}

int MIDI_PORTS_Control::getSysExPieceSize() const noexcept
{
    // Option 0 chooses the small size and any other value the large one.
    return sysExSizeOption.load() == 0 ? smallSysExPieceSize : largeSysExPieceSize;
}

void MIDI_PORTS_Control::sendSysEx (const juce::uint8* data, int size)
{
    if (data == nullptr || size <= 0)
        return;

    const int pieceSize = getSysExPieceSize();
    const double time = now();

    published.use ([&] (MidiOutputQueue& out)
    {
        // A message of exactly the piece size still goes out whole; a longer one is handed over to
        // be cut, without a due time.
        if (size <= pieceSize)
            out.sendBytesAt (data, size, time);
        else
            out.sendInPieces (data, size, pieceSize);
    });
}

void MIDI_PORTS_Control::sendSysEx (const juce::MemoryBlock& message)
{
    // An empty block arrives as size 0 and is turned down by the overload above.
    sendSysEx (static_cast<const juce::uint8*> (message.getData()), (int) message.getSize());
}

} // namespace karvex
