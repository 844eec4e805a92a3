// The skin store and its painters: loading through the image cache, knob
// frames, and the geometry each painter draws.
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZysResor.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

using widget_test::near;

#if JUCE_LINUX
 #include <sched.h>
 #include <sys/syscall.h>
 #include <unistd.h>
#endif

using karvex::SkinPicture;
using karvex::SkinPictures;
using karvex::ZysResor;

namespace
{
#if JUCE_LINUX
/** The threads this process has now, workers started and not yet ended included. */
int zysResorThreadCount()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}

/** True while the thread tid of this process sleeps in the kernel (waits). */
bool zysResorThreadAsleep (pid_t tid)
{
    const auto stat = juce::File ("/proc/self/task/" + juce::String ((int) tid) + "/stat").loadFileAsString();
    const auto state = stat.fromLastOccurrenceOf (") ", false, false).trimStart();
    return state.startsWithChar ('S') || state.startsWithChar ('D');
}
#endif

juce::Image solid (int w, int h, juce::Colour c)
{
    juce::Image img (juce::Image::ARGB, w, h, true);
    img.clear (img.getBounds(), c);
    return img;
}

juce::Image canvas (int w, int h)
{
    return juce::Image (juce::Image::ARGB, w, h, true);
}

/** The smallest rectangle holding every pixel that is not fully transparent. */
juce::Rectangle<int> drawnBounds (const juce::Image& img)
{
    juce::Rectangle<int> r;
    bool any = false;

    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x)
            if (img.getPixelAt (x, y).getAlpha() != 0)
            {
                auto p = juce::Rectangle<int> (x, y, 1, 1);
                r = any ? r.getUnion (p) : p;
                any = true;
            }

    return r;
}

/** A store whose pictures are flat colours, so the painters' geometry can be read off the pixels. */
class PainterTest : public ::testing::Test
{
protected:
    static juce::Colour frameColour (int k) { return juce::Colour ((juce::uint8) (4 * k), (juce::uint8) (250 - 4 * k), (juce::uint8) 90); }

    void SetUp() override
    {
        // Knob strip: frame k's own columns (75 k + 1 .. 75 k + 74) in its colour, gutters clear.
        store.knobStrip = canvas (4654, 111);

        for (int k = 0; k < ZysResor::knobFrameCount; ++k)
            store.knobStrip.clear ({ 75 * k + 1, 0, 74, 76 }, frameColour (k));

        store.knobShadow = solid (110, 110, shadowColour);
        store.smallButtonOn = solid (33, 33, onColour);
        store.smallButtonOff = solid (33, 33, offColour);

        store.valueBox = canvas (239, 33);
        store.valueBox.clear ({ 0, 0, 235, 33 }, bodyColour);
        store.valueBox.clear ({ 235, 0, 4, 33 }, borderColour);
    }

    ZysResor store;
    const juce::Colour shadowColour { 0xff101080 };
    const juce::Colour onColour { 0xffe02010 };
    const juce::Colour offColour { 0xff808080 };
    const juce::Colour bodyColour { 0xff203040 };
    const juce::Colour borderColour { 0xffff00ff };
};
}

//==============================================================================
TEST (ZysResorLoading, ConstructorLoadsTheFourKeyImagesOnly)
{
    ZysResor store;

    EXPECT_EQ (store.whiteKeyImage.getBounds(), juce::Rectangle<int> (0, 0, 25, 152));
    EXPECT_EQ (store.whiteKeyDownImage.getBounds(), juce::Rectangle<int> (0, 0, 25, 152));
    EXPECT_EQ (store.blackKeyImage.getBounds(), juce::Rectangle<int> (0, 0, 16, 100));
    EXPECT_EQ (store.blackKeyDownImage.getBounds(), juce::Rectangle<int> (0, 0, 16, 100));

    for (const auto* image : { &store.knobStrip, &store.selectorStrip, &store.knobShadow,
                               &store.switchOnImage, &store.switchOffImage, &store.fourStateImage, &store.displayFrame,
                               &store.panelBackground, &store.valueBox, &store.smallButtonOn, &store.smallButtonOff })
        EXPECT_TRUE (image->isNull());

    EXPECT_TRUE (store.getMainBackground().isNull());
}

