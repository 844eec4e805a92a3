#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace karvex
{

/** The page laid over a whole window of width x height whose content needs
    contentWidth x contentHeight: at that size or larger the page is the
    window's size and unscaled, as designed; in a smaller window it is
    scaled down to show all of its content, and made as large as the window
    divided by that scale, so that it still covers the whole window and
    lays itself out in room it has. Its places stay those of the design.
    The two scales differ by less than a pixel's worth, so that the scaled
    page ends exactly at the window's edges. */
inline void fitOverWindow (juce::Component& page, int width, int height, int contentWidth, int contentHeight)
{
    width = juce::jmax (1, width);
    height = juce::jmax (1, height);

    const double scale = juce::jmin (1.0, (double) width / (double) contentWidth, (double) height / (double) contentHeight);

    if (scale >= 1.0)
    {
        page.setTransform ({});
        page.setBounds (0, 0, width, height);
        return;
    }

    const int innerWidth = (int) std::ceil ((double) width / scale);
    const int innerHeight = (int) std::ceil ((double) height / scale);
    page.setBounds (0, 0, innerWidth, innerHeight);
    page.setTransform (juce::AffineTransform::scale ((float) width / (float) innerWidth,
                                                     (float) height / (float) innerHeight));
}

} // namespace karvex
