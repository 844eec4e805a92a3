#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace karvex
{

/** Where each synthesizer parameter lives in the SysEx parameter change
    (page and index), and the way back. */
struct ParameterAddressMap
{
    static constexpr int size = 1000;
    static constexpr int indicesPerPage = 64;

    std::array<juce::uint16, size> pageOf {};
    std::array<juce::uint16, size> indexOf {};
    std::array<juce::uint16, size> parameterAt {};   // at page * 64 + index

    void build();

    /** The parameter id at an address, or -1 when none lives there. */
    int findParameter (int page, int index) const noexcept;
};

} // namespace karvex
