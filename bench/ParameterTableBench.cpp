// Building the table happens once per plug-in instance, as part of opening a
// project. The baseline is a plain copy of the same amount of memory.
#include "model/ParameterTable.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

static void BM_ConstructParameterTable (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto table = std::make_unique<karvex::ParameterTable>();
        benchmark::DoNotOptimize (table.get());
    }
}
BENCHMARK (BM_ConstructParameterTable);

static void BM_Baseline_CopyTableSizedMemory (benchmark::State& state)
{
    std::vector<char> from (sizeof (karvex::ParameterTable), 1), to (sizeof (karvex::ParameterTable));
    for (auto _ : state)
    {
        std::memcpy (to.data(), from.data(), from.size());
        benchmark::DoNotOptimize (to.data());
    }
}
BENCHMARK (BM_Baseline_CopyTableSizedMemory);
