// The program codec, the 7-bit packing and a whole-bank import. Each case
// carries two baselines measured in the same run: a plain copy of the same
// bytes (its own benchmark, "Baseline_Copy...") and, as the counter wire_ms,
// the time the same bytes take on a MIDI cable at 31,250 baud (10 bits a
// byte), which is what a dump from the synthesizer costs anyway.
#include "WireTime.h"
#include "midi/ProgramPacking.h"
#include "model/Bank_Program.h"
#include "model/FactoryImages.h"
#include "model/ParameterTable.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

using namespace karvex;
using bench_wire::reportWireTime;

namespace
{

std::vector<juce::uint8> factoryProgram (int n)
{
    const auto image = getFactoryImage (1);
    const auto* p = image.data + FactoryImage::programsOffset + n * FactoryImage::recordSize;
    return std::vector<juce::uint8> (p, p + FactoryImage::recordSize);
}

std::vector<juce::uint8> numberedDump (const std::vector<juce::uint8>& record, int number)
{
    std::vector<juce::uint8> dump { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x4C,
                                    (juce::uint8) (number % 128), (juce::uint8) (number / 128) };
    const auto packed = packProgramData (record.data(), record.size());
    const auto* p = static_cast<const juce::uint8*> (packed.getData());
    dump.insert (dump.end(), p, p + packed.getSize());
    dump.push_back (0xF7);
    return dump;
}

juce::MemoryBlock bankOfDumps()
{
    juce::MemoryBlock block;
    for (int n = 0; n < 300; ++n)
    {
        const auto dump = numberedDump (factoryProgram (n), n);
        block.append (dump.data(), dump.size());
    }
    return block;
}

void copyBaseline (benchmark::State& state, size_t bytes)
{
    std::vector<juce::uint8> from (bytes, 0x55), to (bytes);
    for (auto _ : state)
    {
        std::memcpy (to.data(), from.data(), bytes);
        benchmark::DoNotOptimize (to.data());
        benchmark::ClobberMemory();
    }
    reportWireTime (state, bytes);
}
}

static void BM_DecodeProgram (benchmark::State& state)
{
    auto table = std::make_unique<ParameterTable>();
    table->modelVariant = 1;
    const auto record = factoryProgram (17);
    for (auto _ : state)
    {
        table->decodeProgram (record.data(), record.size());
        benchmark::ClobberMemory();
    }
    reportWireTime (state, (size_t) kProgramDumpSize);
}
BENCHMARK (BM_DecodeProgram);

static void BM_EncodeProgram (benchmark::State& state)
{
    auto table = std::make_unique<ParameterTable>();
    const auto record = factoryProgram (17);
    table->decodeProgram (record.data(), record.size());
    for (auto _ : state)
        benchmark::DoNotOptimize (table->encodeProgram());
    reportWireTime (state, (size_t) kProgramDumpSize);
}
BENCHMARK (BM_EncodeProgram);

static void BM_PackProgram (benchmark::State& state)
{
    const auto record = factoryProgram (42);
    for (auto _ : state)
        benchmark::DoNotOptimize (packProgramData (record.data(), record.size()));
    reportWireTime (state, (size_t) kProgramDumpSize);
}
BENCHMARK (BM_PackProgram);

static void BM_UnpackProgramDump (benchmark::State& state)
{
    const auto dump = numberedDump (factoryProgram (42), 42);
    for (auto _ : state)
        benchmark::DoNotOptimize (unpackProgramDump (dump.data(), dump.size()));
    reportWireTime (state, dump.size());
}
BENCHMARK (BM_UnpackProgramDump);

static void BM_Baseline_CopyOneDump (benchmark::State& state)     { copyBaseline (state, (size_t) kProgramDumpSize); }
BENCHMARK (BM_Baseline_CopyOneDump);

// The block is emptied by every import, so each round copies it first; the
// copy is measured on its own below.
static void BM_ImportBankOf300Dumps (benchmark::State& state)
{
    const auto source = bankOfDumps();
    Bank_Program bank ("", 1);
    for (auto _ : state)
    {
        auto block = source;
        bank.importBankData (block);
        benchmark::ClobberMemory();
    }
    reportWireTime (state, source.getSize());
}
BENCHMARK (BM_ImportBankOf300Dumps);

static void BM_ImportPlainBank (benchmark::State& state)
{
    const auto programs = getFactoryPrograms (1);
    const juce::MemoryBlock source (programs.data, programs.size);
    Bank_Program bank ("", 1);
    for (auto _ : state)
    {
        auto block = source;
        bank.importBankData (block);
        benchmark::ClobberMemory();
    }
    reportWireTime (state, source.getSize());
}
BENCHMARK (BM_ImportPlainBank);

static void BM_Baseline_CopyBankOf300Dumps (benchmark::State& state)   { copyBaseline (state, (size_t) Bank_Program::dumpBankSize); }
BENCHMARK (BM_Baseline_CopyBankOf300Dumps);
