// The zone strip of section 0: where it shades the keyboard for a split key,
// that it paints only its picture's height, and that its section keeps it
// placed and follows the split key.
#include "SectionTestBed.h"

#include "ui/panels/ZoneKeyClass.h"

using namespace karvex;
using widget_test::mouseAt;

namespace
{
class ZoneStripTest : public SectionTestBed
{
protected:
};
}

TEST (ZoneStrip, NotesLieOnTheStripByOctaveAndKey)
{
    struct Case { int note, x; };
    const Case cases[] { { 0, 0 }, { 1, 4 }, { 11, 26 }, { 12, 25 }, { 60, 125 }, { 61, 129 }, { 64, 135 },
                         { 65, 136 }, { 127, 266 }, { -5, 0 }, { 200, 266 } };

    for (const auto& k : cases)
        EXPECT_EQ (ZoneKeyClass::noteToStripX (k.note), k.x) << "note " << k.note;
}

TEST_F (ZoneStripTest, TheSplitKeyShadesTheStripFromItsKey)
{
    ZoneKeyClass strip;
    ASSERT_TRUE (strip.picture.isValid());
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 0, 269, 18));
    strip.setSize (269, 28);

    const juce::Colour magenta (0xffff00ff);

    for (auto [key, from] : { std::pair { 60, 125 }, std::pair { 0, 0 }, std::pair { 127, 266 },
                              std::pair { 61, 129 }, std::pair { 64, 135 }, std::pair { 65, 136 } })
    {
        strip.setSplitKey (key);
        const auto image = renderOver (strip, magenta);

        // Left of the shade the picture as it is; from it on, the picture under black at 0x66.
        juce::Image expected (juce::Image::ARGB, 269, 28, true);
        {
            juce::Graphics g (expected);
            g.fillAll (magenta);
            g.drawImageAt (strip.picture, 0, 0);
            g.setColour (juce::Colour (0x66000000));
            g.fillRect (from, 0, 269 - from, 18);
        }

        EXPECT_TRUE (widget_test::regionMatches (image, { 0, 0, 269, 18 }, expected, {})) << "split key " << key;
        if (from > 0)
        {
            EXPECT_EQ (image.getPixelAt (from - 1, 2), expected.getPixelAt (from - 1, 2)) << "split key " << key;
        }

        // Below the picture's 18 units the strip paints nothing.
        EXPECT_TRUE (widget_test::regionIs (image, { 0, 18, 269, 10 }, magenta)) << "split key " << key;
    }
}

TEST_F (ZoneStripTest, OnlyAReleaseInsideTheStripSendsAMessage)
{
    ZoneKeyClass strip;
    widget_test::ChangeCounter messages (strip);

    strip.mouseDown (mouseAt (strip, 10, 5));
    strip.mouseDrag (mouseAt (strip, 20, 5));
    EXPECT_EQ (messages.deliver(), 0);

    for (auto [x, y, sends] : { std::tuple { 0, 0, true }, std::tuple { 269, 18, true }, std::tuple { 270, 5, false },
                                std::tuple { 5, -1, false }, std::tuple { 5, 19, false } })
    {
        const int before = messages.deliver();
        strip.mouseUp (mouseAt (strip, x, y));
        EXPECT_EQ (messages.deliver() - before, sends ? 1 : 0) << x << ", " << y;
    }
}

TEST_F (ZoneStripTest, SectionZeroPlacesTheStripAndFollowsTheSplitKey)
{
    auto& s = makeSection (0);
    ASSERT_NE (s.zoneStrip, nullptr);
    auto& strip = *s.zoneStrip;
    EXPECT_EQ (strip.getParentComponent(), &s);
    EXPECT_TRUE (strip.isVisible());
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (126, 52, 269, 28));

    // It keeps its bounds and scale when the section is rescaled.
    s.setScale (0.5f);
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (126, 52, 269, 28));
    EXPECT_EQ (strip.scale, 1.0f);
    s.setScale (1.0f);

    setValue (15, 60);
    s.refreshParameter (15);
    EXPECT_EQ (strip.splitKey, 60);

    setValue (15, 64);
    s.refreshAllControls();
    EXPECT_EQ (strip.splitKey, 64);

    // The shade moves on the painted section: from split key 64 to 60 only
    // the columns of keys 60 to 63 (x 125 to 134 of the strip) darken.
    const auto at64 = widget_test::render (s);
    setValue (15, 60);
    s.refreshParameter (15);
    const auto at60 = widget_test::render (s);

    const auto columnDiffers = [&] (int x)
    {
        for (int y = 52; y < 52 + 28; ++y)
            if (at64.getPixelAt (126 + x, y) != at60.getPixelAt (126 + x, y))
                return true;
        return false;
    };

    for (int x = 0; x < 269; ++x)
        EXPECT_EQ (columnDiffers (x), x >= 125 && x < 135) << "strip x " << x;

    // Its messages go nowhere.
    widget_test::ChangeCounter asks (s);
    strip.mouseUp (mouseAt (strip, 10, 5));
    strip.dispatchPendingMessages();
    EXPECT_EQ (asks.deliver(), 0);

    for (int id : { 2, 14, 27 })
        EXPECT_EQ (makeSection (id).zoneStrip, nullptr);
}
