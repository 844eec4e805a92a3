#pragma once

#include "midi/MIDI_PORTS_Control.h"
#include "midi/ParameterAddressMap.h"
#include "model/Bank_Program.h"
#include "model/Cable_Listener.h"
#include "model/EventCode.h"
#include "model/HostMidiSink.h"
#include "model/ParameterTable.h"
#include "model/SettingsBlock.h"
#include "model/StateListener.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

namespace karvex
{

class ZysResor;

/** A number as three digits with leading zeros: 7 gives "007", 1000 "1000". */
juce::String formatThreeDigits (int n);

/** The model of one plug-in instance: everything it knows about the
    synthesizer and everything that outlives the editor window. The processor
    holds exactly one, by value.

    Three threads come in: the message thread (editor, timers, the processor's
    change listener), the MIDI input thread (the synthesizer's messages) and the
    host's audio thread. `lock` is recursive and guards the listener lists, the
    event queue, the pending (id, value) queue, the held notes and the MIDI bound
    for the host. Code that holds it opens or closes no port, waits for nothing
    and takes no other lock of ours. */
class MidiCntrState : public juce::MidiInputCallback,
                      public juce::Timer,
                      public juce::ChangeBroadcaster
{
public:
    /** Builds the model and runs the start-up: reads (or creates) the settings
        and working-bank files, fills both banks and opens the saved ports. */
    MidiCntrState();

    /** Runs the shut-down (ports closed, settings and working bank saved). */
    ~MidiCntrState() override;

    //==============================================================================
    // Events and values

    /** Queues an event code and wakes the editor. Any thread. */
    void postEvent (EventCode::Code code);

    /** A value of parameter id that came from the synthesizer: remembered as
        last received (so it is not echoed back) and queued for the host. */
    void receiveValue (int id, int value);

    /** Queues a value for the host without marking it as received. */
    void queueHostValue (int id, int value);

    /** Takes every queued event, oldest first. Message thread. */
    juce::Array<EventCode::Code> takeEvents();

    /** Takes every pending (id, value) pair, oldest first, keeping them paired. */
    void takePending (juce::Array<int>& ids, juce::Array<int>& values);

    void addStateListener (stateListener* listener);
    void removeStateListener (stateListener* listener);
    void addCableListener (Cable_Listener* listener);
    void removeCableListener (Cable_Listener* listener);
    int getNumStateListeners() const;

    /** While no editor listens, at most this many events wait: an editor that
        opens reads the whole model anyway, so the rest would only repeat it. */
    static constexpr int maxEventsWhileClosed = 1024;

    //==============================================================================
    // Talking to the synthesizer

    /** Marks the link off-line, tells the editor and sends the identity request. */
    void sendDeviceInquiry();

    /** Sends a request of function 0x0E, 0x10, 0x11 or 0x1C; others send nothing. */
    void sendSysExRequest (int function, int number);

    /** The edit timer: a current-program request 500 ms after the last edit. */
    void timerCallback() override;

    static constexpr int editTimerIntervalMs = 250;

    //==============================================================================
    // Receiving from the synthesizer (MidiCntrStateReceive.cpp). The input
    // callbacks run on the MIDI input thread, one message at a time; every
    // byte they see is untrusted.

    /** One message of the input port: notes, controllers, pitch bend and
        program change are handled at once; SysEx is collected in sysexBuffer
        and dispatched when its F7 arrives. Real-time bytes (clock, active
        sensing) are dropped wherever they fall. The source is not used. */
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

    /** The input reports an incomplete SysEx: whatever sysexBuffer holds is
        dispatched as it stands (the length tests then reject it). The
        arguments are not used. */
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* data,
                                    int numBytesSoFar, double timestamp) override;

    /** The SysEx dispatcher, on the function byte (byte 6) and the length:
        identity reply, current-program dump (0x40), parameter change (0x41)
        and numbered program dump (0x4C). Anything else is ignored. Reads no
        byte past the message's end. */
    void handleSysEx (juce::MemoryBlock message);

