// The embedded pictures: every one decodes at its catalogue size, film strips
// keep their frame layout and gutters, regions that widgets cut out are plain.
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZysResor.h"

#if KARVEX_TESTS_HAVE_INSTRUMENT_PICTURES
 #include "KarvexInstrumentBinaryData.h"
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <set>
#include <string>
#include <thread>

using karvex::SkinCatalogueEntry;
using karvex::SkinPicture;
using karvex::SkinPictureData;
using karvex::SkinPictures;
using karvex::skinCatalogue;

namespace
{
/** Hands the rate slider's pictures to the skin as the instrument's entry file does. */
bool registerInstrumentPictures()
{
   #if KARVEX_TESTS_HAVE_INSTRUMENT_PICTURES
    SkinPictures::registerRateSliderPictures (
        { KarvexInstrumentData::rate_slider_png, KarvexInstrumentData::rate_slider_pngSize },
        { KarvexInstrumentData::rate_slider_pressed_png, KarvexInstrumentData::rate_slider_pressed_pngSize });
    return true;
   #else
    return false;
   #endif
}

/** Decodes straight from the embedded bytes, bypassing the cache. */
juce::Image decode (SkinPicture picture)
{
    const auto d = SkinPictures::getData (picture);
    return d.isValid() ? juce::ImageFileFormat::loadFrom (d.data, (size_t) d.size) : juce::Image();
}

std::string nameOf (SkinPicture picture)
{
    return karvex::skinCatalogueEntry (picture).fileName;
}

class SkinCatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override { haveInstrumentPictures = registerInstrumentPictures(); }

    bool haveInstrumentPictures = false;
};
}

TEST_F (SkinCatalogueTest, ListsSixtyEightPicturesTwoOfThemForTheInstrumentOnly)
{
    std::set<std::string> files;
    int instrumentOnly = 0;

    for (const auto& e : skinCatalogue)
    {
        EXPECT_TRUE (files.insert (e.fileName).second) << e.fileName << " listed twice";
        instrumentOnly += e.instrumentOnly ? 1 : 0;
    }

    EXPECT_EQ (skinCatalogue.size(), 68u);
    EXPECT_EQ (instrumentOnly, 2);
    EXPECT_TRUE (karvex::skinCatalogueEntry (SkinPicture::rateSlider).instrumentOnly);
    EXPECT_TRUE (karvex::skinCatalogueEntry (SkinPicture::rateSliderPressed).instrumentOnly);
}

TEST_F (SkinCatalogueTest, EveryEmbeddedPictureDecodesAtItsStatedSize)
{
    ASSERT_TRUE (haveInstrumentPictures) << "the unit tests link the instrument's pictures";

    for (const auto& e : skinCatalogue)
    {
        SCOPED_TRACE (e.fileName);
        const auto image = decode (e.picture);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), e.width);
        EXPECT_EQ (image.getHeight(), e.height);
    }
}

TEST_F (SkinCatalogueTest, RateSliderPicturesArePresentOnlyWhenTheInstrumentRegistersThem)
{
    SkinPictures::registerRateSliderPictures ({}, {});
    EXPECT_FALSE (SkinPictures::getData (SkinPicture::rateSlider).isValid());
    EXPECT_FALSE (SkinPictures::getData (SkinPicture::rateSliderPressed).isValid());
    EXPECT_TRUE (SkinPictures::load (SkinPicture::rateSlider).isNull());
    EXPECT_TRUE (SkinPictures::getData (SkinPicture::knobStrip).isValid()) << "the shared pictures stay";

    ASSERT_TRUE (registerInstrumentPictures());
    const auto resting = SkinPictures::load (SkinPicture::rateSlider);
    const auto pressed = SkinPictures::load (SkinPicture::rateSliderPressed);
    EXPECT_EQ (resting.getBounds(), juce::Rectangle<int> (0, 0, 200, 18));
    EXPECT_EQ (pressed.getBounds(), juce::Rectangle<int> (0, 0, 200, 18));
}

TEST_F (SkinCatalogueTest, ConcurrentReRegistrationNeverHidesTheRateSliderPictures)
{
    // Every new instrument instance hands the same pictures over again, on
    // whichever thread the host creates it, while another instance's editor
    // may be loading them on the message thread.
    ASSERT_TRUE (haveInstrumentPictures);

    std::atomic<bool> done { false };
    std::thread registrar ([&]
    {
        for (int i = 0; i < 1000000; ++i)
            registerInstrumentPictures();

        done = true;
    });

    int missing = 0, reads = 0;

    while (! done || reads < 1000)
    {
        ++reads;

        if (! SkinPictures::getData (SkinPicture::rateSlider).isValid()
            || ! SkinPictures::getData (SkinPicture::rateSliderPressed).isValid())
            ++missing;
    }

    registrar.join();
    EXPECT_EQ (missing, 0) << "of " << reads << " reads";
}

