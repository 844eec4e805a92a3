// Bank transfers through the plug-in window, beside the wire time of the same
// bytes (a 376-byte dump at 3,125 bytes per second: 120 ms a program, 36 s a
// bank of 300).
//
//   Transfer_ReceiveAllThroughTheWindow  "Receive All Banks" from the window's
//       start to its end: the model's handling of each dump, the window's
//       drain of the events and the progress box's steps, against an
//       in-memory synthesizer that answers every request at once.
//   Transfer_TransmitStep                one step of a bank transmission: the
//       working-bank program made into a dump, sent, and the box stepped.
#include "midi/SysExMessages.h"
#include "plugin/KarvexAudioProcessor.h"
#include "support/VirtualMidiBackend.h"
#include "ui/editor/KarvexAudioProcessorEditor.h"
#include "ui/editor/MainComp.h"
#include "ui/editor/ProgBar.h"

#include <benchmark/benchmark.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

using namespace karvex;

namespace
{
constexpr double wireBytesPerSecond = 3125.0;
constexpr int bankPrograms = Bank_Program::programCount;

struct WindowAndSynth
{
    WindowAndSynth()
    {
        toPlugin = backend->addInput ("Bench Synth");
        fromPlugin = backend->addOutput ("Bench Synth");
        fromPlugin->setRecording (false);
        fromPlugin->setReceiver ([this] (const juce::uint8* data, int size) { answer (data, size); });

        std::vector<juce::uint8> record ((size_t) kProgramRecordSize);
        for (int n = 0; n < bankPrograms; ++n)
        {
            for (size_t i = 0; i < record.size(); ++i)
                record[i] = (juce::uint8) ((i * 37 + (size_t) n * 101) & 0xFF);
            dumps.push_back (SysEx::makeProgramDump (1, n, record.data(), record.size()));
        }

        processor = std::make_unique<KarvexAudioProcessor>();
        processor->model.selectInputPort (1);
        processor->model.selectOutputPort (1);
        editor.reset (dynamic_cast<KarvexAudioProcessorEditor*> (processor->createEditor()));
    }

    ~WindowAndSynth()
    {
        fromPlugin->setReceiver ({});
        editor.reset();
        processor.reset();
    }

    void answer (const juce::uint8* data, int size)
    {
        if (answering && size == SysEx::numberedRequestSize && data[SysEx::functionByte] == SysExFunction::ProgramDumpRequest)
        {
            const int number = data[7] + data[8] * 128;
            if (number < bankPrograms)
                toPlugin->send (dumps[(size_t) number]);
        }
    }

    MainComp& main()   { return editor->getMainComp(); }

    /** One receive of all banks through the window; false when it stalls. */
    bool receiveAll()
    {
        main().startBankTransfer (1003);

        auto lastProgress = juce::Time::getMillisecondCounterHiRes();
        int lastStep = -1;

        while (main().progressBox != nullptr)
        {
            main().handleUpdateNowIfNeeded();

            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::yield();

            const int step = main().progressBox != nullptr ? main().progressBox->currentStep : bankPrograms;

            if (step != lastStep)
            {
                lastStep = step;
                lastProgress = juce::Time::getMillisecondCounterHiRes();
            }
            else if (juce::Time::getMillisecondCounterHiRes() - lastProgress > 10000.0)
            {
                main().stopBankTransfer();
                return false;
            }
        }

        return true;
    }

    std::shared_ptr<VirtualMidiBackend> backend = std::make_shared<VirtualMidiBackend>();
    ScopedDefaultMidiBackend installed { backend };
    std::shared_ptr<VirtualMidiInput> toPlugin;
    std::shared_ptr<VirtualMidiOutput> fromPlugin;
    std::vector<juce::MemoryBlock> dumps;
    std::atomic<bool> answering { true };
    std::unique_ptr<KarvexAudioProcessor> processor;
    std::unique_ptr<KarvexAudioProcessorEditor> editor;
};

void Transfer_ReceiveAllThroughTheWindow (benchmark::State& state)
{
    WindowAndSynth rig;

    for (auto _ : state)
    {
        if (! rig.receiveAll())
        {
            state.SkipWithError ("the receive stalled");
            break;
        }
    }

    state.counters["programs_per_s"] = benchmark::Counter ((double) bankPrograms * (double) state.iterations(),
                                                          benchmark::Counter::kIsRate);
    state.counters["wire_programs_per_s"] = wireBytesPerSecond / (double) kProgramDumpSize;
}
BENCHMARK (Transfer_ReceiveAllThroughTheWindow)->Unit (benchmark::kMillisecond)->UseRealTime();

void Transfer_TransmitStep (benchmark::State& state)
{
    WindowAndSynth rig;
    rig.answering = false;

    for (auto _ : state)
    {
        if (rig.main().progressBox == nullptr)
        {
            state.PauseTiming();
            rig.main().startBankTransfer (103);
            state.ResumeTiming();
        }

        rig.main().timerCallback();
    }

    rig.main().stopBankTransfer();
    state.counters["wire_ms_per_step"] = 1000.0 * (double) kProgramDumpSize / wireBytesPerSecond;
}
BENCHMARK (Transfer_TransmitStep)->Unit (benchmark::kMicrosecond);
} // namespace