    /** A numbered program dump (0x4C, exactly 376 bytes): during a bank
        receive it goes to its own slot and the next program is requested, up
        to the receive's last program, after which the receive ends;
        otherwise it goes to the current program's slot and the edit buffer.
        A dump numbered past the bank's 300 programs is dropped in a bank
        receive. */
    void receiveProgramDump (const juce::MemoryBlock& message);

    /** A program the editor loaded or pasted (message thread): with toBank
        into that slot of the working bank (at most one program's bytes; a
        slot outside the bank stores nothing), else into the edit buffer;
        then ProgramLoaded(0). The block is emptied. */
    void storeReceivedProgram (bool toBank, int slot, juce::MemoryBlock& record);

    /** The channel menu: items 1-16 "Channel n", none ticked. */
    juce::PopupMenu buildChannelMenu() const;

    /** Shows the channel menu under the component; a choice is taken with
        applyChannelChoice and then afterChoice runs (the caller's label
        follows). A dismissal does neither. Message thread. */
    void showChannelMenu (juce::Component& target, std::function<void()> afterChoice);

    /** A choice of the channel menu: 1-16 other than the current channel
        becomes midiChannel and settings byte 6 and posts ChannelChanged;
        anything else (0 for a dismissed menu) changes nothing. */
    void applyChannelChoice (int choice);

    /** A value of the synthesizer's own (a parameter change, volume, pan):
        like receiveValue, except that a value of the same id still waiting
        for the host is replaced rather than joined. A knob turned on the
        synthesizer sends many values before the message thread takes them;
        replayed one by one, every value but the last would differ from the
        last one received and be sent back, leaving the synthesizer on a
        stale value. Any thread. */
    void receiveSynthValue (int id, int value);

    /** A message of this protocol is at most 376 bytes; a SysEx that grows
        past this without its F7 is not ours and is thrown away. */
    static constexpr int maxSysExCollected = 2048;

    //==============================================================================
    // MIDI ports and the synthesizer's SysEx messages (MidiCntrStateMidi.cpp)

    /** Fills the SysEx address map; run once by the start-up. */
    void buildAddressMap()   { parameterAddressMap.build(); }

    /** Opens entry index of a direction's device list: the input with this
        model as its callback, or the output. Closes that direction's port
        first; an index outside the list leaves it closed. Message thread. */
    void openMidiPort (bool isInput, int index);

    /** The MIDI setup page's choice: 0 "NONE", 1, 2, ... the system's ports.
        Records the name (not yet in the file) and opens the port; every
        choice closes the port of that direction that was open. */
    void selectInputPort (int choice);
    void selectOutputPort (int choice);

    enum PortSettingsMode { loadPorts = 0, savePorts = 1 };

    /** Gives portSettings its defaults where missing, creates the port file
        when it is missing, then loads or saves it. Message thread. */
    void loadOrSavePortSettings (int mode);
    void loadPortSettings();
    void savePortSettings();

    /** Sends one parameter value to the synthesizer: ids 0-233 as a SysEx
        parameter change, 1001 and 1002 as controllers 7 and 10. A value that
        equals the one last received from the synthesizer is not echoed back
        (and the mark is cleared). "STEPS" (232) goes out as one step switch
        per step that differs from previousValue, or per step when the
        previous mask is not known (negative). A delay above 0 holds the
        message back that many ms. */
    void sendParameterChange (int id, int value, int delayMs = 0, double rate = 0.0, int previousValue = -1);

    /** Sends the switch of one arpeggiator step (0-7) on or off, at once. */
    void buildParameterChange (int step, int state);

    /** Sends one step switch for every step whose bit differs between two
        "STEPS" masks; with a negative previous mask, one for every step. */
    void sendStepSwitches (int previousMask, int newMask, int delayMs = 0, double rate = 0.0);

    /** Volume (1001) as controller 7, pan (1002) as controller 10, on
        midiChannel. */
    void sendVolumePan (int id, int value, int delayMs = 0, double rate = 0.0);

    /** The 374-byte current-program dump and the 376-byte numbered dump of a
        program record, for files. */
    juce::MemoryBlock makeCurrentProgramDump (const juce::MemoryBlock& record) const;
    juce::MemoryBlock makeProgramDump (const juce::MemoryBlock& record, int number) const;

