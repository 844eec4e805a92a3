#pragma once

// What a benchmark of bytes for the synthesizer reports beside its own time:
// how long the same bytes take on a MIDI cable.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace bench_wire
{
/** A MIDI cable's rate: 31250 bits a second, ten bits a byte. */
inline constexpr double bytesPerSecondOnTheWire = 31'250.0 / 10.0;

/** Adds the wire time of BYTES (each iteration's) to the benchmark's counters. */
inline void reportWireTime (benchmark::State& state, size_t bytes)
{
    state.counters["wire_ms"] = 1000.0 * (double) bytes / bytesPerSecondOnTheWire;
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) bytes);
}
} // namespace bench_wire
