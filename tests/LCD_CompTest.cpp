// The LCD display: the number text, the click zones and the toggle post, its
// scaled bounds, and what it draws where.
#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/LCD_Comp.h"
#include "ui/widgets/SkinPictures.h"

#include <gtest/gtest.h>

#include <memory>

using karvex::EventCode::make;
using karvex::KarvexAudioProcessor;
using karvex::LCD_Comp;

namespace
{
// The event sits at (x, y) inside `c`, which is both its target and its origin, so `mouseDown` can
// be called directly with no window. With no `y` given, the click lands at 30, inside the display
// even at scale 0.5, where it is 35 pixels high.
juce::MouseEvent lcdMouseAt (juce::Component& c, int x, int y = 30)
{
    const juce::Point<float> p ((float) x, (float) y);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, p, now, 1, false);
}

// A `ChangeBroadcaster` delivers its messages asynchronously, so `count` stays as it was until the
// test calls `dispatchPendingMessages()`.
struct LcdChanges : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }
    int count = 0;
};

// Calls `paint` directly on a transparent image of the component's current size. Two such images
// can be compared pixel by pixel, as long as the size did not change between them.
juce::Image paintOf (LCD_Comp& lcd)
{
    juce::Image img (juce::Image::ARGB, lcd.getWidth(), lcd.getHeight(), true);
    juce::Graphics g (img);
    lcd.paint (g);
    return img;
}

/** True when any pixel of the area differs between the two images. */
bool differs (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return true;

    return false;
}

/** The columns in which some pixel of the area differs. */
juce::Range<int> changedColumns (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int first = -1, last = -1;

    for (int x = area.getX(); x < area.getRight(); ++x)
        if (differs (a, b, { x, area.getY(), 1, area.getHeight() }))
        {
            if (first < 0)
                first = x;
            last = x;
        }

    // The end is exclusive: changes in columns 30 to 35 give the range 30 to 36. No change gives 0
    // to 0, whose start fails the lower bounds the tests set, so a text that was not drawn cannot
    // pass.
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}
} // namespace

TEST (LCD_Comp, ProgramNumbersShowOneBasedInThreeDigits)
{
    // The text is n + 1 with zeros in front: 98 gives 99 and "099". A value below 10 gets two
    // zeros whatever its sign, so -12 gives -11 and "00-11", and 999 gives "1000", not cut to
    // three digits.
    const struct { int n; const char* text; } cases[] = {
        { 0, "001" }, { 8, "009" }, { 9, "010" }, { 98, "099" }, { 99, "100" }, { 299, "300" },
        { -1, "000" }, { -12, "00-11" }, { 999, "1000" },
    };

    LCD_Comp lcd (nullptr, false);

    for (const auto& c : cases)
    {
        lcd.setProgramNumber (c.n);
        EXPECT_EQ (lcd.programText, c.text) << "n " << c.n;
        EXPECT_EQ (lcd.programNumber, c.n);

        // `setDisplay` is the second way to set the number and must give the same text as
        // `setProgramNumber`.
        lcd.setDisplay (c.n, 3, "Name", "Info", "", "", "", "", "");
        EXPECT_EQ (lcd.programText, c.text) << "n " << c.n;
    }
}

TEST (LCD_Comp, ClickZonesSplitAt160TimesScaleAndEachClickSendsOneMessage)
{
    LCD_Comp lcd (nullptr, false);
    LcdChanges counter;
    lcd.addChangeListener (&counter);

    // Each pair takes the last column of zone 2 and the first of zone 3: 160 * 1.5 = 240, so 239
    // and 240; 160 * 0.5 = 80, so 79 and 80. Column 257 is the last one at scale 1.
    const struct { float scale; int x; int zone; } cases[] = {
        { 1.0f, 0, 2 }, { 1.0f, 159, 2 }, { 1.0f, 160, 3 }, { 1.0f, 257, 3 },
        { 1.5f, 239, 2 }, { 1.5f, 240, 3 }, { 0.5f, 79, 2 }, { 0.5f, 80, 3 },
    };

    for (const auto& c : cases)
    {
        lcd.setScaledBounds (0, 0, c.scale);
        lcd.mouseDown (lcdMouseAt (lcd, c.x));
        EXPECT_EQ (lcd.zone, c.zone) << "scale " << c.scale << " x " << c.x;

        // Delivered after each click, because a broadcaster merges changes still pending into one
        // message; eight clicks dispatched together would count once.
        lcd.dispatchPendingMessages();
        EXPECT_EQ (std::exchange (counter.count, 0), 1);
    }

    // `counter` is destroyed before `lcd`, so it has to leave the listener list first.
    lcd.removeChangeListener (&counter);
}

TEST (LCD_Comp, ToggleDisplayPostsToggleBankListAndNeverReportsAZone)
{
    karvex::getSettingsFolder().deleteRecursively();
    auto processor = std::make_unique<KarvexAudioProcessor>();
    // Empties the queue of events from the construction, so that the two counted below come from
    // the clicks alone.
    processor->model.takeEvents();

    LCD_Comp lcd (processor.get(), true);
    LcdChanges counter;
    lcd.addChangeListener (&counter);

    // One click on each side of the split at 160: as a toggle, the display treats both alike.
    for (int x : { 10, 200 })
        lcd.mouseDown (lcdMouseAt (lcd, x));

    // Without this a change message could still be pending, and a count of 0 would prove nothing.
    lcd.dispatchPendingMessages();
    EXPECT_EQ (counter.count, 0);
    EXPECT_EQ (lcd.zone, 0);

    const auto events = processor->model.takeEvents();
    ASSERT_EQ (events.size(), 2);
    EXPECT_EQ (events[0], make (karvex::EventCode::ToggleBankList));
    EXPECT_EQ (events[1], make (karvex::EventCode::ToggleBankList));

    lcd.removeChangeListener (&counter);
    processor.reset();
    karvex::getSettingsFolder().deleteRecursively();
}