TEST (ZysResorLoading, LoadEditorImagesFillsTheTenDrawnEditorImagesAtTheirSizes)
{
    ZysResor store;
    store.loadEditorImages();

    const struct { const juce::Image* image; int w, h; } expected[] = {
        { &store.knobStrip, 4654, 111 }, { &store.selectorStrip, 1244, 200 },
        { &store.knobShadow, 110, 110 },     { &store.switchOnImage, 74, 29 }, { &store.switchOffImage, 74, 29 },
        { &store.fourStateImage, 80, 110 },  { &store.displayFrame, 212, 82 }, { &store.valueBox, 239, 33 },
        { &store.smallButtonOn, 33, 33 },    { &store.smallButtonOff, 33, 33 },
    };

    for (const auto& e : expected)
        EXPECT_EQ (e.image->getBounds(), juce::Rectangle<int> (0, 0, e.w, e.h));

    // The backgrounds are built by the editor, not loaded.
    EXPECT_TRUE (store.getMainBackground().isNull());
    EXPECT_TRUE (store.panelBackground.isNull());
}

TEST (ZysResorLoading, ReopeningTheEditorTakesThePicturesFromTheCacheWithoutDecodingAgain)
{
    ZysResor store;
    store.loadEditorImages();
    const auto* strip = store.knobStrip.getPixelData();
    const auto* big = store.selectorStrip.getPixelData();
    const auto* frame = store.displayFrame.getPixelData();

    // The cache keeps each picture under its data's address.
    EXPECT_EQ (juce::ImageCache::getFromHashCode (SkinPictures::cacheKey (SkinPicture::knobStrip)).getPixelData(), strip);

    // The window closes and opens again (the cache's sweep runs meanwhile):
    // the store still holds the pictures, so the cache keeps them, and a
    // reload hands back the same decoded pixels.
    juce::ImageCache::releaseUnusedImages();
    store.loadEditorImages();
    store.loadDisplayImage();
    EXPECT_EQ (store.knobStrip.getPixelData(), strip);
    EXPECT_EQ (store.selectorStrip.getPixelData(), big);
    EXPECT_EQ (store.displayFrame.getPixelData(), frame);

    // Every other user of a picture shares the same decoded image.
    EXPECT_EQ (SkinPictures::load (SkinPicture::knobStrip).getPixelData(), strip);
    ZysResor other;
    other.loadEditorImages();
    EXPECT_EQ (other.knobStrip.getPixelData(), strip);
    EXPECT_EQ (other.whiteKeyImage.getPixelData(), store.whiteKeyImage.getPixelData());
}

//==============================================================================
namespace
{
/** Large pictures nothing in these tests holds, so the cache can let them go. */
const std::vector<SkinPicture> aheadPictures { SkinPicture::aboutArtwork, SkinPicture::envelopeFrame,
                                               SkinPicture::wheelStrip, SkinPicture::aboutBadge,
                                               SkinPicture::bigKnobStrip };

bool isCached (SkinPicture p)
{
    return juce::ImageCache::getFromHashCode (SkinPictures::cacheKey (p)).isValid();
}

/** The picture decoded on the spot, pixel for pixel. */
bool samePixelsAsDecoded (const juce::Image& image, SkinPicture p)
{
    const auto data = SkinPictures::getData (p);
    const auto fresh = juce::ImageFileFormat::loadFrom (data.data, (size_t) data.size);

    if (! image.isValid() || image.getBounds() != fresh.getBounds() || image.getFormat() != fresh.getFormat())
        return false;

    const juce::Image::BitmapData a (image, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (fresh, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.height; ++y)
        if (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (a.width * a.pixelStride)) != 0)
            return false;

    return true;
}
}

