#include "model/ParameterTable.h"

// Stand-in codec: a record of zeros and no decoding, until the codec lands.
namespace karvex
{

void ParameterTable::decodeProgram (const juce::uint8*, size_t) {}

std::vector<juce::uint8> ParameterTable::encodeProgram() const
{
    return std::vector<juce::uint8> ((size_t) programRecordSize, 0);
}

void ParameterTable::applyOscType (int, int) {}

} // namespace karvex
