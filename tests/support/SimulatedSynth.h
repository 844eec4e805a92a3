#pragma once

#include "support/VirtualMidiBackend.h"

#include <array>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace karvex
{

/** A Vespiral on a pair of virtual MIDI devices, for the tests to talk to.

    It is written from the synthesizer's protocol (message layouts, address
    pages, program record layout and 7-bit packing), not from the plug-in's
    code, so that it checks that code rather than repeating it.

    It holds 300 programs and an edit buffer; answers the universal identity
    request, the current-program request (0x10) with a current-program dump
    (0x40) and the program request (0x1C) with a numbered dump (0x4C); applies
    parameter changes (step switches included), both dumps, the write request
    (0x11: the edit buffer becomes program n), bank select and
    program change; reassembles SysEx that arrives in pieces. Its panel can
    turn a knob (a parameter change goes out), play notes and send controllers
    and pitch bend. On demand it misbehaves: no answer, wrong dump lengths,
    dump numbers shifted (above 299), replies split into pieces, a foreign
    device's identity reply.

    It listens only on its global MIDI channel (1-16): SysEx whose format byte
    names another channel, and channel messages of other channels, are ignored.
    What it hears is handled on the plug-in's MIDI output thread; what it sends
    reaches the plug-in on the virtual input's own thread. */
class SimulatedSynth
{
public:
    static constexpr int programCount = 300;
    static constexpr int recordSize = 316;
    static constexpr int packedSize = 366;
    using Record = std::array<juce::uint8, recordSize>;

    /** Plugs the synthesizer in: an input and an output device of that name. */
    SimulatedSynth (VirtualMidiBackend& backend, const juce::String& portName = "Vespiral SIM", int globalChannel = 1);

    /** Unplugs both devices. */
    ~SimulatedSynth();

    std::shared_ptr<VirtualMidiInput> toPlugin;      // the plug-in's input: what the synthesizer sends
    std::shared_ptr<VirtualMidiOutput> fromPlugin;   // the plug-in's output: what the synthesizer hears

    //==============================================================================
    // Its memory

    Record getEditBuffer() const;
    void setEditBuffer (const Record& record);
    Record getProgram (int number) const;
    void setProgram (int number, const Record& record);
    int getCurrentProgram() const;
    int getGlobalChannel() const;
    void setGlobalChannel (int channel);

    /** The raw field of a parameter in the edit buffer: one byte, or two bytes
        little-endian for the vocoder bands and the tempo. */
    int getFieldBits (int id) const;

    /** A record whose every byte is a function of its position and a seed. */
    static Record makeTestRecord (int seed);

    //==============================================================================
    // What it heard

    struct Heard
    {
        std::vector<juce::MemoryBlock> sysEx;              // complete messages, F0 to F7
        std::vector<juce::MemoryBlock> channelMessages;
        std::array<int, 128> controllers {};
        std::array<bool, 128> notesOn {};
        int pitchBend = 8192;
        int bankMsb = 0, bankLsb = 0;
        int parameterChangesApplied = 0;                    // heard from the plug-in, not turned on its panel
    };

    Heard getHeard() const;
    void clearHeard();

    /** Waits until it has heard (and answered) this many messages in all;
        false when it hears nothing new for timeoutMs. */
    bool waitForHeard (size_t messageCount, int timeoutMs) const;

    /** Waits until everything it sent has reached the plug-in's callback. */
    bool waitUntilDelivered (int timeoutMs)   { return toPlugin->waitUntilIdle (timeoutMs); }

    //==============================================================================
    // Its panel

    /** Stores a value in the edit buffer and sends the parameter change. */
    void turnKnob (int id, int value);
    void playNote (int note, int velocity);
    void releaseNote (int note);
    void sendController (int controller, int value);
    void sendPitchBend (int value14);
    void sendCurrentProgramDump();
    void sendProgramDump (int number);
    void sendIdentityReply();

    //==============================================================================
    // Misbehaviour

    struct Faults
    {
        bool silent = false;              // answers nothing
        int dumpLengthChange = 0;         // bytes taken from (< 0) or added to (> 0) each dump before its F7
        int dumpNumberOffset = 0;         // added to the number of every numbered dump it sends
        int splitPieceSize = 0;           // > 0: SysEx goes out in pieces of this many bytes
        bool foreignIdentity = false;     // identity reply of another manufacturer
    };

    void setFaults (const Faults& faults);

    //==============================================================================
    // The protocol, from its tables

    struct Address { int page = -1, index = -1; };
    struct Field { int offset = -1, width = 0; };

    static Address addressOf (int id);
    static int idAt (int page, int index);          // -1 where no parameter lives
    static Field fieldOf (int id);
    static std::vector<juce::uint8> pack (const Record& record);
    static Record unpack (const juce::uint8* packed);
    static std::vector<juce::uint8> parameterChange (int channel, int page, int index, int value);

private:
    void hear (const juce::uint8* data, int size);
    void handleSysEx (const std::vector<juce::uint8>& m);
    void handleChannelMessage (const juce::uint8* data, int size);
    void applyParameter (int page, int index, int value, bool heardFromPlugin);
    void transmit (const std::vector<juce::uint8>& bytes);
    void transmitIdentityReply();
    std::vector<juce::uint8> makeDump (int function, int number, const Record& record) const;
    std::vector<juce::uint8> header (int function) const;
    void heardOne();

    VirtualMidiBackend& backend;

    mutable std::mutex lock;
    mutable std::condition_variable heardChanged;
    std::vector<Record> programs;
    Record editBuffer {};
    int currentProgram = 0;
    int channel = 1;
    Faults faults;
    Heard heard;
    size_t heardCount = 0;
    std::vector<juce::uint8> sysExBuffer;
    bool collectingSysEx = false;
};

} // namespace karvex
