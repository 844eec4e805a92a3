// The instrument's audio callback at 48 kHz in blocks of 64 and 512 samples:
// idle, with MIDI clock, forwarding the host's MIDI, under automation, and
// while the synthesizer floods the model with notes and values; the control
// build's idle, under automation and under the flood.
//
// Reported per block: the time processBlock takes (the benchmark's own time
// column, manual timing of the callback alone), the block's duration and the
// share of it the callback used, and the allocations made per block on the
// audio thread and in the whole process (a counting allocator hook, below).
// Baseline in the same run: copying the block's audio, which is what a
// plug-in that only passes audio does at the least.
//
// Blocks are paced at real time, as a host calls them, so the relay and the
// MIDI output thread work in their steady state.
//
// The wire-rate rows put a MIDI cable's pace (3,125 bytes a second) behind
// the output and automate 1, 8 or 50 program parameters for 10 s of host
// time (in real time: the output's queue runs on the real clock). They add
// how far behind the host the synthesizer is when the host's time ends (the
// write then going out against when it was due), the most messages waiting
// at once (sampled after each block, and the most the output held once newer
// values had taken older ones' places), those still waiting at the end, and
// the lag of the last change once everything has drained (when it drains
// within a further 10 s).
#include "plugin/KarvexAudioProcessor.h"
#include "support/VirtualMidiBackend.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

// The counting allocator hook (this program's malloc family): allocations of
// the whole process, and of the audio thread while it is inside the callback.
#include "tests/support/CountingAllocator.h"

//==============================================================================
namespace
{
using namespace karvex;

constexpr double sampleRate = 48000.0;
constexpr double pacing = 1.0;      // blocks per block duration

/** A host transport that moves on by each block's length. */
struct MovingPlayHead : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        return info;
    }

    void advance (int samples)   { if (playing) ppq += samples * bpm / 60.0 / sampleRate; }

    double bpm = 120.0, ppq = 0.0;
    bool playing = false;
};

enum class Load { idle, clock, forward, automation, flood, wireAutomation };

/** Stands in for the MIDI input thread (the synthesizer's notes, controllers,
    pitch bend and parameter values) and for the message thread that drains
    the model's queues. */
class SynthFlood
{
public:
    explicit SynthFlood (MidiCntrState& m) : model (m), worker ([this] { run(); }) {}

    ~SynthFlood()
    {
        quit = true;
        worker.join();
    }

private:
    void run()
    {
        int step = 0;
        juce::Array<int> ids, values;

        while (! quit)
        {
            const int note = 36 + step % 48;
            model.handleSynthMessage (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100));
            model.handleSynthMessage (juce::MidiMessage::noteOff (1, note));
            model.handleSynthMessage (juce::MidiMessage::controllerEvent (1, 74, step % 128));
            model.handleSynthMessage (juce::MidiMessage::pitchWheel (1, (step * 97) % 16384));
            model.receiveValue (20 + step % 8, step % 40);

            if (++step % 16 == 0)
            {
                model.takePending (ids, values);
                model.takeEvents();
            }

            std::this_thread::sleep_for (std::chrono::microseconds (250));
        }
    }

    MidiCntrState& model;
    std::atomic<bool> quit { false };
    std::thread worker;
};