    /** The 316-byte record of a 374- or 376-byte dump; empty for any other
        length. */
    static juce::MemoryBlock unpackProgramDump (const juce::MemoryBlock& message);

    /** Makes program index of the working bank the edit buffer; with send,
        tells the synthesizer by bank select and program change; with report,
        tells the host the new program number. Posts ProgramLoaded. */
    void selectProgram (int index, bool send, bool report);

    bool isOutputOpen() const noexcept   { return ports != nullptr && ports->outputOpen.load(); }

    //==============================================================================
    // The host's MIDI and the synthesizer's notes for the host
    // (MidiCntrStateHostMidi.cpp)

    /** Audio thread, instrument build: plays the host's MIDI to the
        synthesizer with the delay in force (controller 32 and program changes
        are only handled, not forwarded), empties the host's buffer and writes
        the synthesizer's waiting notes into it. With a relay, the sends, the
        editor's events and program selection go through it and the audio
        thread neither sends, posts nor waits; without one they happen here. */
    void forwardHostMidi (juce::MidiBuffer& hostMidi, int numSamples, int rate,
                          HostMidiSink* relay = nullptr);

    /** What one message of the host's MIDI does inside the model: bank number,
        program change, and the modulation wheel, pitch wheel and note events
        for the editor. A program change naming a program past the working
        bank's 300 is ignored. */
    void handleHostMessage (const juce::MidiMessage& message, HostMidiSink* relay = nullptr);

    /** A channel message from the synthesizer (MIDI input thread): notes wait
        for the host's MIDI output, controllers and pitch bend become host
        values, controller 32 sets the bank number. */
    void handleSynthMessage (const juce::MidiMessage& message);

    /** Adds a note from the synthesizer that arrived at arrivalMs
        (juce::Time::getMillisecondCounter) to the notes waiting for the host,
        dropping those that arrived more than hostNoteLifetimeMs before it. */
    void queueNoteForHost (const juce::uint8* data, int size, juce::uint32 arrivalMs);

    /** Control build: empties the host's buffer (its MIDI input is dropped)
        and writes the synthesizer's waiting notes into it. */
    void writeQueuedMidiToHost (juce::MidiBuffer& hostMidi, int numSamples);

    /** Writes the waiting notes into the host's buffer, spread over the block
        by arrival time, and forgets them. Never waits for the lock: when
        another thread holds it, or the block has no samples, the notes wait
        for the next block. True when the notes were written. */
    bool writeSynthNotesToHost (juce::MidiBuffer& hostMidi, int numSamples);

    /** Clears the held-note flags and drops the waiting note ons (prepare and
        release). Waiting note offs (note ons of velocity 0 included) stay for
        the next block, so no note the host has received is left hanging. */
    void resetHostMidi();

    /** A complete note off, or a note on of velocity 0. */
    static bool isNoteOff (const juce::uint8* data, int size) noexcept;

    /** Sample position of a note that arrived at t among waiting notes that
        arrived from first to last: n / (last - first + 1) x (t - first),
        rounded with ties to even and limited to 0..n - 1. */
    static int hostNotePosition (juce::int64 t, juce::int64 first, juce::int64 last, int numSamples) noexcept;

    static constexpr int hostNoteLifetimeMs = 500;

    /** Arrival time of position 0 in hostMidiOut: positions are kept relative
        to it, so they stay small and ordered when the millisecond counter
        passes 2^31 or wraps. Guarded by lock. */
    juce::uint32 hostMidiOutOrigin = 0;

    //==============================================================================
    // Settings and files

    void setDefaultSettings();

    enum SettingsMode { loadSettings = 0, saveSettings = 1 };
    void loadOrSaveSettings (int mode);

    juce::MemoryBlock readDataFile() const;
    void saveDataFile();

    int getSettingInt (int position) const noexcept           { return settings.getInt (position); }
    void setSettingInt (int position, int value) noexcept     { settings.setInt (position, value); }
    int getSettingByte (int position) const noexcept          { return settings.getByte (position); }
    void setSettingByte (int position, int value) noexcept    { settings.setByte (position, value); }

