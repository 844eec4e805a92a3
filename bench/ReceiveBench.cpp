// A bank receive of the synthesizer's 300 programs: each program is asked for
// (a 10-byte request), answered (a 376-byte dump) and stored before the next
// is asked for. Measured in programs per second, beside the counter
// wire_programs_per_s: the rate the same bytes allow on MIDI cables at 31,250
// baud (10 bits a byte), which is what a real receive runs at.
//
//   Receive_BankFromSynthAnsweringAtOnce  the whole loop through the ports: the
//       model's request leaves through the output queue, an in-memory
//       synthesizer answers it at once on its input thread, the model stores
//       the dump and asks for the next.
//   Baseline_DispatchDumps                the same 300 dumps handed straight to
//       the input callback on one thread: the model's own share of the loop.
#include "midi/SysExMessages.h"
#include "support/VirtualMidiBackend.h"
#include "model/MidiCntrState.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace karvex;

namespace
{
constexpr double baud = 31'250.0;
constexpr double bitsPerByte = 10.0;     // start bit, eight data bits, stop bit
constexpr int requestBytes = SysEx::numberedRequestSize;
constexpr int programs = Bank_Program::programCount;
constexpr int waitMs = 10000;

void reportRates (benchmark::State& state)
{
    state.counters["programs_per_s"] = benchmark::Counter ((double) programs * (double) state.iterations(),
                                                          benchmark::Counter::kIsRate);
    state.counters["wire_programs_per_s"] = baud / bitsPerByte / (double) (requestBytes + kProgramDumpSize);
}

/** The model keeps files in the settings folder: the benchmark keeps them in
    a folder of its own. */
struct ReceiveHome
{
    ReceiveHome()
    {
        if (const char* made = ::mkdtemp (folder))
        {
            ::setenv ("HOME", made, 1);
            ::unsetenv ("XDG_CONFIG_HOME");
        }
    }

    ~ReceiveHome()   { juce::File (folder).deleteRecursively(); }

    char folder[64] = "/tmp/karvex-receive-bench-XXXXXX";
};

/** The 300 program dumps of a bank, numbered 0-299. */
std::vector<juce::MemoryBlock> makeDumps()
{
    std::vector<juce::MemoryBlock> dumps;
    std::vector<juce::uint8> record ((size_t) kProgramRecordSize);

    for (int n = 0; n < programs; ++n)
    {
        for (size_t i = 0; i < record.size(); ++i)
            record[i] = (juce::uint8) ((i * 37 + (size_t) n * 101) & 0xFF);

        dumps.push_back (SysEx::makeProgramDump (1, n, record.data(), record.size()));
    }

    return dumps;
}

/** Wakes the waiting benchmark whenever the model posts an event. */
struct EventWaiter : public stateListener
{
    void eventsQueued() override   { posted.signal(); }
    juce::WaitableEvent posted;
};

/** A model whose saved ports are an in-memory synthesizer that answers every
    program request at once with the prepared dump. */
struct ModelAndSynth
{
    ModelAndSynth()
    {
        static ReceiveHome home;

        toPlugin = backend->addInput ("Bench Synth");
        fromPlugin = backend->addOutput ("Bench Synth");
        fromPlugin->setRecording (false);
        fromPlugin->setReceiver ([this] (const juce::uint8* data, int size) { answer (data, size); });

        model = std::make_unique<MidiCntrState>();
        model->selectInputPort (1);
        model->selectOutputPort (1);
        model->addStateListener (&waiter);
    }

    ~ModelAndSynth()
    {
        model->removeStateListener (&waiter);
        fromPlugin->setReceiver ({});
        model.reset();
    }

    void answer (const juce::uint8* data, int size)
    {
        if (size == requestBytes && data[SysEx::functionByte] == SysExFunction::ProgramDumpRequest)
        {
            const int number = data[7] + data[8] * 128;
            if (number < programs)
                toPlugin->send (dumps[(size_t) number]);
        }
    }

    /** Runs one receive of the whole bank; false when it stalls. */
    bool receiveBank()
    {
        model->takeEvents();
        model->bankTransferRunning = true;
        model->dumpsToBank = true;
        model->sendSysExRequest (SysExFunction::ProgramDumpRequest, 0);

        const auto done = EventCode::make (EventCode::BankReceiveDone);
        bool finished = false;

        while (! finished)
        {
            if (! waiter.posted.wait (waitMs))
                break;

            for (auto code : model->takeEvents())
                finished = finished || code == done;
        }

        model->bankTransferRunning = false;
        model->dumpsToBank = false;
        return finished;
    }

    std::shared_ptr<VirtualMidiBackend> backend = std::make_shared<VirtualMidiBackend>();
    ScopedDefaultMidiBackend installed { backend };
    std::shared_ptr<VirtualMidiInput> toPlugin;
    std::shared_ptr<VirtualMidiOutput> fromPlugin;
    const std::vector<juce::MemoryBlock> dumps = makeDumps();
    EventWaiter waiter;
    std::unique_ptr<MidiCntrState> model;
};

//==============================================================================
void Receive_BankFromSynthAnsweringAtOnce (benchmark::State& state)
{
    ModelAndSynth rig;

    for (auto _ : state)
    {
        if (! rig.receiveBank())
        {
            state.SkipWithError ("the bank receive stalled");
            break;
        }
    }

    reportRates (state);
}
BENCHMARK (Receive_BankFromSynthAnsweringAtOnce)->Unit (benchmark::kMillisecond)->UseRealTime();

void Baseline_DispatchDumps (benchmark::State& state)
{
    ModelAndSynth rig;
    std::vector<juce::MidiMessage> messages;
    for (const auto& d : rig.dumps)
        messages.emplace_back (d.getData(), (int) d.getSize());

    // Dumps stored in the bank, no editor's receive: nothing is requested.
    rig.model->dumpsToBank = true;

    for (auto _ : state)
    {
        for (const auto& m : messages)
            rig.model->handleIncomingMidiMessage (nullptr, m);

        benchmark::DoNotOptimize (rig.model->workingBank->data.data());
    }

    rig.model->dumpsToBank = false;
    reportRates (state);
}
BENCHMARK (Baseline_DispatchDumps)->Unit (benchmark::kMillisecond)->UseRealTime();

} // namespace