TEST (SkinPicturesDecodedAhead, EachPictureIsDecodedOnceWhenEverItIsLoaded)
{
    enum class Loads { none, inOrder, reversed, firstOnlyTwice };

    for (auto loads : { Loads::none, Loads::inOrder, Loads::reversed, Loads::firstOnlyTwice })
    {
        SCOPED_TRACE ((int) loads);
        juce::ImageCache::releaseUnusedImages();
        int notCached = 0;

        for (auto p : aheadPictures)
            notCached += isCached (p) ? 0 : 1;

        const int decodedBefore = SkinPictures::getCacheMisses();
        std::vector<juce::Image> loaded;
        {
            const SkinPictures::DecodedAhead ahead (aheadPictures);

            // Loads come at once, while the workers are at the same pictures.
            if (loads == Loads::inOrder)
                for (auto p : aheadPictures)
                    loaded.push_back (SkinPictures::load (p));

            if (loads == Loads::reversed)
                for (auto it = aheadPictures.rbegin(); it != aheadPictures.rend(); ++it)
                    loaded.push_back (SkinPictures::load (*it));

            if (loads == Loads::firstOnlyTwice)
                for (int i = 0; i < 2; ++i)
                    loaded.push_back (SkinPictures::load (aheadPictures.front()));
        }

        EXPECT_EQ (SkinPictures::getCacheMisses() - decodedBefore, notCached) << "no picture decoded twice";

        // What nobody loaded is in the cache all the same, and every
        // picture is the one a decode on the spot gives.
        for (auto p : aheadPictures)
        {
            EXPECT_TRUE (isCached (p)) << (int) p;
            EXPECT_TRUE (samePixelsAsDecoded (SkinPictures::load (p), p)) << (int) p;
        }

        for (const auto& image : loaded)
            EXPECT_TRUE (image.isValid());
    }
}

TEST (SkinPicturesDecodedAhead, PicturesInTheCacheAreLeftOutAndNoWorkerStartsForNone)
{
    std::vector<juce::Image> held;

    for (auto p : aheadPictures)
        held.push_back (SkinPictures::load (p));

    const int decodedBefore = SkinPictures::getCacheMisses();
   #if JUCE_LINUX
    const int threadsBefore = zysResorThreadCount();
   #endif
    {
        const SkinPictures::DecodedAhead ahead (aheadPictures);
       #if JUCE_LINUX
        EXPECT_EQ (zysResorThreadCount(), threadsBefore);
       #endif
    }
    {
        const SkinPictures::DecodedAhead ahead ({ SkinPicture::count });   // no picture at all
       #if JUCE_LINUX
        EXPECT_EQ (zysResorThreadCount(), threadsBefore);
       #endif
    }
    EXPECT_EQ (SkinPictures::getCacheMisses(), decodedBefore);
}

#if JUCE_LINUX
TEST (SkinPicturesDecodedAhead, OnOneCoreTheLoadsDecodeAsTheyCome)
{
    cpu_set_t all;
    ASSERT_EQ (sched_getaffinity (0, sizeof (all), &all), 0);

    cpu_set_t one;
    CPU_ZERO (&one);

    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET (cpu, &all))
        {
            CPU_SET (cpu, &one);
            break;
        }

    ASSERT_EQ (sched_setaffinity (0, sizeof (one), &one), 0);
    juce::ImageCache::releaseUnusedImages();
    // A worker started would still be there, its pictures undecoded, when the
    // constructor has returned: the one core is this thread's until it waits.
    const int threadsBefore = zysResorThreadCount();
    int threadsWhileAhead = -1;
    juce::Image artwork;
    {
        const SkinPictures::DecodedAhead ahead (aheadPictures);
        threadsWhileAhead = zysResorThreadCount();
        artwork = SkinPictures::load (SkinPicture::aboutArtwork);
    }
    sched_setaffinity (0, sizeof (all), &all);

    EXPECT_EQ (threadsWhileAhead, threadsBefore) << "a worker started with no core to spare";
    EXPECT_TRUE (samePixelsAsDecoded (artwork, SkinPicture::aboutArtwork));
}
#endif