    /** The settings as they are stored: those in memory, but with the
        windows' layout as the open window found it (or last stored it),
        unless its user changed it since (windowLayoutChangedByUser). Hosts
        make a window and release it unseen (to learn whether there is one),
        and a window works out much of its layout again as it opens; neither
        may go over the layout another instance's user chose in the shared
        file. A save that carries the user's change makes it the layout
        last stored. */
    juce::MemoryBlock settingsToStore() const;

    /** Whether the user changed the open window's size or zoom since the
        window was first on screen, or since that change was last stored.
        What the window works out from those, and the position, are never
        on their own a change. */
    bool windowLayoutChangedByUser() const;

    /** Stores the settings at once when the user changed the window's
        layout: the window calls it when the user has chosen a zoom and when
        a size has settled, never as it closes, so that of two windows the
        user changed, the one changed last is kept, whichever instance shuts
        down last and whenever the host destroys its editor. Message thread. */
    void storeUserWindowLayout();

    /** The settings' layout as the open window found it or last stored it,
        and the size and zoom (SettingsBlock::userLayout) as it first showed
        them to the user or last stored them (none while it was never on
        screen). Set by the window; none while no window is open. A closing
        window puts layoutBeforeWindow back into the settings. */
    std::optional<juce::MemoryBlock> layoutBeforeWindow, layoutAsShown;

    //==============================================================================
    // MIDI delays per sample rate

    static constexpr int numLatencyEntries = 7;
    static constexpr int maxLatencyMs = 1000;

    /** From the MIDI-sync page: a mode (400-403) and up to seven delays in ms. */
    void setLatencyTable (int mode, const juce::Array<int>& delays);
    void loadLatencyTable();

    /** The delay in force: the entry of the current sample rate while the mode
        is below 100, else 0. Audio thread safe. */
    int getLatencyDelay() const noexcept;

    void setKeyStatusText (const juce::String& text)   { keyStatusText = text; }

    //==============================================================================
    // The editor window's share (MidiCntrStateEditor.cpp). Message thread.

    /** The window's opening width and height from settings bytes 20-27 and
        displayArea, and the editor scale from bytes 28-31. */
    int getEditorWidth() const noexcept;
    int getEditorHeight() const noexcept;
    float getEditorScale() const noexcept;

    /** The skin store, made at the first window opening and kept for the
        model's life, so a window opened again decodes no picture. */
    ZysResor& getSkin();

    /** The window's background: the texture tile repeated every 200 pixels,
        under a gradient that darkens towards the lower right. */
    void buildMainBackground (int width, int height);

    /** The same, built on another core while the window is being put up
        (when one is spare): what reads the background first waits for it. */
    void buildMainBackgroundAside (int width, int height);

    /** The editor panel's background: the same tiling, no gradient. */
    void buildPanelBackground (int width, int height);

    /** The 200 x 200 tile the backgrounds repeat: the piece at (0, 300) of the
        texture of the current model variant, cut once per variant in the
        process and shared by every instance. */
    const juce::Image& getBackgroundTile();

    /** Whether cutting the tile would have to decode the variant's texture:
        no instance holds the tile of the current variant. */
    bool backgroundTileNeedsTexture() const;

    static constexpr int backgroundTileSize = 200;

    //==============================================================================
    // Members. Values that more than one thread touches are atomic cells.

