#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace karvex
{

/** Rounding of times and sample positions, shared by the model's host-MIDI
    path and the audio callbacks. Cheap and allocation-free. */
namespace Rounding
{
    /** Nearest integer, ties to the even one (465.5 gives 466, 464.5 464),
        whatever rounding mode the host left the FPU in. Values outside the
        64-bit range are limited to it; NaN gives 0. */
    inline juce::int64 roundHalfEven (double x) noexcept
    {
        constexpr double limit = 9.0e18;

        if (! (x == x))
            return 0;

        x = juce::jlimit (-limit, limit, x);
        const double lower = std::floor (x);
        const double fraction = x - lower;
        auto result = (juce::int64) lower;

        if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0))
            ++result;

        return result;
    }

    /** Nearest integer, a fraction of one half or more rounding up. */
    inline juce::int64 roundHalfUp (double x) noexcept
    {
        constexpr double limit = 9.0e18;

        if (! (x == x))
            return 0;

        return (juce::int64) std::floor (juce::jlimit (-limit, limit, x) + 0.5);
    }
}

} // namespace karvex
