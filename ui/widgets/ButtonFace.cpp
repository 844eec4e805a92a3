/*
 * Chooses the skin picture for a button face from the button's nominal height and paints that
 * picture at any width. Both lookup functions share bandForHeight, so image and coded buttons
 * change faces at the same heights. The drawing function keeps no state: the caller passes in the
 * loaded picture and its offset.
 */
#include "ui/widgets/ButtonFace.h"

namespace karvex
{

namespace
{
    constexpr int bandLimits[] = { 16, 18, 20 };   // highest nominal height of faces 16, 18 and 20

    constexpr SkinPicture imageFaces[] = { SkinPicture::buttonFace16, SkinPicture::buttonFace18,
                                           SkinPicture::buttonFace20, SkinPicture::buttonFace22 };

    constexpr SkinPicture codedFaces[] = { SkinPicture::codedButtonFace16, SkinPicture::codedButtonFace18,
                                           SkinPicture::codedButtonFace20, SkinPicture::codedButtonFace22 };

    /** A zero-sized source or destination would make a degenerate transform. */
    void drawPart (juce::Graphics& g, const juce::Image& image, int dx, int dy, int dw, int dh,
                   int sx, int sy, int sw, int sh)
    {
        if (dw > 0 && dh > 0 && sw > 0 && sh > 0)
            g.drawImage (image, dx, dy, dw, dh, sx, sy, sw, sh);
    }
}

int ButtonFace::bandForHeight (int nominalHeight) noexcept
{
    int band = 0;

    for (auto limit : bandLimits)
    {
        // The limits ascend, so the first match wins: 17 fails 16, passes 18 and gives 1. Heights
        // above 20 leave the loop with 3, the last index of both face tables.
        if (nominalHeight <= limit)
            return band;

        ++band;
    }

    return band;
}

SkinPicture ButtonFace::imageButtonFace (int nominalHeight) noexcept
{
    return imageFaces[bandForHeight (nominalHeight)];
}

SkinPicture ButtonFace::codedButtonFace (int nominalHeight) noexcept
{
    return codedFaces[bandForHeight (nominalHeight)];
}

int ButtonFace::faceOffset (int height, int nominalHeight) noexcept
{
    // A button 3 pixels taller than nominal gives 1, one 3 pixels shorter gives -1.
    return static_cast<int> ((float) (height - nominalHeight) * 0.5f);
}

void ButtonFace::draw (juce::Graphics& g, const juce::Image& face, int sourceHeight, int width, int height, int y0)
{
    if (face.isNull() || sourceHeight <= 0)
        return;

    // drawImage blends with the context's current opacity, which earlier drawing may have lowered.
    g.setOpacity (1.0f);

    if (width < faceWidth)
    {
        drawPart (g, face, 0, y0, width, height, 0, 0, width, sourceHeight);
    }
    else
    {
        // The middle is stretched over the full width, so the caps must follow it or they would be
        // covered.
        drawPart (g, face, 0, y0, width, height, middleX, 0, middleWidth, sourceHeight);
        drawPart (g, face, 0, y0, capWidth, height, 0, 0, capWidth, sourceHeight);
    }

    drawPart (g, face, width - capWidth, y0, capWidth, height, rightCapX, 0, capWidth, sourceHeight);
}

} // namespace karvex
