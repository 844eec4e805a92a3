#pragma once

// What every fuzz target needs around it: a settings folder of its own, MIDI
// devices that are not the machine's, and JUCE's message manager. The unit
// tests' main does the same for the corpus replay test, so the target bodies
// (the *Target.h headers beside this one) run the same way in both.

#include "support/VirtualMidiBackend.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "../tests/support/MessageLoop.h"

namespace karvex::fuzz
{

/** Once per fuzzer process, before the first input: HOME points at a fresh
    folder (JUCE's settings folder is ~/.config on Linux) in /dev/shm when it
    exists, since the file targets write and read a file per input; the folder
    is removed at exit. */
inline void setUpFuzzerProcess()
{
    static std::string home;

    if (! home.empty())
        return;

    const char* base = juce::File ("/dev/shm").isDirectory() ? "/dev/shm" : "/tmp";
    std::string folderTemplate = std::string (base) + "/karvex-fuzz-home-XXXXXX";

    if (const char* made = ::mkdtemp (folderTemplate.data()))
    {
        home = made;
        ::setenv ("HOME", made, 1);
        std::atexit ([] { juce::File (home).deleteRecursively(); });
    }

    setDefaultMidiBackend (std::make_shared<VirtualMidiBackend>());
    juce::MessageManager::getInstance();
}

/** Delivers the messages the last inputs posted (change messages, async
    updates), as a host's message loop would; without it they pile up in
    JUCE's queue for the whole run. Every few inputs, since a pass over an
    empty queue sleeps a millisecond. */
inline void deliverPendingMessages()
{
    static int inputs = 0;

    if (++inputs % 32 == 0)
        karvex::dispatchPendingMessages();
}

/** A fuzz target's verdict on one input: empty when every check held. */
using Verdict = juce::String;

/** Ends a fuzzer run on a broken check, so libFuzzer keeps the input. */
inline int reportVerdict (const Verdict& verdict)
{
    if (verdict.isNotEmpty())
    {
        std::fprintf (stderr, "karvex fuzz check failed: %s\n", verdict.toRawUTF8());
        std::abort();
    }

    return 0;
}

/** The input as a block of exactly its own size: a parser that reads one byte
    past the end of its data then reads past a heap block, where
    AddressSanitizer sees it, also when the bytes came from a file. */
inline juce::HeapBlock<std::uint8_t> exactCopy (const std::uint8_t* data, size_t size)
{
    juce::HeapBlock<std::uint8_t> copy (size);   // malloc (0) too: a zero-size block
    if (size > 0)
        std::memcpy (copy.get(), data, size);
    return copy;
}

} // namespace karvex::fuzz
