/*
 * Adapts JUCE's MIDI inputs and outputs to the backend interfaces and keeps the one process-wide
 * default backend. Opening goes by device identifier and yields a wrapper that owns the JUCE port,
 * so deleting the wrapper closes it. The default is shared state behind a mutex: it is built at
 * the first request and handed out as a shared pointer.
 */
#include "midi/MidiBackend.h"

#include <mutex>

namespace karvex
{

namespace
{
    class JuceInput final : public MidiInputDevice
    {
    public:
        explicit JuceInput (std::unique_ptr<juce::MidiInput> in) : input (std::move (in)) {}
        // Stops the callbacks first; the member's own destruction then closes the device.
        ~JuceInput() override   { input->stop(); }

        void start() override   { input->start(); }
        void stop() override    { input->stop(); }

    private:
        std::unique_ptr<juce::MidiInput> input;
    };

    /** Writes through JUCE's immediate send. JUCE's own background thread is
        not used: it drops messages that are more than 200 ms late and clears
        its queue whenever it is stopped, which would lose scheduled note-offs. */
    class JuceOutput final : public MidiOutputDevice
    {
    public:
        explicit JuceOutput (std::unique_ptr<juce::MidiOutput> out) : output (std::move (out)) {}

        void writeNow (const juce::uint8* data, int size, double) override
        {
            // An empty message is skipped, since a juce::MidiMessage needs at least one byte.
            if (data != nullptr && size > 0)
                output->sendMessageNow (juce::MidiMessage (data, size));
        }

    private:
        std::unique_ptr<juce::MidiOutput> output;
    };

    class JuceBackend final : public MidiBackend
    {
    public:
        juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override    { return juce::MidiInput::getAvailableDevices(); }
        juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override   { return juce::MidiOutput::getAvailableDevices(); }

        std::unique_ptr<MidiInputDevice> openInput (const juce::String& identifier,
                                                    juce::MidiInputCallback* callback) override
        {
            // JUCE opens the device stopped, so the callback stays silent until start() is called
            // on the result.
            if (auto in = juce::MidiInput::openDevice (identifier, callback))
                return std::make_unique<JuceInput> (std::move (in));
            return {};
        }

        std::unique_ptr<MidiOutputDevice> openOutput (const juce::String& identifier) override
        {
            if (auto out = juce::MidiOutput::openDevice (identifier))
                return std::make_unique<JuceOutput> (std::move (out));
            return {};
        }
    };

    std::mutex defaultBackendLock;
    std::shared_ptr<MidiBackend> defaultBackend;
}

std::shared_ptr<MidiBackend> makeJuceMidiBackend()
{
    return std::make_shared<JuceBackend>();
}

std::shared_ptr<MidiBackend> getDefaultMidiBackend()
{
    const std::lock_guard<std::mutex> sl (defaultBackendLock);

    // Test and creation share one lock, so two threads asking first get the same backend. After a
    // null was installed, this makes a new JUCE backend.
    if (defaultBackend == nullptr)
        defaultBackend = makeJuceMidiBackend();

    return defaultBackend;
}

void setDefaultMidiBackend (std::shared_ptr<MidiBackend> backend)
{
    const std::lock_guard<std::mutex> sl (defaultBackendLock);
    // A replaced backend lives on while a port object still holds it.
    defaultBackend = std::move (backend);
}

} // namespace karvex
