// The store of resampled skin pieces: drawing a kept piece must give the very
// pixels that resampling the picture at that place gives, at every zoom the
// window offers and wherever the piece lands; and the store keeps one piece
// per picture, rectangle and drawn size.
#include "ui/widgets/ScaledPictures.h"
#include "ui/widgets/ZysResor.h"

#include <gtest/gtest.h>

using karvex::ScaledPictures;
using karvex::ZysResor;

namespace
{
/** An opaque, busy background, so a blending difference anywhere shows. */
juce::Image scaledPicturesBackdrop (int w, int h)
{
    juce::Image img (juce::Image::ARGB, w, h, true);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7 + y), (juce::uint8) (x ^ y), (juce::uint8) (y * 3), (juce::uint8) 255));

    return img;
}

int scaledPicturesDifferences (const juce::Image& a, const juce::Image& b)
{
    int n = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

    return n;
}

ZysResor& scaledPicturesSkin()
{
    static ZysResor skin;

    if (skin.knobStrip.isNull())
        skin.loadEditorImages();

    return skin;
}
}

TEST (ScaledPicturesStore, KeptPiecesDrawTheSamePixelsAsResamplingInPlace)
{
    auto& skin = scaledPicturesSkin();
    ASSERT_TRUE (skin.knobStrip.isValid());
    ASSERT_TRUE (skin.knobShadow.isValid());

    struct Source { const juce::Image* image; int sx, sy, sw, sh, baseW, baseH; };
    const Source sources[] {
        { &skin.knobShadow, 0, 0, ZysResor::knobShadowSize, ZysResor::knobShadowSize, ZysResor::knobShadowDrawnSize, ZysResor::knobShadowDrawnSize },
        { &skin.knobStrip, ZysResor::knobFramePitch * 27, 0, ZysResor::knobFrameSize, ZysResor::knobFrameSize, ZysResor::knobDrawnSize, ZysResor::knobDrawnSize },
        { &skin.selectorStrip, 400, 0, 200, 200, 100, 100 },
        { &skin.smallButtonOn, 0, 0, ZysResor::smallButtonSize, ZysResor::smallButtonSize, ZysResor::smallButtonSize, ZysResor::smallButtonSize },
    };

    // The zooms of the menu and a few a grip drag passes through; the places
    // range from a section's corner to the far right of the widest window.
    const float scales[] { 0.5f, 0.67f, 0.8f, 1.0f, 1.13f, 1.25f, 1.37f, 1.5f };
    const juce::Point<int> places[] { { 0, 0 }, { 7, 3 }, { 133, 61 }, { 998, 457 }, { 2011, 902 }, { 2689, 1001 } };

    for (const auto& source : sources)
        for (float scale : scales)
            for (auto place : places)
            {
                const int dw = (int) ((float) source.baseW * scale), dh = (int) ((float) source.baseH * scale);
                SCOPED_TRACE (juce::String (source.sx) + " " + juce::String (scale) + " at " + place.toString());

                // Drawn inside a window-sized picture at the place, through a
                // context whose origin is moved as a component's would be.
                const juce::Rectangle<int> area (place.x - 5, place.y - 5, dw + 10, dh + 10);
                auto direct = scaledPicturesBackdrop (area.getWidth(), area.getHeight());
                auto kept = direct.createCopy();

                {
                    juce::Graphics g (direct);
                    g.setOrigin (-area.getPosition());
                    g.setOrigin (place);
                    g.drawImage (*source.image, 0, 0, dw, dh, source.sx, source.sy, source.sw, source.sh);
                }
                {
                    juce::Graphics g (kept);
                    g.setOrigin (-area.getPosition());
                    g.setOrigin (place);
                    ScaledPictures::draw (g, *source.image, 0, 0, dw, dh, source.sx, source.sy, source.sw, source.sh);
                }

                EXPECT_EQ (scaledPicturesDifferences (direct, kept), 0);
            }
}

TEST (ScaledPicturesStore, KeepsOnePiecePerPictureRectangleAndSize)
{
    auto& skin = scaledPicturesSkin();
    ScaledPictures::clear();

    auto a = ScaledPictures::piece (skin.knobStrip, 0, 0, 76, 76, 38, 38);
    auto b = ScaledPictures::piece (skin.knobStrip, 0, 0, 76, 76, 38, 38);
    EXPECT_EQ (a.getPixelData(), b.getPixelData());
    EXPECT_EQ (ScaledPictures::size(), 1);

    ScaledPictures::piece (skin.knobStrip, 75, 0, 76, 76, 38, 38);   // another frame
    ScaledPictures::piece (skin.knobStrip, 0, 0, 76, 76, 57, 57);    // another zoom
    ScaledPictures::piece (skin.knobShadow, 0, 0, 76, 76, 38, 38);   // another picture
    EXPECT_EQ (ScaledPictures::size(), 4);
    EXPECT_EQ (ScaledPictures::bytes(), (size_t) 4 * (3 * 38 * 38 + 57 * 57));

    ScaledPictures::clear();
    EXPECT_EQ (ScaledPictures::size(), 0);
    EXPECT_EQ (ScaledPictures::bytes(), (size_t) 0);
}