TEST_F (SkinCatalogueTest, FilmStripsHaveTheirFramesAndTransparentGutters)
{
    int strips = 0;

    for (const auto& e : skinCatalogue)
    {
        if (! e.strip.isStrip())
            continue;

        SCOPED_TRACE (e.fileName);
        ++strips;
        const auto image = decode (e.picture);
        ASSERT_TRUE (image.isValid());
        const auto& s = e.strip;
        const int along = s.vertical ? e.height : e.width;
        const int frameLength = s.vertical ? s.frameHeight : s.frameWidth;
        const int frameDepth = s.vertical ? s.frameWidth : s.frameHeight;

        // Frames fit the picture (the last may run past its end, as the
        // wheel's does) and every frame shows something.
        ASSERT_LE ((s.frameCount - 1) * s.pitch, along);

        for (int k = 0; k < s.frameCount; ++k)
        {
            bool drawn = false;

            for (int a = k * s.pitch; a < juce::jmin (along, k * s.pitch + frameLength) && ! drawn; ++a)
                for (int b = 0; b < frameDepth && ! drawn; ++b)
                    drawn = (s.vertical ? image.getPixelAt (b, a) : image.getPixelAt (a, b)).getAlpha() > 0;

            EXPECT_TRUE (drawn) << "frame " << k << " is empty";
        }

        // A line belonging to no frame or to two frames (where neighbours
        // overlap) is a gutter; beyond the frame's depth is clear too.
        for (int a = 0; a < along; ++a)
        {
            int owners = 0;

            for (int k = 0; k < s.frameCount; ++k)
                owners += (a >= k * s.pitch && a < k * s.pitch + frameLength) ? 1 : 0;

            const int depth = s.vertical ? e.width : e.height;

            for (int b = 0; b < depth; ++b)
            {
                if (owners == 1 && b < frameDepth)
                    continue;

                const auto alpha = (s.vertical ? image.getPixelAt (b, a) : image.getPixelAt (a, b)).getAlpha();
                ASSERT_EQ (alpha, 0) << "gutter pixel at line " << a << ", depth " << b;
            }
        }
    }

    EXPECT_EQ (strips, 7);   // knob, large knob, selector, LEDs, LED switch, window tools, wheels
}

TEST_F (SkinCatalogueTest, KnobStripLeavesColumnSeventyFiveOfEveryFrameEmpty)
{
    const auto strip = decode (SkinPicture::knobStrip);
    ASSERT_TRUE (strip.isValid());

    for (int k = 0; k < karvex::ZysResor::knobFrameCount - 1; ++k)
        for (int y = 0; y < strip.getHeight(); ++y)
            ASSERT_EQ (strip.getPixelAt (75 * k + 75, y).getAlpha(), 0) << "frame " << k << ", row " << y;
}

TEST_F (SkinCatalogueTest, KnobFramesTurnThePointerFromLowerLeftInStepsOfFivePointThreeDegrees)
{
    const auto strip = decode (SkinPicture::knobStrip);
    ASSERT_TRUE (strip.isValid());

    // The knob is centred at (36, 36) of its frame, so that a frame drawn at
    // half size from centreX - 18 stands on centreX.
    for (int k : { 0, 1, 13, 27, 41, 54 })
    {
        double sx = 0.0, sy = 0.0;
        int count = 0;

        for (int y = 0; y < 76; ++y)
            for (int x = 0; x < 76; ++x)
            {
                const auto c = strip.getPixelAt (75 * k + x, y);

                if (c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() > 200)
                {
                    sx += x - 36.0;
                    sy += y - 36.0;
                    ++count;
                }
            }

        ASSERT_GT (count, 20) << "no white pointer in frame " << k;
        const double degrees = std::atan2 (sx, -sy) * 180.0 / juce::MathConstants<double>::pi;
        EXPECT_NEAR (degrees, -145.0 + 5.3 * k, 3.0) << "frame " << k;
    }
}

