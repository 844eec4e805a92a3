// The host's state calls and parameter automation. Baselines in the same run:
// copying the state's bytes, and a plain store into the parameter table.
#include "plugin/KarvexAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <cstring>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
karvex::KarvexAudioProcessor& sharedProcessor()
{
    static karvex::KarvexAudioProcessor processor;
    return processor;
}
}

static void BM_GetStateInformation (benchmark::State& state)
{
    auto& p = sharedProcessor();
    for (auto _ : state)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
}
BENCHMARK (BM_GetStateInformation);

static void BM_SetStateInformation (benchmark::State& state)
{
    auto& p = sharedProcessor();
    juce::MemoryBlock block;
    p.getStateInformation (block);
    for (auto _ : state)
        p.setStateInformation (block.getData(), (int) block.getSize());
    p.model.takeEvents();
}
BENCHMARK (BM_SetStateInformation);

static void BM_Baseline_CopyStateBytes (benchmark::State& state)
{
    std::vector<char> from (95141, 1), to (95141);
    for (auto _ : state)
    {
        std::memcpy (to.data(), from.data(), from.size());
        benchmark::DoNotOptimize (to.data());
    }
}
BENCHMARK (BM_Baseline_CopyStateBytes);

// One automation step per iteration, alternating two values so every call
// stores (no output port is open, so this is our own cost without the wire).
static void BM_SetParameter (benchmark::State& state)
{
    auto& p = sharedProcessor();
    const int index = (int) state.range (0);
    bool flip = false;
    for (auto _ : state)
    {
        p.setParameter (index, flip ? 0.25f : 0.75f);
        flip = ! flip;
    }
    p.model.takeEvents();
    state.SetLabel (p.getParameterName (index).toStdString());
}
BENCHMARK (BM_SetParameter)->Arg (14)->Arg (28 - 6)->Arg (1)->Arg (300)->Arg (1001)->Arg (1256);

static void BM_Baseline_TableStore (benchmark::State& state)
{
    auto& table = sharedProcessor().model.parameterTable;
    int v = 0;
    for (auto _ : state)
    {
        table.value[20] = (v ^= 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_Baseline_TableStore);

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