//==============================================================================
//==============================================================================
#if JUCE_LINUX
// The window's background built on another core: whatever reads it, replaces
// it or drops the store waits for the builder, so nobody sees half a picture
// and a late builder never overwrites a newer one.
TEST (ZysResorMainBackground, ReadingReplacingOrDroppingTheStoreWaitsForTheBuilder)
{
    enum class Then { read, replace, drop };

    for (auto then : { Then::read, Then::replace, Then::drop })
    {
        std::atomic<bool> built { false }, released { false }, used { false };
        auto store = std::make_unique<ZysResor>();
        const juce::Image newer (juce::Image::RGB, 3, 3, true);

        // The builder finishes only once this thread is asleep, waiting in
        // the store for it (or has used the store without waiting, the fault
        // this looks for): the store is then surely used while it runs.
        const auto tid = (pid_t) ::syscall (SYS_gettid);
        std::thread releaser ([&]
        {
            while (! used && ! zysResorThreadAsleep (tid))
                std::this_thread::yield();

            released = true;
        });

        const auto testThread = std::this_thread::get_id();
        store->buildMainBackgroundAside ([&built, &released, testThread]
        {
            // With no core to spare the store builds on the caller's thread.
            while (! released && std::this_thread::get_id() != testThread)
                std::this_thread::yield();

            juce::Image image (juce::Image::RGB, 8, 6, false);
            image.clear (image.getBounds(), juce::Colours::red);
            built = true;
            return image;
        });

        switch (then)
        {
            case Then::read:
                EXPECT_EQ (store->getMainBackground().getBounds(), juce::Rectangle<int> (0, 0, 8, 6));
                EXPECT_EQ (store->getMainBackground().getPixelAt (7, 5), juce::Colours::red);
                break;
            case Then::replace:
                store->setMainBackground (newer);
                EXPECT_EQ (store->getMainBackground(), newer);
                break;
            case Then::drop:
                store.reset();
                break;
        }

        EXPECT_TRUE (built.load()) << (int) then;
        used = true;
        releaser.join();
        store.reset();   // a store that did not wait waits for its builder here
    }
}
#endif

