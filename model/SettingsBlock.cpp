#include "model/SettingsBlock.h"

#include <cstring>

namespace karvex
{

juce::MemoryBlock SettingsBlock::makeDefaults()
{
    SettingsBlock b;
    b.bytes.setSize ((size_t) size, true);
    b.setByte (0, 0xFF);
    b.setByte (1, 0xFF);
    b.setByte (2, 0xFF);
    b.setByte (3, 100);
    b.setByte (programChangeByte, 1);
    b.setInt (editPageZoom, 1000);
    b.setInt (editorZoom, 1);
    b.setByte (modelVariantByte, 1);
    b.setByte (keyboardVelocityByte, defaultVelocity);
    return b.bytes;
}

const std::vector<RecordPart>& SettingsBlock::fieldsChangedTogether()
{
    static const std::vector<RecordPart> parts
    {
        windowLayout,
        { (size_t) latencyMarker, 4 },
        { (size_t) latencyEntries, (size_t) (latencyEntry6 + 4 - latencyEntries) },
    };

    return parts;
}

juce::MemoryBlock SettingsBlock::getPart (RecordPart part) const
{
    if (part.start >= bytes.getSize())
        return {};

    return { static_cast<const char*> (bytes.getData()) + part.start, juce::jmin (part.length, bytes.getSize() - part.start) };
}

void SettingsBlock::setPart (RecordPart part, const juce::MemoryBlock& partBytes) noexcept
{
    if (part.start >= bytes.getSize())
        return;

    const auto length = juce::jmin (part.length, partBytes.getSize(), bytes.getSize() - part.start);
    std::memcpy (static_cast<char*> (bytes.getData()) + part.start, partBytes.getData(), length);
}

int SettingsBlock::getInt (int position) const noexcept
{
    if (! holds (position, 4))
        return 0;

    auto* p = static_cast<const juce::uint8*> (bytes.getData()) + position;
    return (int) ((juce::uint32) p[0] << 24 | (juce::uint32) p[1] << 16 | (juce::uint32) p[2] << 8 | (juce::uint32) p[3]);
}

void SettingsBlock::setInt (int position, int value) noexcept
{
    if (! holds (position, 4))
        return;

    auto* p = static_cast<juce::uint8*> (bytes.getData()) + position;
    const auto v = (juce::uint32) value;
    p[0] = (juce::uint8) (v >> 24);
    p[1] = (juce::uint8) (v >> 16);
    p[2] = (juce::uint8) (v >> 8);
    p[3] = (juce::uint8) v;
}

int SettingsBlock::getByte (int position) const noexcept
{
    return holds (position, 1) ? (int) static_cast<const juce::uint8*> (bytes.getData())[position] : 0;
}

void SettingsBlock::setByte (int position, int value) noexcept
{
    if (holds (position, 1))
        static_cast<juce::uint8*> (bytes.getData())[position] = (juce::uint8) value;
}

//==============================================================================
juce::File getSettingsFile()
{
    return getSettingsFolder().getChildFile ("Vespiral_plugst.dat");
}

juce::File getDataFile (int modelVariant)
{
    return getSettingsFolder().getChildFile (modelVariant == 0 ? "Vespiral_data.dat" : "Vespiral_Talvi_data.dat");
}

} // namespace karvex