void runProcessBlock (benchmark::State& state, Load load, double bpm = 120.0,
                      BuildVariant variant = BuildVariant::instrument)
{
    const int blockSize = (int) state.range (0);
    const int lanes = load == Load::wireAutomation ? (int) state.range (1) : 50;

    auto backend = std::make_shared<VirtualMidiBackend>();
    ScopedDefaultMidiBackend installed (backend);
    auto synth = backend->addOutput ("Vespiral SIM");
    synth->setRecording (false);
    synth->setWireRate (load == Load::wireAutomation);

    KarvexAudioProcessor processor (variant);
    auto& model = processor.model;
    model.selectOutputPort (1);
    model.clockEnabled = load == Load::clock;

    MovingPlayHead playHead;
    playHead.bpm = bpm;
    playHead.playing = load == Load::clock;
    processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    std::unique_ptr<SynthFlood> flood;
    if (load == Load::flood)
        flood = std::make_unique<SynthFlood> (model);

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (8192);     // as the VST3 wrapper reserves its buffer

    juce::MidiBuffer hostEvents;
    for (int i = 0; i < 50; ++i)
    {
        hostEvents.addEvent (juce::MidiMessage::noteOn (1, 40 + i, (juce::uint8) 90), i * blockSize / 50);
        hostEvents.addEvent (juce::MidiMessage::noteOff (1, 40 + i), i * blockSize / 50);
    }

    const auto blockDuration = std::chrono::duration<double> (blockSize / sampleRate);
    const auto pace = std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockDuration / pacing);
    auto nextBlock = std::chrono::steady_clock::now();

    double callbackSeconds = 0;
    long long audioThreadAllocations = 0;
    int automationStep = 0;

    // One block as a host runs it; returns the callback's time in seconds.
    const auto oneBlock = [&]
    {
        audio.clear();
        midi.clear();

        if (load == Load::forward)
            midi.addEvents (hostEvents, 0, -1, 0);

        allocationsOnThisThread = 0;
        countingThisThread = true;
        const auto start = std::chrono::steady_clock::now();

        // A VST3 host's automation arrives in the same call, before the block.
        if (load == Load::automation || load == Load::wireAutomation)
        {
            JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
            for (int i = 0; i < lanes; ++i)
                processor.setParameter (7 + i, (float) ((automationStep + i) % 2) * 0.5f + 0.25f);
            JUCE_END_IGNORE_WARNINGS_GCC_LIKE
            ++automationStep;
        }

        processor.processBlock (audio, midi);

        const auto end = std::chrono::steady_clock::now();
        countingThisThread = false;
        benchmark::DoNotOptimize (midi.getNumEvents());

        playHead.advance (blockSize);
        nextBlock += pace;
        std::this_thread::sleep_until (nextBlock);
        return std::chrono::duration<double> (end - start).count();
    };

    // Warm-up: the transport starts, the relay and the output settle.
    for (int i = 0; i < 100; ++i)
        oneBlock();

    const auto processAllocationsBefore = allocationsInProcess.load();
    const int droppedBefore = processor.relay != nullptr ? processor.relay->getNumDropped() : 0;

    auto* output = model.ports->outputEntries[model.ports->selectedOutput]->openOutput.get();
    int mostWaiting = 0;
    output->resetMostWaiting();

    for (auto _ : state)
    {
        const double seconds = oneBlock();
        audioThreadAllocations += allocationsOnThisThread;
        callbackSeconds += seconds;
        state.SetIterationTime (seconds);
        mostWaiting = juce::jmax (mostWaiting, output->getNumPending());
    }

    flood.reset();

    if (load == Load::wireAutomation)
    {
        state.counters["behind_ms"] = juce::Time::getMillisecondCounterHiRes() - synth->getLastDueTime();
        state.counters["most_waiting"] = mostWaiting;
        state.counters["most_after_merge"] = output->getMostWaiting();
        state.counters["left_waiting"] = output->getNumPending();

        const auto drainEnd = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (output->getNumPending() > 0 && std::chrono::steady_clock::now() < drainEnd)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));

        state.counters["last_lag_ms"] = output->getNumPending() == 0 ? synth->getLastWrittenTime() - synth->getLastDueTime() : -1.0;
    }

    const double blocks = (double) state.iterations();
    state.counters["block_us"] = blockDuration.count() * 1.0e6;
    state.counters["load_%"] = 100.0 * callbackSeconds / blocks / blockDuration.count();

    if (allocationsCounted)
    {
        state.counters["allocs/block"] = (double) audioThreadAllocations / blocks;
        state.counters["allocs_all/block"] = (double) (allocationsInProcess.load() - processAllocationsBefore) / blocks;
    }

    // Items the relay could not take because the MIDI output fell behind
    // (only a flood far beyond what a MIDI cable carries gets there).
    state.counters["relay_dropped"] = processor.relay != nullptr ? processor.relay->getNumDropped() - droppedBefore : 0;
}

