#pragma once

#include "ui/widgets/SkinCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace karvex
{

/** The grey gradient faces that the image button (ZysBut) and the coded
    button (ZyBut) draw: four pictures 100 pixels wide and 16, 18, 20 or 22
    high, each with a two-column cap at either end and a plain middle that is
    stretched to the button's width. */
namespace ButtonFace
{
    constexpr int faceWidth = 100;
    constexpr int capWidth = 2;          // columns 0-1 and 98-99
    constexpr int middleX = 2;           // columns 2-11 are stretched over wide buttons
    constexpr int middleWidth = 10;
    constexpr int rightCapX = faceWidth - capWidth;

    /** Which of the four faces a nominal height takes: 0 (16 high) up to 16,
        1 (18) for 17-18, 2 (20) for 19-20, 3 (22) above. */
    int bandForHeight (int nominalHeight) noexcept;

    /** The image button's face for a nominal height. */
    SkinPicture imageButtonFace (int nominalHeight) noexcept;

    /** The coded button's own copy of the face for a nominal height. */
    SkinPicture codedButtonFace (int nominalHeight) noexcept;

    /** Draws rows 0 .. sourceHeight-1 of the face into (0, y0, width, height):
        a narrow button (below 100) shows the face's left part cut at its width,
        a wide one the stretched middle with the left cap over it; both get the
        right cap at their right edge. A null face or an empty source draws
        nothing. */
    void draw (juce::Graphics& g, const juce::Image& face, int sourceHeight, int width, int height, int y0);

    /** The vertical offset of the face: half of what the button is taller than
        its nominal height, truncated toward zero. */
    int faceOffset (int height, int nominalHeight) noexcept;
}

} // namespace karvex