    juce::Array<stateListener*> stateListeners;
    juce::Array<Cable_Listener*> cableListeners;
    ParameterTable parameterTable;
    juce::Array<int> pendingIds, pendingValues;
    float maxEditorScale = 1.5f;
    std::unique_ptr<MIDI_PORTS_Control> ports;
    juce::StringArray portSettings;
    bool keyboardShown = false;
    juce::Rectangle<int> displayArea;
    juce::Array<EventCode::Code> eventQueue;
    int editCounter = 0;
    RelaxedCell<double> sampleRate { 44100.0 };
    RelaxedCell<int> blockSize { 0 };
    bool editorReady = false;
    RelaxedCell<int> latencyMode { 0 };
    std::array<RelaxedCell<int>, numLatencyEntries> latencyTable;
    RelaxedCell<int> numLatencyEntriesInUse { 0 };
    RelaxedCell<int> rateIndex { 0 };
    std::atomic<bool> clockEnabled { false };
    RelaxedCell<int> midiChannel { 1 };
    std::atomic<bool> programChangeWithAutomation { true };
    std::atomic<bool> bankTransferRunning { false };
    std::atomic<bool> dumpsToBank { false };
    std::atomic<bool> bankTransmitRunning { false };
    RelaxedCell<int> currentHostProgram { -1 };
    bool useLoadedData = false;
    SettingsBlock settings;
    RelaxedCell<int> bankNumber { 0 };
    juce::MemoryBlock globalValues;
    float editorScale = 1.0f;
    std::unique_ptr<Bank_Program> workingBank;
    std::unique_ptr<Bank_Program> programBank;

    // The settings record and the working bank as this model last read or
    // wrote them. Every instance on the machine shares their files: a save
    // lays only what changed here since over what the files hold then.
    juce::MemoryBlock settingsAsStored;
    juce::MemoryBlock workingBankAsStored;
    std::atomic<bool> connected { false };
    RelaxedCell<int> dumpReason { 0 };
    juce::MemoryBlock sysexBuffer;
    juce::MidiBuffer hostMidiOut;
    ParameterAddressMap parameterAddressMap;
    juce::String keyStatusText;
    std::array<juce::uint16, 128> keyDownFlags {};   // per key code: what its key started, (channel << 8) | (note + 1), 0 for nothing
    juce::uint8 modelVariant = 0;
    float minEditScale = 0.6f;
    bool magnifyActive = false;
    bool bankListShown = false;
    juce::CriticalSection lock;
    std::array<juce::uint8, 128> heldNotes {};
    std::shared_ptr<ZysResor> skin;
    bool editorOpenedOnce = false;
    float keyboardScale = 1.0f;
    juce::Image backgroundTile;
    int backgroundTileVariant = -1;

    // The host's view of the parameters: set wherever the edit buffer is
    // replaced as a whole, so that the processor tells the host that every
    // value may have changed (it reads them all again).
    std::atomic<bool> hostValuesStale { false };

    /** Marks the host's values stale. Any thread, the audio thread included:
        never waits, posts or allocates; the processor looks a few times a
        second. */
    void markHostValuesStale() noexcept   { hostValuesStale.store (true); }

    /** A program from the synthesizer (or the editor) replaced the edit
        buffer: marks the host's values stale and wakes the processor on the
        message thread. Not for the audio thread. */
    void editBufferReceived();
    //==============================================================================
    // Bank transfers (MidiCntrStateTransfers.cpp)

    /** Starts the receive of programs first to last into the working bank:
        the flags set and program first asked for. The model ends the receive
        itself after program last (BankChanged, BankReceiveDone, the flags
        cleared), window or no window. */
    void startBankReceive (int first, int last);

    /** Ends a receive early (CANCEL, or a new window): the flags cleared, and
        the answer to the request still outstanding is dropped when it comes,
        so that it overwrites no program. */
    void endBankReceive();

    /** Whether a numbered dump is the late answer of an ended receive (it is
        forgotten once seen). MIDI input thread. */
    bool takeDroppedAnswer (int number);

    RelaxedCell<int> transferCode { -1 };       // the running transfer's code, -1 when none
    RelaxedCell<int> transmitCode { 0 };
    RelaxedCell<int> transmitStep { 0 };
    RelaxedCell<int> receiveLastProgram { Bank_Program::programCount - 1 };
    RelaxedCell<int> awaitedProgram { -1 };     // asked for during a receive, not yet come
    RelaxedCell<int> droppedProgram { -1 };     // the late answer to drop
    juce::CriticalSection receiveLock;          // orders a receive's steps against its end

private:
    void initialise();
    void shutDown();
    void openSavedPorts();

    JUCE_DECLARE_NON_COPYABLE (MidiCntrState)
};

} // namespace karvex
