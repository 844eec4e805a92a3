#pragma once

#include "midi/ProgramPacking.h"

#include <juce_core/juce_core.h>

#include <array>

namespace karvex
{

/** The synthesizer's SysEx functions (byte 6 of its messages). */
namespace SysExFunction
{
    enum : int
    {
        PlainRequest               = 0x0E,   // header and F7; nothing in the system asks for it
        CurrentProgramDumpRequest  = 0x10,
        NumberedRequest            = 0x11,   // header, number, F7; nothing in the system asks for it
        ProgramDumpRequest         = 0x1C,
        CurrentProgramDump         = 0x40,
        ParameterChange            = 0x41,
        ProgramDump                = 0x4C,
        IgnoredFromSynth           = 0x51
    };
}

/** Bytes and sizes of the synthesizer's SysEx messages:
    F0 42 (30 + channel - 1) 00 01 18 function ... F7. */
namespace SysEx
{
    constexpr juce::uint8 start = 0xF0;
    constexpr juce::uint8 end = 0xF7;
    constexpr juce::uint8 zoltId = 0x42;
    constexpr juce::uint8 formatBase = 0x30;                  // + channel - 1
    constexpr juce::uint8 modelId[3] = { 0x00, 0x01, 0x18 };

    constexpr int headerSize = 7;                             // up to and with the function byte
    constexpr int functionByte = 6;
    constexpr int plainRequestSize = 8;
    constexpr int numberedRequestSize = 10;
    constexpr int parameterChangeSize = 15;

    // Positions in the parameter change.
    constexpr int pagePosition = 7;
    constexpr int indexPosition = 9;
    constexpr int valuePosition = 11;

    /** The signed value travels as a 21-bit two's-complement number. */
    constexpr int valueRange = 0x200000;
    /** Received raw values above this count as negative: the sign bit of the
        21 bits, as the values are sent. Every value a parameter can hold
        (the vocoder bands go up to 32,767) comes back as it was sent. */
    constexpr int largestPositiveReceived = valueRange / 2 - 1;

    /** The arpeggiator's eight step switches: step s (0 = the first step)
        is index s past the address of "STEPS" on its page, and bit 7 - s of
        the "STEPS" value (the first step is the top bit, 128). */
    constexpr int stepCount = 8;
    constexpr int stepBit (int step) noexcept   { return 1 << (stepCount - 1 - step); }

    /** The universal identity request, sent to every device. */
    constexpr juce::uint8 identityRequest[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };

    /** The header's format byte: channel 1-16 gives 30-3F; below 1 counts as
        1 and above 16 as 16, so the byte stays a data byte. */
    juce::uint8 formatByte (int channel) noexcept;

    /** Writes the seven header bytes. */
    void writeHeader (juce::uint8* out, int channel, int function) noexcept;

    /** The three value bytes of a parameter change, least significant first. */
    std::array<juce::uint8, 3> encodeValue (int value) noexcept;

    /** The value of three received value bytes; raw values from 0x100000 on
        are negative. */
    int decodeValue (juce::uint8 b0, juce::uint8 b1, juce::uint8 b2) noexcept;

    /** A parameter change (function 0x41) of a page, index and value. */
    std::array<juce::uint8, parameterChangeSize> makeParameterChange (int channel, int page, int index, int value) noexcept;

    /** A current-program dump (374 bytes) and a numbered program dump (376
        bytes) of a program record. */
    juce::MemoryBlock makeCurrentProgramDump (int channel, const juce::uint8* record, size_t length);
    juce::MemoryBlock makeProgramDump (int channel, int number, const juce::uint8* record, size_t length);
}

} // namespace karvex
