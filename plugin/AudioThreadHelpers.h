#pragma once

#include "base/Rounding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <limits>

namespace karvex
{

/** Small pieces of arithmetic and buffer work shared by the audio callbacks
    of both builds. All of them are cheap and allocate nothing. */
namespace AudioThreadHelpers
{
    using Rounding::roundHalfEven;
    using Rounding::roundHalfUp;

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