TEST_F (SkinCatalogueTest, RegionsThatWidgetsCutOutArePlain)
{
    // The program grid cuts each row from (40, 40) of the LCD glass.
    const auto lcd = decode (SkinPicture::lcdPanel);
    const auto glass = lcd.getPixelAt (40, 40);
    EXPECT_EQ (glass.getAlpha(), 255);

    for (int y = 40; y < 40 + 40; ++y)
        for (int x = 40; x < 40 + 440; ++x)
            ASSERT_EQ (lcd.getPixelAt (x, y), glass) << x << ", " << y;

    // Selector boxes cut the display frame at any width and set its right end
    // (x 172-211) after it: the middle is the same in every column.
    const auto frame = decode (SkinPicture::displayFrame);

    for (int x = 24; x < 172; ++x)
        for (int y = 0; y < frame.getHeight(); ++y)
            ASSERT_EQ (frame.getPixelAt (x, y), frame.getPixelAt (100, y)) << x << ", " << y;

    // The keyboard panel stretches its title bar over its whole width.
    const auto bar = decode (SkinPicture::keyboardTitleBar);

    for (int x = 0; x < bar.getWidth(); ++x)
        for (int y = 0; y < bar.getHeight(); ++y)
            ASSERT_EQ (bar.getPixelAt (x, y), bar.getPixelAt (0, y));

    // The value box's right border, columns 235-238, runs its whole height,
    // since the painter squeezes those columns into 18 rows.
    const auto box = decode (SkinPicture::valueBox);

    for (int x = 235; x < 239; ++x)
        for (int y = 0; y < 33; ++y)
            ASSERT_EQ (box.getPixelAt (x, y).getAlpha(), 255) << x << ", " << y;
}

TEST_F (SkinCatalogueTest, ButtonFacesHaveTheirFixedColours)
{
    struct Face { SkinPicture picture; juce::uint32 midTop, midBottom, edgeTop, edgeBottom; };
    const Face faces[] = {
        { SkinPicture::buttonFace16, 0xffdcddde, 0xff5a5e64, 0xff8a8a8c, 0xff656569 },
        { SkinPicture::buttonFace18, 0xffdcddde, 0xff4c5258, 0xff8a8a8c, 0xff616266 },
        { SkinPicture::buttonFace20, 0xffdbdcdd, 0xff545960, 0xffa7a7aa, 0xff616369 },
        { SkinPicture::buttonFace22, 0xffdbdcdd, 0xff545960, 0xffa7a7aa, 0xff616369 },
        { SkinPicture::codedButtonFace16, 0xffdcddde, 0xff5a5e64, 0xff8a8a8c, 0xff656569 },
        { SkinPicture::codedButtonFace18, 0xffdcddde, 0xff4c5258, 0xff8a8a8c, 0xff616266 },
        { SkinPicture::codedButtonFace20, 0xffdbdcdd, 0xff545960, 0xffa7a7aa, 0xff616369 },
        { SkinPicture::codedButtonFace22, 0xffdbdcdd, 0xff545960, 0xffa7a7aa, 0xff616369 },
    };

    for (const auto& f : faces)
    {
        SCOPED_TRACE (nameOf (f.picture));
        const auto img = decode (f.picture);
        const int last = img.getHeight() - 1;
        EXPECT_EQ (img.getPixelAt (50, 0).getARGB(), f.midTop);
        EXPECT_EQ (img.getPixelAt (50, last).getARGB(), f.midBottom);

        for (int x : { 0, 99 })
        {
            EXPECT_EQ (img.getPixelAt (x, 0).getARGB(), f.edgeTop);
            EXPECT_EQ (img.getPixelAt (x, last).getARGB(), f.edgeBottom);
        }

        // The stretchable middle (columns 2-11) is one column repeated.
        for (int x = 2; x < 12; ++x)
            for (int y = 0; y <= last; ++y)
                ASSERT_EQ (img.getPixelAt (x, y), img.getPixelAt (2, y));
    }
}

TEST_F (SkinCatalogueTest, BackgroundTexturesTileWithoutSeamsAndTalviIsCooler)
{
    // The editor tiles the 200 x 200 piece at (0, 300): the texture repeats
    // every 200 pixels, so the piece's edges meet as they do in the texture.
    double warmth[2] = {};
    int index = 0;

    for (auto picture : { SkinPicture::textureVespiral, SkinPicture::textureTalvi })
    {
        SCOPED_TRACE (nameOf (picture));
        const auto t = decode (picture);

        for (int y = 300; y < 500; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const auto c = t.getPixelAt (x, y);
                ASSERT_EQ (c.getAlpha(), 255);
                ASSERT_EQ (c, t.getPixelAt (x + 200, y)) << x << ", " << y;
                ASSERT_EQ (c, t.getPixelAt (x, y + 200)) << x << ", " << y;
                warmth[index] += (double) c.getRed() - (double) c.getBlue();
            }

        ++index;
    }

    EXPECT_GT (warmth[0], warmth[1]);
}