TEST (ZysResorKnobFrame, ValuesMapOntoTheSweepAndEmptyRangesGiveFrameZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct { double value, minimum, maximum; int frame; } cases[] = {
        {    0.0,   0.0, 127.0,  0 },   // minimum: lowest setting
        {  127.0,   0.0, 127.0, 54 },   // maximum: 290 / 5.3 = 54.7, limited to 54
        {  -63.0, -63.0,  63.0,  0 },
        {   63.0, -63.0,  63.0, 54 },
        {    0.0, -63.0,  63.0, 27 },   // 27.36
        {  160.0,  20.0, 300.0, 27 },
        {   64.0,   0.0, 127.0, 28 },   // 27.57
        {    1.0,   0.0,   1.0, 54 },
        {    0.0,   0.0,   1.0,  0 },
        {  200.0,   0.0, 127.0, 54 },   // outside the range: limited
        {  -10.0,   0.0, 127.0,  0 },
        {    5.0,   5.0,   5.0,  0 },   // empty range: no division by zero
        {    0.0,   0.0,   0.0,  0 },
        {    3.0,   7.0,   2.0,  0 },   // reversed range
        {    nan,   0.0, 127.0,  0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ZysResor::knobFrameFor (c.value, c.minimum, c.maximum), c.frame)
            << c.value << " in " << c.minimum << ".." << c.maximum;
}

TEST (ZysResorKnobFrame, HalvesRoundToTheEvenFrame)
{
    const struct { double position; int frame; } cases[] = {
        { 2.5, 2 }, { 3.5, 4 }, { 0.5, 0 }, { 1.5, 2 }, { 53.5, 54 },
        { 2.4999, 2 }, { 2.5001, 3 }, { 27.358, 27 },
        { -3.0, 0 }, { 54.7, 54 }, { 60.0, 54 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
        { std::numeric_limits<double>::infinity(), 54 },
        { -std::numeric_limits<double>::infinity(), 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ZysResor::roundKnobFrame (c.position), c.frame) << c.position;
}

//==============================================================================
TEST_F (PainterTest, DrawKnobDrawsTheShadowAndTheChosenFrameAndKeepsFramesInsideTheStrip)
{
    const struct { int frame; int shown; } cases[] = { { 0, 0 }, { 27, 27 }, { 54, 54 }, { -5, 0 }, { 55, 54 }, { 1000, 54 } };

    for (const auto& c : cases)
    {
        auto img = canvas (120, 100);
        {
            juce::Graphics g (img);
            store.drawKnob (g, 30, c.frame, 1.0f);
        }

        // Knob 38 x 38 from x = 30 - 18 = 12; shadow 55 x 55 from the same corner.
        EXPECT_TRUE (near (img.getPixelAt (31, 19), frameColour (c.shown))) << "frame " << c.frame;
        EXPECT_TRUE (near (img.getPixelAt (60, 50), shadowColour)) << "frame " << c.frame;
        EXPECT_EQ (drawnBounds (img), juce::Rectangle<int> (12, 0, 55, 55)) << "frame " << c.frame;
    }
}

TEST_F (PainterTest, DrawKnobScalesFromTheControlsCentre)
{
    auto img = canvas (200, 120);
    {
        juce::Graphics g (img);
        store.drawKnob (g, 30, 10, 1.5f);
    }

    // x = trunc(30 x 1.5 - 18 x 1.5) = 18; knob trunc(57), shadow trunc(82.5) = 82.
    EXPECT_EQ (drawnBounds (img), juce::Rectangle<int> (18, 0, 82, 82));
    EXPECT_TRUE (near (img.getPixelAt (18 + 28, 28), frameColour (10)));
    EXPECT_TRUE (near (img.getPixelAt (18 + 70, 70), shadowColour));
}

TEST_F (PainterTest, DrawSmallButtonCentresTheButtonAndDrawsNothingForOtherTypes)
{
    const struct { int width, type; float scale; juce::Rectangle<int> bounds; bool lit; } cases[] = {
        { 33, 0, 1.0f, { 0, 0, 33, 33 }, false },
        { 34, 1, 1.0f, { 0, 0, 33, 33 }, true },    // (34 - 33) / 2 = 0
        { 43, 2, 1.0f, { 5, 0, 33, 33 }, true },
        { 43, 0, 1.5f, { 7, 0, 49, 49 }, false },   // trunc(5 x 1.5), trunc(33 x 1.5)
        { 20, 1, 1.0f, { -6, 0, 33, 33 }, true },   // (20 - 33) / 2 = -6, rounded toward zero; cut at 0
        { 33, 3, 1.0f, {}, false },
        { 33, -1, 1.0f, {}, false },
    };

    for (const auto& c : cases)
    {
        auto img = canvas (100, 60);
        {
            juce::Graphics g (img);
            store.drawSmallButton (g, c.width, c.type, c.scale);
        }

        SCOPED_TRACE ("width " + std::to_string (c.width) + ", type " + std::to_string (c.type));
        const auto drawn = drawnBounds (img);

        if (c.bounds.isEmpty())
        {
            EXPECT_TRUE (drawn.isEmpty());
            continue;
        }

        EXPECT_EQ (drawn, c.bounds.getIntersection (img.getBounds()));
        EXPECT_TRUE (near (img.getPixelAt (drawn.getCentreX(), drawn.getCentreY()), c.lit ? onColour : offColour));
    }
}

TEST_F (PainterTest, DrawValueBarPutsTheRightBorderEighteenRowsHighAtTheControlsEdge)
{
    auto img = canvas (100, 40);   // a control 100 wide: its bounds cut the body
    {
        juce::Graphics g (img);
        store.drawValueBar (g, 100, 1.0f);
    }

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
        {
            const auto c = img.getPixelAt (x, y);

            if (y >= 33)
                ASSERT_EQ (c.getAlpha(), 0) << x << ", " << y;
            else if (x >= 96 && y < 18)
                ASSERT_TRUE (near (c, borderColour)) << x << ", " << y;
            else
                ASSERT_TRUE (near (c, bodyColour)) << x << ", " << y;
        }
}

TEST_F (PainterTest, DrawValueBarScalesTheBorderWithTheControl)
{
    auto img = canvas (320, 60);
    {
        juce::Graphics g (img);
        store.drawValueBar (g, 100, 1.5f);
    }

    // Body 300 x 49; border at trunc(96 x 1.5) = 144, 6 wide, 27 high.
    EXPECT_EQ (drawnBounds (img), juce::Rectangle<int> (0, 0, 300, 49));
    EXPECT_TRUE (near (img.getPixelAt (143, 10), bodyColour));
    EXPECT_TRUE (near (img.getPixelAt (144, 10), borderColour));
    EXPECT_TRUE (near (img.getPixelAt (149, 26), borderColour));
    EXPECT_TRUE (near (img.getPixelAt (150, 10), bodyColour));
    EXPECT_TRUE (near (img.getPixelAt (146, 27), bodyColour));
}

TEST (ZysResorPainters, DrawValueBarWithTheRealPictureShowsTheBorderInTheLastFourColumns)
{
    ZysResor store;
    store.loadEditorImages();
    auto img = canvas (100, 22);
    {
        juce::Graphics g (img);
        store.drawValueBar (g, 100, 1.0f);
    }

    // The box stands 18 rows high; its right border is the dark columns 96-99.
    for (int y = 0; y < 22; ++y)
        for (int x = 96; x < 100; ++x)
            EXPECT_EQ (img.getPixelAt (x, y).getAlpha(), y < 18 ? 255 : 0) << x << ", " << y;

    EXPECT_LT (img.getPixelAt (97, 9).getBrightness(), 0.1f);
}

TEST (ZysResorPainters, DrawEnvelopeGridFillsTheScaledAreaWithAnUnscaledGradient)
{
    auto atScale = [] (float scale)
    {
        auto img = canvas (520, 150);
        juce::Graphics g (img);
        karvex::drawEnvelopeGrid (g, scale);
        return img;
    };

    const auto big = atScale (1.5f);

    // 314 x 76 at 1.5 is 471 x 114: filled to its last column and row, and no further.
    for (int y = 0; y < 114; ++y)
        ASSERT_EQ (big.getPixelAt (470, y).getAlpha(), 255) << y;

    for (int x = 0; x < 471; ++x)
        ASSERT_EQ (big.getPixelAt (x, 113).getAlpha(), 255) << x;

    for (int x = 0; x < 520; ++x)
        ASSERT_EQ (big.getPixelAt (x, 114).getAlpha(), 0) << x;

    EXPECT_EQ (big.getPixelAt (471, 50).getAlpha(), 0);

    // The outline is black; between the lines the gradient shows the same
    // colour at the same point whatever the scale, its end points being fixed.
    EXPECT_EQ (big.getPixelAt (0, 50), juce::Colour (0xff000000));
    EXPECT_EQ (big.getPixelAt (470, 50), juce::Colour (0xff000000));
    const auto normal = atScale (1.0f);
    EXPECT_TRUE (near (big.getPixelAt (197, 70), normal.getPixelAt (197, 70), 1));
    EXPECT_FALSE (near (big.getPixelAt (197, 10), big.getPixelAt (197, 100), 8)) << "a gradient from grey to black";

    // Grid lines at scale 1: every 17 pixels from 4, in 0xff555555.
    for (int x : { 4, 21, 38, 310 })
        EXPECT_TRUE (near (normal.getPixelAt (x, 30), juce::Colour (0xff555555), 40)) << x;

    for (int y : { 4, 21, 38, 55, 72 })
        EXPECT_TRUE (near (normal.getPixelAt (100, y), juce::Colour (0xff555555), 40)) << y;

    // At scale 1.5 the cells are 25.5 wide: vertical lines at x = 6, 31.5,
    // 57 (a one-pixel line centred there), none at x = 44.
    EXPECT_NE (big.getPixelAt (31, 50), big.getPixelAt (44, 50));
    EXPECT_NE (big.getPixelAt (56, 50), big.getPixelAt (44, 50));
    EXPECT_EQ (big.getPixelAt (33, 50), big.getPixelAt (44, 50));
}
