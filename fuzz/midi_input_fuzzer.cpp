// libFuzzer target: arbitrary byte streams, cut into arbitrary pieces, through
// the model's MIDI input callbacks (the path every byte from the synthesizer's
// cable takes). Built with -fsanitize=fuzzer,address by scripts/fuzz.sh; any
// crash, read out of bounds or broken invariant (the banks stay 94,800 bytes,
// the channel 1-16, the SysEx being collected bounded) stops the run.
//
// The input layout is told in fuzz/MidiInputFeed.h.
#include "fuzz/MidiInputFeed.h"

#include "support/VirtualMidiBackend.h"

#include <cstdio>
#include <cstdlib>

namespace
{
juce::ScopedJuceInitialiser_GUI* juceRunning = nullptr;
karvex::MidiCntrState* model = nullptr;

void setUp()
{
    // A settings folder of its own (the model reads and writes its files
    // there), no real MIDI devices, and JUCE's message manager as in a host.
    static char home[] = "/tmp/karvex-fuzz-home-XXXXXX";
    if (const char* made = ::mkdtemp (home))
    {
        ::setenv ("HOME", made, 1);
        ::unsetenv ("XDG_CONFIG_HOME");
    }

    karvex::setDefaultMidiBackend (std::make_shared<karvex::VirtualMidiBackend>());

    // Both live for the whole run; the process ends without tearing them down.
    juceRunning = new juce::ScopedJuceInitialiser_GUI();
    model = new karvex::MidiCntrState();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto wrong = karvex::fuzzing::feedMidiInput (*model, data, size);

    if (! wrong.empty())
    {
        std::fprintf (stderr, "invariant broken: %s\n", wrong.c_str());
        std::abort();
    }

    return 0;
}