TEST (LCD_Comp, ScaledBoundsTruncateEachProduct)
{
    LCD_Comp lcd (nullptr, true);
    EXPECT_EQ (lcd.getBounds(), juce::Rectangle<int> (0, 0, 258, 71));

    // Scale 1.5 gives 71 * 1.5 = 106.5, kept as 106. Scale 0.75 gives y 26 * 0.75 = 19.5 as 19 and
    // width 258 * 0.75 = 193.5 as 193. Rounding to nearest would give 107, 20 and 194.
    const struct { int x, y; float scale; juce::Rectangle<int> bounds; } cases[] = {
        { 20, 26, 1.0f, { 20, 26, 258, 71 } },
        { 582, 14, 1.0f, { 582, 14, 258, 71 } },
        { 582, 14, 1.5f, { 873, 21, 387, 106 } },
        { 20, 26, 0.75f, { 15, 19, 193, 53 } },
    };

    for (const auto& c : cases)
    {
        lcd.setScaledBounds (c.x, c.y, c.scale);
        EXPECT_EQ (lcd.getBounds(), c.bounds) << "scale " << c.scale;
        EXPECT_EQ (lcd.scale, c.scale);
    }
}

TEST (LCD_CompPaint, BackgroundIsThePictureScaledToTheDisplay)
{
    LCD_Comp lcd (nullptr, false);
    ASSERT_TRUE (lcd.lcdImage.isValid());
    EXPECT_EQ (lcd.lcdImage.getWidth(), 516);
    EXPECT_EQ (lcd.lcdImage.getHeight(), 142);

    const auto img = paintOf (lcd);

    // With no texts the display is the picture at half size: compare points
    // of the frame and the glass with the picture's own pixels (2 x 2 averaged).
    for (const auto& p : { juce::Point<int> (10, 35), juce::Point<int> (129, 35), juce::Point<int> (248, 35),
                           juce::Point<int> (60, 50), juce::Point<int> (129, 3), juce::Point<int> (129, 67) })
    {
        // Display pixel (x, y) covers the picture's pixels from (2x, 2y) to (2x + 1, 2y + 1); each
        // adds a quarter of its brightness. The tolerance of 0.05 leaves room for the way the
        // scaling blends them.
        float brightness = 0.0f;

        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                brightness += lcd.lcdImage.getPixelAt (p.x * 2 + dx, p.y * 2 + dy).getBrightness() / 4.0f;

        const auto got = img.getPixelAt (p.x, p.y);
        EXPECT_NEAR (got.getBrightness(), brightness, 0.05f) << p.toString();
        // The image starts transparent, so full alpha shows that the background was really drawn
        // here.
        EXPECT_EQ (got.getAlpha(), 255) << p.toString();
    }
}

TEST (LCD_CompPaint, TextsLandInTheirAreasAndEmptyFieldsDrawNothing)
{
    LCD_Comp lcd (nullptr, false);
    // The later images are compared with this one, so the background cancels out and only the
    // texts count as changes.
    const auto blank = paintOf (lcd);

    lcd.setDisplay (7, 1, "Brass Pad", "BASS", "", "", "", "", "");
    const auto noFields = paintOf (lcd);

    lcd.setDisplay (7, 1, "Brass Pad", "BASS", "PLAT", "FLAN", "TONE", "ARP", "120 BPM");
    const auto withFields = paintOf (lcd);

    // Number, name and information line change only the upper part; the
    // information line is right-aligned to end at x 236.
    EXPECT_TRUE (differs (blank, noFields, { 16, 11, 30, 20 })) << "number";
    EXPECT_TRUE (differs (blank, noFields, { 50, 10, 150, 20 })) << "name";
    EXPECT_FALSE (differs (blank, noFields, { 0, 48, 258, 23 })) << "empty fields draw nothing";

    const auto info = changedColumns (blank, noFields, { 0, 30, 258, 17 });
    EXPECT_LE (info.getEnd(), 237);
    EXPECT_GT (info.getStart(), 150) << "a short information line sits at the right";

    // The fields draw on their own line only, starting at x 30.
    EXPECT_FALSE (differs (noFields, withFields, { 0, 0, 258, 40 }));
    const auto fields = changedColumns (noFields, withFields, { 0, 40, 258, 31 });
    // The first glyph may start a few pixels right of its origin, so columns 30 to 35 are
    // accepted.
    EXPECT_GE (fields.getStart(), 30);
    EXPECT_LT (fields.getStart(), 36);
    EXPECT_GT (fields.getEnd(), 170) << "the tempo field starts at x 160";
}

TEST (LCD_CompPaint, LongNameEndsInsideItsBox)
{
    LCD_Comp lcd (nullptr, false);
    // At the usual width of 258 the image edge itself would cut the name soon after its box and
    // could hide an overflow.
    lcd.setSize (400, 71);   // room to the right of the name box
    const auto blank = paintOf (lcd);

    lcd.setDisplay (0, 0, "WWWWWWWWWWWW", "", "", "", "", "", "");
    const auto named = paintOf (lcd);

    // The area includes the program number, which also changes; hence the lower limit of 16, left
    // of the name.
    const auto columns = changedColumns (blank, named, { 0, 10, 400, 20 });
    EXPECT_GE (columns.getStart(), 16);
    EXPECT_LE (columns.getEnd(), 250) << "the name is cut to its 200-pixel box";
}
