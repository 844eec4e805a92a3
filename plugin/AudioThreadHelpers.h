#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>

namespace karvex
{

/** Small pieces of arithmetic and buffer work shared by the audio callbacks
    of both builds. All of them are cheap and allocate nothing. */
namespace AudioThreadHelpers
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

    /** A host sample rate in whole hertz, truncated (47999.9 gives 47999); a
        rate that is not a positive number gives 0. */
    inline int wholeHertz (double rate) noexcept
    {
        if (! (rate > 0.0))
            return 0;

        return rate >= (double) std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : (int) rate;
    }

    /** The plug-in makes no sound: the input channels pass as they are and
        every output channel beyond them is silenced for the block. */
    inline void clearOutputsBeyondInputs (const juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer) noexcept
    {
        const int lastChannel = juce::jmin (processor.getTotalNumOutputChannels(), buffer.getNumChannels());

        for (int ch = processor.getTotalNumInputChannels(); ch < lastChannel; ++ch)
            buffer.clear (ch, 0, buffer.getNumSamples());
    }
}

} // namespace karvex