int iterationsFor (int blockSize)   { return blockSize <= 64 ? 2000 : 400; }
} // namespace

static void BM_ProcessBlock_Idle (benchmark::State& s)           { runProcessBlock (s, Load::idle); }
static void BM_ProcessBlock_Clock120 (benchmark::State& s)       { runProcessBlock (s, Load::clock, 120.0); }
static void BM_ProcessBlock_Clock300 (benchmark::State& s)       { runProcessBlock (s, Load::clock, 300.0); }
static void BM_ProcessBlock_Forward100 (benchmark::State& s)     { runProcessBlock (s, Load::forward); }
static void BM_ProcessBlock_Automation50 (benchmark::State& s)   { runProcessBlock (s, Load::automation); }
static void BM_ProcessBlock_SynthFlood (benchmark::State& s)     { runProcessBlock (s, Load::flood); }
static void BM_ProcessBlock_WireAutomation (benchmark::State& s) { runProcessBlock (s, Load::wireAutomation); }

static void BM_Baseline_CopyBlockAudio (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    juce::AudioBuffer<float> from (2, blockSize), to (2, blockSize);
    from.clear();

    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int ch = 0; ch < 2; ++ch)
            to.copyFrom (ch, 0, from, ch, 0, blockSize);
        benchmark::DoNotOptimize (to.getReadPointer (0));
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }

    state.counters["block_us"] = blockSize / sampleRate * 1.0e6;
}

#define KARVEX_BLOCK_BENCH(name) \
    BENCHMARK (name)->Arg (64)->Iterations (iterationsFor (64))->UseManualTime()->Unit (benchmark::kMicrosecond); \
    BENCHMARK (name)->Arg (512)->Iterations (iterationsFor (512))->UseManualTime()->Unit (benchmark::kMicrosecond)

BENCHMARK (BM_Baseline_CopyBlockAudio)->Arg (64)->Arg (512)->UseManualTime()->Unit (benchmark::kMicrosecond);
KARVEX_BLOCK_BENCH (BM_ProcessBlock_Idle);
KARVEX_BLOCK_BENCH (BM_ProcessBlock_Clock120);
KARVEX_BLOCK_BENCH (BM_ProcessBlock_Clock300);
KARVEX_BLOCK_BENCH (BM_ProcessBlock_Forward100);
KARVEX_BLOCK_BENCH (BM_ProcessBlock_Automation50);
KARVEX_BLOCK_BENCH (BM_ProcessBlock_SynthFlood);

// 10 s of host time in blocks of 64 at 48 kHz.
BENCHMARK (BM_ProcessBlock_WireAutomation)->Args ({ 64, 1 })->Args ({ 64, 8 })->Args ({ 64, 50 })
    ->Iterations (7500)->UseManualTime()->Unit (benchmark::kMicrosecond);

// The control build: no clock, the host's MIDI dropped, automation sent on
// the host's thread at once, the synthesizer's notes written to the host.
static void BM_ControlBlock_Idle (benchmark::State& s)           { runProcessBlock (s, Load::idle, 120.0, BuildVariant::control); }
static void BM_ControlBlock_Automation50 (benchmark::State& s)   { runProcessBlock (s, Load::automation, 120.0, BuildVariant::control); }
static void BM_ControlBlock_SynthFlood (benchmark::State& s)     { runProcessBlock (s, Load::flood, 120.0, BuildVariant::control); }

KARVEX_BLOCK_BENCH (BM_ControlBlock_Idle);
KARVEX_BLOCK_BENCH (BM_ControlBlock_Automation50);
KARVEX_BLOCK_BENCH (BM_ControlBlock_SynthFlood);
