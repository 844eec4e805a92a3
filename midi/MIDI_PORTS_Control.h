#pragma once

#include "midi/MidiBackend.h"
#include "midi/MidiOutputQueue.h"
#include "midi/PublishedOutput.h"

#include <atomic>
#include <memory>

namespace karvex
{

/** One system MIDI device of a direction, with the port opened on it while
    it is chosen. Releasing the entry closes its output, then its input. */
class MidiDeviceListEntry : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MidiDeviceListEntry>;

    explicit MidiDeviceListEntry (const juce::MidiDeviceInfo& info) : device (info) {}

    ~MidiDeviceListEntry() override
    {
        openOutput.reset();
        openInput.reset();
    }

    juce::MidiDeviceInfo device;
    std::unique_ptr<MidiInputDevice> openInput;
    std::unique_ptr<MidiOutputQueue> openOutput;

private:
    JUCE_DECLARE_NON_COPYABLE (MidiDeviceListEntry)
};

/** The model's door to the MIDI ports: the lists of the system's inputs and
    outputs, the one input and the one output that talk to the synthesizer,
    and every sender.

    Threads: the device lists, opening and closing run on the message thread
    (and during the model's start-up). The senders run on any thread (message,
    audio, MIDI input), take no lock and never wait for the device: they hand
    the bytes to the open output's time-stamped queue. The output is published
    to them so that a sender never uses an output that the message thread is
    closing; at most one output is open at a time.

    Every sender does nothing while no output is open. */
class MIDI_PORTS_Control
{
public:
    /** Uses the process's default backend (JUCE's devices outside tests). */
    MIDI_PORTS_Control();
    explicit MIDI_PORTS_Control (std::shared_ptr<MidiBackend> backendToUse);
    virtual ~MIDI_PORTS_Control();

    //==============================================================================
    // Device lists (message thread)

    void refreshInputNames();
    void refreshOutputNames();

    /** The system's devices of a direction now. */
    juce::Array<juce::MidiDeviceInfo> getAvailableDevices (bool isInput) const;

    /** True when the devices differ from the entries in number, or in the
        name or identifier at some position. */
    bool deviceListChanged (const juce::Array<juce::MidiDeviceInfo>& devices, bool isInput) const;

    /** Brings the entries of a direction in line with the system's devices,
        keeping every entry (and its open port) whose device is still there. */
    void rebuildDeviceList (bool isInput);

    /** 1-based position of the first system device of exactly that name; 0
        when there is none or the name is shorter than three characters. */
    int findInputPortIndex (const juce::String& name) const;
    int findOutputPortIndex (const juce::String& name) const;

    /** Position in a direction's entry list of the first entry of exactly that
        name, or -1. */
    int indexOfEntryNamed (bool isInput, const juce::String& name) const;

    //==============================================================================
    // Opening and closing (message thread)

    /** Closes whatever input is open, then opens entry index with the callback
        and starts it. False (and the input closed) for an index outside the
        list or a device that cannot be opened. */
    bool openInputPort (int index, juce::MidiInputCallback* callback);

    /** Closes whatever output is open, then opens entry index. False (and the
        output closed) for an index outside the list or a device that cannot be
        opened. */
    bool openOutputPort (int index);

    /** Closes the port that entry index holds for a direction; a negative index,
        an index beyond the list or an entry without a port is left alone. */
    void closePort (bool isInput, int index);

    //==============================================================================
    // Senders (any thread). Channels are 1-16.

    /** How a value leaves: as a message of its own, or as the newest value of
        its parameter, which takes the place of an older value of the same
        parameter still waiting for the cable (automation and the controls;
        see MidiOutputQueue). */
    enum class SendAs { message, newestValue };

    /** Channel rule A: a channel above 16 or below 0 sends nothing; 0 counts
        as 1. */
    void sendControlChange (int channel, int controller, int value, SendAs as = SendAs::message);
    void sendPitchBend (int channel, int value14, SendAs as = SendAs::message);
    void sendPolyPressure (int channel, int note, int value, SendAs as = SendAs::message);
    void sendChannelPressure (int channel, int value, SendAs as = SendAs::message);

    /** Notes follow rule A; a note outside 0-127 sends nothing. A velocity with
        bit 7 set is sent as 127. */
    void sendNoteOn (int channel, int note, int velocity);
    void sendNoteOff (int channel, int note, int velocity = 0);

    /** Channel rule B: below 1 counts as 1, above 16 as 16. Programs outside
        0-127 send nothing. */
    void sendProgramChange (int channel, int program);

    /** The event at sample position p leaves p milliseconds from now. */
    void sendNow (const juce::MidiBuffer& buffer);

    /** The event at sample position p leaves delayMs + 1000 p / sampleRate
        milliseconds from now. */
    void sendBufferDelayed (const juce::MidiBuffer& buffer, int delayMs, double sampleRate);

    /** One complete message of a few bytes, delayMs from now (0 or below: at
        once); the one-event form of sendNow and sendBufferDelayed. */
    void sendMessage (const juce::uint8* data, int size, int delayMs = 0);

    /** One complete message to leave at a time (juce::Time::getMillisecondCounterHiRes
        units); one already past leaves at once, in time order with what waits. */
    void sendMessageAt (const juce::uint8* data, int size, double time);

    /** The newest value of one parameter, delayMs from now; its first
        nameBytes bytes name the parameter (MidiOutputQueue::sendNewestValueAt). */
    void sendNewestValue (const juce::uint8* data, int size, int nameBytes, int delayMs = 0);

    /** One event of a block of the host's MIDI. Every event takes the delay,
        the one at position 0 included, so the events of one block keep their
        order. */
    void sendEventAt (const juce::MidiMessage& message, int samplePosition, int delayMs, double sampleRate);

    /** One complete SysEx message. Up to the piece size it leaves as one
        message; a longer one leaves in pieces of the piece size, back to back
        and after everything already due, without dropping anything queued. */
    void sendSysEx (const juce::uint8* data, int size);
    void sendSysEx (const juce::MemoryBlock& message);

    /** 256 bytes with sysExSizeOption 0, else 6000. */
    int getSysExPieceSize() const noexcept;

    static constexpr int smallSysExPieceSize = 256;
    static constexpr int largeSysExPieceSize = 6000;

    MidiBackend& getBackend() const noexcept   { return *backend; }

    //==============================================================================
    int selectedOutput = -1;
    int selectedInput = -1;
    int selectedThird = -1;     // nothing chooses it; the setup page shows it
    juce::ReferenceCountedArray<MidiDeviceListEntry> inputEntries, outputEntries;
    juce::StringArray inputNames, outputNames;
    std::atomic<bool> inputOpen { false };
    std::atomic<bool> outputOpen { false };
    std::atomic<int> sysExSizeOption { 0 };

private:
    void closeAllInputs();
    void closeAllOutputs();
    void closeOutputOf (MidiDeviceListEntry& entry);
    void sendShortMessage (int size, int status, int data1, int data2, int nameBytes = 0);

    static double now() noexcept   { return juce::Time::getMillisecondCounterHiRes(); }

    std::shared_ptr<MidiBackend> backend;
    PublishedOutput published;

    JUCE_DECLARE_NON_COPYABLE (MIDI_PORTS_Control)
};

} // namespace karvex
