#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace karvex
{

/** One MIDI output device as the system gives it: it writes bytes to the
    wire now. Time-stamped sending is done above it (MidiOutputQueue), so
    every device gets the same queue whatever the platform does.

    writeNow may be handed a piece of a long SysEx message that is not a
    complete MIDI message by itself; the pieces of one message arrive in order
    and back to back. dueTime is when the bytes were meant to leave (in
    juce::Time::getMillisecondCounterHiRes units); devices may ignore it. */
class MidiOutputDevice
{
public:
    virtual ~MidiOutputDevice() = default;
    virtual void writeNow (const juce::uint8* data, int size, double dueTime) = 0;
};

/** One open MIDI input. Deleting it closes the device; once stop() or the
    destructor has returned, its callback is never called again. */
class MidiInputDevice
{
public:
    virtual ~MidiInputDevice() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

/** The system's MIDI devices: the narrow seam under MIDI_PORTS_Control. The
    plug-in uses JUCE's devices; the tests and benchmarks install named
    in-memory devices (VirtualMidiBackend). */
class MidiBackend
{
public:
    virtual ~MidiBackend() = default;

    virtual juce::Array<juce::MidiDeviceInfo> getAvailableInputs() = 0;
    virtual juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() = 0;

    /** Opens an input that calls back on its own thread; nothing when the
        device is gone or cannot be opened. The source argument of the callback
        may be null. */
    virtual std::unique_ptr<MidiInputDevice> openInput (const juce::String& identifier,
                                                        juce::MidiInputCallback* callback) = 0;

    /** Opens an output; nothing when the device is gone or cannot be opened. */
    virtual std::unique_ptr<MidiOutputDevice> openOutput (const juce::String& identifier) = 0;
};

/** JUCE's MIDI devices (juce::MidiInput and juce::MidiOutput). */
std::shared_ptr<MidiBackend> makeJuceMidiBackend();

/** The backend that port objects made from now on use: JUCE's unless another
    has been installed. A port object keeps the backend it was made with. */
std::shared_ptr<MidiBackend> getDefaultMidiBackend();

/** Installs the backend for port objects made from now on; null restores
    JUCE's. */
void setDefaultMidiBackend (std::shared_ptr<MidiBackend> backend);

/** Installs a backend for the life of a scope (a test's), then puts the
    previous one back. */
class ScopedDefaultMidiBackend
{
public:
    explicit ScopedDefaultMidiBackend (std::shared_ptr<MidiBackend> backend)
        : previous (getDefaultMidiBackend())
    {
        setDefaultMidiBackend (std::move (backend));
    }

    ~ScopedDefaultMidiBackend()   { setDefaultMidiBackend (previous); }

    ScopedDefaultMidiBackend (const ScopedDefaultMidiBackend&) = delete;
    ScopedDefaultMidiBackend& operator= (const ScopedDefaultMidiBackend&) = delete;

private:
    std::shared_ptr<MidiBackend> previous;
};

} // namespace karvex
