#pragma once

#include <juce_core/juce_core.h>

namespace karvex
{

/** One 32-bit value that tells the editor something changed. Values from
    0x0FF00000 up are kind codes (kind in bits 20-31, payload in bits 0-19);
    smaller values are MIDI-like (status byte in bits 20-27, first data byte in
    bits 7-13, second in bits 0-6). Codes carry no pointers: the editor reads the
    details from the model when it handles them. */
namespace EventCode
{
    using Code = juce::uint32;

    enum Kind : juce::uint32
    {
        ParameterChanged = 0x100,
        ProgramLoaded    = 0x400,
        InquirySent      = 0x410,
        InquiryAnswered  = 0x411,
        VelocityChanged  = 0x421,
        OctaveChanged    = 0x422,
        ToggleBankList   = 0x423,
        ToggleBankListToo = 0x424,   // handled like ToggleBankList; nothing posts it
        BankReceiveDone  = 0x430,
        ProgramReceived  = 0x440,
        BankChanged      = 0x460,
        ChannelChanged   = 0x480,
        ProgramSelected  = 0x500,
        OpenOscSelect    = 0x600
    };

    constexpr Code firstKindCode = 0x0FF00000;
    constexpr Code payloadMask = 0xFFFFF;

    /** A kind code with its payload (parameter id, reason or program number). */
    constexpr Code make (Kind kind, juce::uint32 payload = 0) noexcept
    {
        return (juce::uint32 (kind) << 20) | (payload & payloadMask);
    }

    constexpr bool isKindCode (Code c) noexcept        { return c >= firstKindCode; }
    constexpr juce::uint32 kindOf (Code c) noexcept    { return c >> 20; }
    constexpr juce::uint32 groupOf (Code c) noexcept   { return kindOf (c) & ~0xFu; }
    constexpr juce::uint32 subCodeOf (Code c) noexcept { return kindOf (c) & 0xFu; }
    constexpr juce::uint32 payloadOf (Code c) noexcept { return c & payloadMask; }

    /** A MIDI-like code: status byte (type and channel 0-15) and two data bytes. */
    constexpr Code midi (int status, int data1, int data2) noexcept
    {
        return (juce::uint32 (status & 0xFF) << 20) | (juce::uint32 (data1 & 0x7F) << 7) | juce::uint32 (data2 & 0x7F);
    }

    /** channel is a MIDI channel 1-16. */
    constexpr Code controller (int channel, int number, int value) noexcept  { return midi (0xB0 + channel - 1, number, value); }
    constexpr Code pitchBend (int channel, int bend14) noexcept               { return midi (0xE0 + channel - 1, 0, bend14 >> 7); }
    constexpr Code noteOn (int channel, int note, int velocity) noexcept      { return midi (0x90 + channel - 1, note, velocity); }
    constexpr Code noteOff (int channel, int note) noexcept                   { return midi (0x80 + channel - 1, 0, note); }

    constexpr int midiTypeOf (Code c) noexcept     { return int ((c >> 24) & 0xF); }
    constexpr int midiChannelOf (Code c) noexcept  { return int ((c >> 20) & 0xF); }   // 0-15
    constexpr int midiData1Of (Code c) noexcept    { return int ((c >> 7) & 0x7F); }
    constexpr int midiData2Of (Code c) noexcept    { return int (c & 0x7F); }
}

} // namespace karvex
