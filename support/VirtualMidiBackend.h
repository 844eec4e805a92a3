#pragma once

#include "midi/MidiBackend.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace karvex
{

/** What left a virtual output: the bytes of one write, when they were due and
    when they were written (juce::Time::getMillisecondCounterHiRes units). */
struct VirtualMidiWrite
{
    juce::MemoryBlock bytes;
    double dueTime = 0;
    double writtenTime = 0;
};

/** A named in-memory MIDI output device: what the plug-in sends to it is
    handed to a receiver (a simulated synthesizer) on the plug-in's send
    thread, then recorded. One opener at a time, as on the plug-in's
    platform. */
class VirtualMidiOutput
{
public:
    VirtualMidiOutput (const juce::String& name, const juce::String& identifier);

    juce::MidiDeviceInfo getInfo() const   { return info; }

    using Receiver = std::function<void (const juce::uint8* data, int size)>;

    /** Sets (or with an empty function removes) the receiver. Once this has
        returned the previous receiver is not running and is never called
        again. */
    void setReceiver (Receiver receiver);

    std::vector<VirtualMidiWrite> getWrites() const;
    void clearWrites();

    /** Waits until at least count writes have been recorded; false once
        timeoutMs pass without a new one (a slow machine is not a lost write). */
    bool waitForWrites (size_t count, int timeoutMs) const;

    /** Waits until done holds for the writes recorded so far (it is asked
        under the recording's lock, so it must only look); false once
        timeoutMs pass without a new write. */
    bool waitUntilWrites (const std::function<bool (const std::vector<VirtualMidiWrite>&)>& done, int timeoutMs) const;

    /** Recording is on by default; a benchmark switches it off. */
    void setRecording (bool shouldRecord)   { recording = shouldRecord; }

    /** A MIDI cable carries 31,250 bits a second, ten bits a byte. */
    static constexpr double wireBytesPerSecond = 3125.0;

    /** With the wire rate on, every write takes as long as its bytes take on
        a MIDI cable, and the receiver hears them when the last one has
        arrived: a writer that keeps the device busy is held to the cable's
        pace, as by a real interface. Off by default (writes take no time). */
    void setWireRate (bool shouldTakeWireTime)   { wireRate = shouldTakeWireTime; }

    /** The due and written time of the latest write, and the bytes written
        in all; kept whether or not writes are recorded. */
    double getLastDueTime() const noexcept        { return lastDueTime.load(); }
    double getLastWrittenTime() const noexcept    { return lastWrittenTime.load(); }
    juce::int64 getBytesWritten() const noexcept  { return bytesWritten.load(); }

    bool isOpen() const noexcept            { return open; }
    int getTimesOpened() const noexcept     { return timesOpened; }

    /** False makes opening fail, as for a device in use by another program. */
    std::atomic<bool> openable { true };

    // Used by the backend's port objects.
    bool claim();
    void release();
    void write (const juce::uint8* data, int size, double dueTime);

private:
    double takeWireTime (int size);

    const juce::MidiDeviceInfo info;
    std::atomic<bool> open { false }, recording { true }, wireRate { false };
    std::atomic<int> timesOpened { 0 };
    std::atomic<double> lastDueTime { 0 }, lastWrittenTime { 0 };
    std::atomic<juce::int64> bytesWritten { 0 };
    double wireFreeAt = 0;      // the writing thread's: when the cable's last byte has left

    mutable std::mutex writesLock;
    mutable std::condition_variable writesChanged;
    std::vector<VirtualMidiWrite> writes;

    std::mutex receiverLock;
    Receiver receiver;
};

/** A named in-memory MIDI input device: bytes that a simulated synthesizer
    sends into it are delivered to the opener's callback on the device's own
    thread, one send per callback, as a real MIDI input does. Bytes sent while
    nobody has the device open and started are lost, as on a wire. */
class VirtualMidiInput
{
public:
    VirtualMidiInput (const juce::String& name, const juce::String& identifier);
    ~VirtualMidiInput();

    juce::MidiDeviceInfo getInfo() const   { return info; }

    /** Delivers the bytes as one message (handleIncomingMidiMessage); they may
        be a complete message or a piece of a SysEx message. */
    void send (const juce::uint8* data, int size);
    void send (const juce::MidiMessage& message)   { send (message.getRawData(), message.getRawDataSize()); }
    void send (const juce::MemoryBlock& bytes)     { send (static_cast<const juce::uint8*> (bytes.getData()), (int) bytes.getSize()); }

    /** Delivers the bytes through handlePartialSysexMessage. */
    void sendPartialSysEx (const juce::uint8* data, int size);

    /** Waits until everything sent so far has been delivered (or dropped);
        false once timeoutMs pass without a message taken for delivery. */
    bool waitUntilIdle (int timeoutMs);

    bool isOpen() const noexcept            { return open; }
    int getTimesOpened() const noexcept     { return timesOpened; }

    std::atomic<bool> openable { true };

    // Used by the backend's port objects.
    bool claim (juce::MidiInputCallback* callback);
    void setStarted (bool shouldDeliver);
    void release();

private:
    struct Item
    {
        juce::MemoryBlock bytes;
        bool partial = false;
    };

    void enqueue (Item&& item);
    void deliverLoop();

    const juce::MidiDeviceInfo info;
    std::atomic<bool> open { false };
    std::atomic<int> timesOpened { 0 };

    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::deque<Item> items;
    bool delivering = false;
    bool quitting = false;
    size_t taken = 0;   // messages taken for delivery, the progress waitUntilIdle watches

    // Held while a callback runs, so that stopping or closing waits for it.
    juce::CriticalSection callbackLock;
    juce::MidiInputCallback* callback = nullptr;
    bool started = false;

    std::thread deliverer;
};

/** The in-memory backend: named virtual devices that tests and benchmarks
    create, unplug and inspect. */
class VirtualMidiBackend : public MidiBackend
{
public:
    /** A device the plug-in can open as its input (the synthesizer sends into
        it) and one it can open as its output (the synthesizer listens to it).
        Devices appear in the system's lists in the order they were added. */
    std::shared_ptr<VirtualMidiInput> addInput (const juce::String& name);
    std::shared_ptr<VirtualMidiOutput> addOutput (const juce::String& name);

    /** Unplugs a device: it leaves the lists and cannot be opened again; a port
        already open on it keeps working until it is closed. */
    void removeInput (const std::shared_ptr<VirtualMidiInput>& device);
    void removeOutput (const std::shared_ptr<VirtualMidiOutput>& device);

    /** Every successful open, in order: "in:" or "out:" and the device name. */
    juce::StringArray getOpenLog() const;

    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override;
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override;
    std::unique_ptr<MidiInputDevice> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override;
    std::unique_ptr<MidiOutputDevice> openOutput (const juce::String& identifier) override;

private:
    mutable std::mutex lock;
    std::vector<std::shared_ptr<VirtualMidiInput>> inputs;
    std::vector<std::shared_ptr<VirtualMidiOutput>> outputs;
    juce::StringArray openLog;
    int nextId = 1;
};

} // namespace karvex
