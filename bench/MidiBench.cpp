// The MIDI send path: sendSysEx (a request and a dump in pieces) and the
// parameter change from the model's sender to the device. Each is measured
// twice: the caller's cost (hand-off to the output's queue; what the audio
// and MIDI threads pay) and the whole trip until the in-memory device has
// written the last byte. Baselines in the same run: a plain copy of the same
// bytes ("Baseline_Copy...") and, as the counter wire_ms, the time the same
// bytes take on a MIDI cable at 31,250 baud (10 bits a byte).
#include "WireTime.h"
#include "midi/MIDI_PORTS_Control.h"
#include "support/VirtualMidiBackend.h"
#include "model/MidiCntrState.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

using namespace karvex;
using bench_wire::reportWireTime;

namespace
{
constexpr int parameterChangeBytes = 15;
constexpr int midiWaitMs = 5000;

std::vector<juce::uint8> sysExOf (int size)
{
    std::vector<juce::uint8> m ((size_t) size);
    for (int i = 0; i < size; ++i)
        m[(size_t) i] = (juce::uint8) ((i * 7) & 0x7F);
    m.front() = 0xF0;
    m.back() = 0xF7;
    return m;
}

/** A port object with its output open on an in-memory device. */
struct OpenPort
{
    /** Lets the send thread catch up now and then, outside the timing, so the
        queue stays as short as it is in use. */
    void drainEvery (benchmark::State& state, int64_t every)
    {
        if (++sent % every != 0)
            return;

        state.PauseTiming();
        while (ports.outputEntries[0]->openOutput->getNumPending() > 0)
            juce::Thread::yield();
        state.ResumeTiming();
    }

    int64_t sent = 0;

    explicit OpenPort (bool recording)
    {
        device = backend->addOutput ("Bench Out");
        device->setRecording (recording);
        ports.rebuildDeviceList (false);
        ports.openOutputPort (0);
    }

    std::shared_ptr<VirtualMidiBackend> backend = std::make_shared<VirtualMidiBackend>();
    std::shared_ptr<VirtualMidiOutput> device;
    MIDI_PORTS_Control ports { backend };
};

/** The model keeps files in the settings folder: a benchmark keeps them in a
    folder of its own, never in the user's. */
struct PrivateHome
{
    PrivateHome()
    {
        if (const char* made = ::mkdtemp (folder))
        {
            ::setenv ("HOME", made, 1);
            ::unsetenv ("XDG_CONFIG_HOME");
        }
    }

    ~PrivateHome()   { juce::File (folder).deleteRecursively(); }

    char folder[64] = "/tmp/karvex-bench-home-XXXXXX";
};

/** A model whose saved output is an in-memory device. */
struct ModelWithPort
{
    explicit ModelWithPort (bool recording)
    {
        static PrivateHome home;
        device = backend->addOutput ("Bench Synth");
        device->setRecording (recording);
        model = std::make_unique<MidiCntrState>();
        model->selectOutputPort (1);
    }

    std::shared_ptr<VirtualMidiBackend> backend = std::make_shared<VirtualMidiBackend>();
    ScopedDefaultMidiBackend installed { backend };
    std::shared_ptr<VirtualMidiOutput> device;
    std::unique_ptr<MidiCntrState> model;
};

//==============================================================================
void Baseline_CopyMessage (benchmark::State& state)
{
    const auto message = sysExOf ((int) state.range (0));
    for (auto _ : state)
    {
        juce::MemoryBlock copy (message.data(), message.size());
        benchmark::DoNotOptimize (copy.getData());
    }
    reportWireTime (state, message.size());
}
BENCHMARK (Baseline_CopyMessage)->Arg (8)->Arg (parameterChangeBytes)->Arg (374);

void SendSysEx_HandOff (benchmark::State& state)
{
    OpenPort port (false);
    const auto message = sysExOf ((int) state.range (0));

    for (auto _ : state)
    {
        port.ports.sendSysEx (message.data(), (int) message.size());
        port.drainEvery (state, 256);
    }

    reportWireTime (state, message.size());
}
BENCHMARK (SendSysEx_HandOff)->Arg (8)->Arg (374);

void SendSysEx_ToDevice (benchmark::State& state)
{
    // 374 bytes leave as 256 + 118 at the small piece size: two writes.
    OpenPort port (true);
    const auto message = sysExOf ((int) state.range (0));
    const size_t writes = message.size() > 256 ? 2 : 1;

    for (auto _ : state)
    {
        port.device->clearWrites();
        port.ports.sendSysEx (message.data(), (int) message.size());
        if (! port.device->waitForWrites (writes, midiWaitMs))
            state.SkipWithError ("the device never wrote the message");
    }

    reportWireTime (state, message.size());
}
BENCHMARK (SendSysEx_ToDevice)->Arg (8)->Arg (374)->UseRealTime();

void ParameterChange_HandOff (benchmark::State& state)
{
    ModelWithPort m (false);
    int value = 0;

    for (auto _ : state)
    {
        value = (value + 1) & 0x3F;
        m.model->parameterTable.value[30] = value;
        m.model->sendParameterChange (30, value);

        if ((value & 0x3F) == 0)
        {
            state.PauseTiming();
            while (m.model->ports->outputEntries[0]->openOutput->getNumPending() > 0)
                juce::Thread::yield();
            state.ResumeTiming();
        }
    }

    reportWireTime (state, (size_t) parameterChangeBytes);
}
BENCHMARK (ParameterChange_HandOff);

void ParameterChange_ToDevice (benchmark::State& state)
{
    ModelWithPort m (true);
    int value = 0;

    for (auto _ : state)
    {
        value = (value + 1) & 0x3F;
        m.device->clearWrites();
        m.model->parameterTable.value[30] = value;
        m.model->sendParameterChange (30, value);
        if (! m.device->waitForWrites (1, midiWaitMs))
            state.SkipWithError ("the device never wrote the message");
    }

    reportWireTime (state, (size_t) parameterChangeBytes);
}
BENCHMARK (ParameterChange_ToDevice)->UseRealTime();
} // namespace
