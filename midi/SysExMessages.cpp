/*
 * Builds the synthesizer's SysEx messages in memory and converts parameter values to and from
 * their three wire bytes. Each message starts with writeHeader, gets its payload at fixed
 * positions and ends with F7. Numbers are split into 7-bit parts, low part first, because a byte
 * with its top bit set would not be a data byte inside a SysEx message. Program records get the
 * same treatment from packProgramData before they are copied in.
 */
#include "midi/SysExMessages.h"

namespace karvex
{
namespace SysEx
{

namespace
{
    constexpr int sevenBits = 0x7F;
    constexpr int bitsPerByte = 7;
}

juce::uint8 formatByte (int channel) noexcept
{
    return (juce::uint8) (formatBase + juce::jlimit (1, 16, channel) - 1);
}

// The caller's buffer must have room for seven bytes.
void writeHeader (juce::uint8* out, int channel, int function) noexcept
{
    out[0] = start;
    out[1] = zoltId;
    out[2] = formatByte (channel);
    out[3] = modelId[0];
    out[4] = modelId[1];
    out[5] = modelId[2];
    out[6] = (juce::uint8) (function & sevenBits);
}

std::array<juce::uint8, 3> encodeValue (int value) noexcept
{
    // Two's complement in 21 bits: masking the int gives the same bits.
    const auto w = (unsigned int) value & (unsigned int) (valueRange - 1);
    // 1000 becomes 68 07 00 and -1 becomes 7F 7F 7F. A value outside the 21-bit range wraps
    // without notice.
    return { (juce::uint8) (w & sevenBits),
             (juce::uint8) ((w >> bitsPerByte) & sevenBits),
             (juce::uint8) ((w >> (2 * bitsPerByte)) & sevenBits) };
}

int decodeValue (juce::uint8 b0, juce::uint8 b1, juce::uint8 b2) noexcept
{
    const int raw = (b0 & sevenBits) | ((b1 & sevenBits) << bitsPerByte) | ((b2 & sevenBits) << (2 * bitsPerByte));
    // 7F 7F 7F gives raw 2097151, which is above 1048575, so 2097152 is subtracted and -1 comes
    // back.
    return raw <= largestPositiveReceived ? raw : raw - valueRange;
}

std::array<juce::uint8, parameterChangeSize> makeParameterChange (int channel, int page, int index, int value) noexcept
{
    std::array<juce::uint8, parameterChangeSize> m {};
    writeHeader (m.data(), channel, SysExFunction::ParameterChange);

    // Page 2, index 5 and value 100 fill bytes 7 to 13 with 02 00 05 00 64 00 00.
    m[pagePosition]      = (juce::uint8) (page & sevenBits);
    m[pagePosition + 1]  = (juce::uint8) ((page >> bitsPerByte) & sevenBits);
    m[indexPosition]     = (juce::uint8) (index & sevenBits);
    m[indexPosition + 1] = (juce::uint8) ((index >> bitsPerByte) & sevenBits);

    const auto v = encodeValue (value);
    m[valuePosition]     = v[0];
    m[valuePosition + 1] = v[1];
    m[valuePosition + 2] = v[2];
    m[parameterChangeSize - 1] = end;
    return m;
}

juce::MemoryBlock makeCurrentProgramDump (int channel, const juce::uint8* record, size_t length)
{
    juce::MemoryBlock m ((size_t) kCurrentProgramDumpSize, true);
    auto* out = static_cast<juce::uint8*> (m.getData());

    writeHeader (out, channel, SysExFunction::CurrentProgramDump);
    // The packed block is a temporary that lives until the copy is done. The copy does not resize
    // m, so out still points into it afterwards.
    m.copyFrom (packProgramData (record, length).getData(), kCurrentProgramDumpDataOffset, (size_t) kPackedProgramSize);
    out[kCurrentProgramDumpSize - 1] = end;
    return m;
}

juce::MemoryBlock makeProgramDump (int channel, int number, const juce::uint8* record, size_t length)
{
    juce::MemoryBlock m ((size_t) kProgramDumpSize, true);
    auto* out = static_cast<juce::uint8*> (m.getData());

    writeHeader (out, channel, SysExFunction::ProgramDump);
    // Number 200 is sent as 48 01. Bits above the fourteenth are dropped.
    out[headerSize]     = (juce::uint8) (number & sevenBits);
    out[headerSize + 1] = (juce::uint8) ((number >> bitsPerByte) & sevenBits);
    m.copyFrom (packProgramData (record, length).getData(), kProgramDumpDataOffset, (size_t) kPackedProgramSize);
    out[kProgramDumpSize - 1] = end;
    return m;
}

} // namespace SysEx
} // namespace karvex
