// The label, the check box and the LED switch: what they draw from their
// pictures and colours, and which clicks send a change message.
#include "ui/widgets/Check_But.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/SwitchLED.h"
#include "ui/widgets/ZysLabel.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using karvex::Check_But;
using karvex::SkinPicture;
using karvex::SkinPictures;
using karvex::SwitchLED;
using karvex::ZysLabel;
using namespace widget_test;

//==============================================================================
TEST (ZysLabel, ClicksInTheFirstColumnOrRowSendNothing)
{
    // For a label of 80 x 20 a click counts with x from 1 to 79 and y from 1 to 19. Column 0, row
    // 0 and the width or height itself are outside.
    ZysLabel label;
    label.setTextAndFont ("Channel: 1", "Arial", 12.0f);
    label.setSize (80, 20);
    ChangeCounter counter (label);

    const struct { int x, y; bool sends; } cases[] = {
        { 0, 10, false }, { 40, 0, false }, { 0, 0, false }, { 80, 10, false }, { 40, 20, false },
        { 1, 1, true }, { 79, 19, true }, { 40, 10, true },
    };

    for (const auto& c : cases)
    {
        // One counter serves all cases, so it is reset to make the result belong to this click
        // alone.
        counter.count = 0;
        // No release follows, so the press alone must send the message, and the right button has
        // to do as well as the left.
        label.mouseDown (mouseAt (label, c.x, c.y, juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ (counter.deliver(), c.sends ? 1 : 0) << c.x << ", " << c.y;
    }
}

TEST (ZysLabel, SetTextAndFontAndSetText)
{
    ZysLabel label;
    // These values differ from the ones expected below. A new label might already hold the
    // defaults, and the checks would then not show that setTextAndFont puts them back.
    label.textColour = juce::Colour (0xff123456);
    label.justification = juce::Justification::left;
    label.fontStyleFlags = juce::Font::bold;
    label.setTextAndFont ("256", "Arial", 13.0f);

    EXPECT_EQ (label.text, "256");
    EXPECT_EQ (label.fontName, "Arial");
    EXPECT_EQ (label.fontHeight, 13.0f);
    EXPECT_EQ (label.textColour, juce::Colour (0xffffffff));
    EXPECT_EQ (label.justification, juce::Justification::centred);
    EXPECT_EQ (label.fontStyleFlags, (int) juce::Font::plain);

    label.setText ("256");
    EXPECT_EQ (label.text, "256");
    // The next two texts differ only in case; a comparison that ignored case would keep the old
    // one.
    label.setText ("SySex Size");
    EXPECT_EQ (label.text, "SySex Size");
    label.setText ("sysex size");   // case counts
    EXPECT_EQ (label.text, "sysex size");
}

// Steps through the styles on one label: nothing drawn at first, style 1 fills without a border,
// and setFill takes both colours and switches to style 2.
TEST (ZysLabel, BackgroundStylesFillAndBorder)
{
    const juce::Colour fill (0xff282828), border (0xff575757);

    ZysLabel label;
    label.setSize (60, 20);   // no text: only the background shows

    EXPECT_TRUE (regionIs (render (label), label.getLocalBounds(), juce::Colours::transparentBlack, 0));

    label.backgroundStyle = 1;
    label.fillColour = fill;
    label.borderColour = border;
    EXPECT_TRUE (regionIs (render (label), label.getLocalBounds(), fill));   // filled, no border

    // An opaque component promises JUCE to paint all its pixels, because nothing behind it is
    // drawn. Setting the style field leaves the promise unmade; setFill makes it, as fill and
    // border together cover the whole area.
    EXPECT_FALSE (label.isOpaque());
    label.setFill (fill, border);
    EXPECT_EQ (label.backgroundStyle, 2);
    EXPECT_TRUE (label.isOpaque());

    const auto image = render (label);
    // The border is one pixel wide, so it takes rows 0 and 19 and columns 0 and 59, which leaves
    // 58 x 18 for the fill.
    EXPECT_TRUE (regionIs (image, { 0, 0, 60, 1 }, border));
    EXPECT_TRUE (regionIs (image, { 0, 19, 60, 1 }, border));
    EXPECT_TRUE (regionIs (image, { 0, 0, 1, 20 }, border));
    EXPECT_TRUE (regionIs (image, { 59, 0, 1, 20 }, border));
    EXPECT_TRUE (regionIs (image, { 1, 1, 58, 18 }, fill));
}

// Drawn through a larger parent, since an image of the label alone has no pixels outside it. At y
// 20 with height 20 the label covers rows 20 to 39, and the strips above and below must stay
// empty.
TEST (ZysLabel, TextStaysInsideTheLabel)
{
    ZysLabel label;
    label.setTextAndFont ("Channel: 16", "Arial", 12.0f);
    label.setSize (100, 20);

    juce::Component parent;
    parent.setSize (200, 60);
    parent.addAndMakeVisible (label);
    label.setTopLeftPosition (50, 20);

    const auto image = render (parent);
    EXPECT_TRUE (regionIs (image, { 0, 0, 200, 20 }, juce::Colours::transparentBlack, 0));
    EXPECT_TRUE (regionIs (image, { 0, 40, 200, 20 }, juce::Colours::transparentBlack, 0));
}

//==============================================================================
class CheckButTest : public ::testing::Test
{
protected:
    // The caption call also places the box: y 40 and width 200 give bounds of (20, 40, 200, 15),
    // which the coordinates in the tests below rely on.
    void SetUp() override { box.setCaption ("Clock ON/OFF", 40, 200, 14.0f); }

    // Renders anew on each call, so it shows the state at that moment. The cut-out's own
    // coordinates start at 0, which lets it be compared with a whole picture.
    juce::Image boxRegion() { return render (box).getClippedImage ({ Check_But::boxX, Check_But::boxY, 20, 11 }); }

    Check_But box;
    // The references come from SkinPictures, so new artwork of the same size needs no change here.
    const juce::Image checkedPicture = SkinPictures::load (SkinPicture::checkBoxChecked);
    const juce::Image uncheckedPicture = SkinPictures::load (SkinPicture::checkBoxUnchecked);
    const juce::Image pressedPicture = SkinPictures::load (SkinPicture::checkBoxPressed);
};

TEST_F (CheckButTest, ConstructionAndCaptionBounds)
{
    // A second box that has not been through setCaption, as the fixture's own no longer has its
    // initial bounds.
    Check_But fresh;
    EXPECT_EQ (fresh.getWidth(), 30);
    EXPECT_EQ (fresh.getHeight(), 30);
    EXPECT_FALSE (fresh.isChecked());

    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (20, 40, 200, 15));
    EXPECT_EQ (box.getCaption(), "Clock ON/OFF");
}

TEST_F (CheckButTest, ShowsEachPictureAtTwoTwo)
{
    EXPECT_TRUE (regionMatches (boxRegion(), { 0, 0, 20, 11 }, uncheckedPicture, { 0, 0 }));

    box.setChecked (true);
    EXPECT_TRUE (regionMatches (boxRegion(), { 0, 0, 20, 11 }, checkedPicture, { 0, 0 }));

    // Nothing beyond the box picture.
    const auto image = render (box);
    // The picture is 20 wide and starts at x 2, so column 22 is the first beyond it and 178 of the
    // 200 remain.
    EXPECT_TRUE (regionIs (image, { 22, 0, 178, 15 }, juce::Colours::transparentBlack, 0));
    EXPECT_TRUE (regionIs (image, { 0, 0, 200, 2 }, juce::Colours::transparentBlack, 0));
}

// State and message both belong to the press: the owner is counted before the release. The pressed
// picture is the same in either direction, and only mouseUp brings up the picture of the new
// state.
TEST_F (CheckButTest, FlipsOnThePressShowingThePressedPictureUntilTheRelease)
{
    ChangeCounter owner (box);

    for (bool initially : { false, true })
    {
        box.setChecked (initially);
        owner.count = 0;

        box.mouseDown (mouseAt (box, 5, 5, juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ (box.isChecked(), ! initially);
        EXPECT_TRUE (regionMatches (boxRegion(), { 0, 0, 20, 11 }, pressedPicture, { 0, 0 }));
        EXPECT_EQ (owner.deliver(), 1);

        box.mouseUp (mouseAt (box, 5, 5));
        // initially is the state before the click, so a box that began checked must now show the
        // unchecked picture.
        EXPECT_TRUE (regionMatches (boxRegion(), { 0, 0, 20, 11 }, initially ? uncheckedPicture : checkedPicture, { 0, 0 }));
    }
}

// Two flips restore the state. JUCE change messages are asynchronous and merge while one is
// pending, so both clicks arrive as one; an owner has to read isChecked() and must not count
// messages.
TEST_F (CheckButTest, TwoQuickClicksLeaveTheStateAndMayReachTheOwnerOnce)
{
    ChangeCounter owner (box);
    click (box, 5, 5, 5, 5);
    click (box, 5, 5, 5, 5);

    EXPECT_FALSE (box.isChecked());
    EXPECT_EQ (owner.deliver(), 1);
}

// The owner uses setChecked to show a state. If it sent a message, an owner that updates the box
// in its change callback would trigger itself again.
TEST_F (CheckButTest, SetCheckedSendsNoChangeMessage)
{
    ChangeCounter owner (box);
    box.setChecked (true);
    EXPECT_TRUE (box.isChecked());
    EXPECT_EQ (owner.deliver(), 0);
}

TEST_F (CheckButTest, TheParentDrawsTheCaptionThirtyPixelsRightOfTheBox)
{
    // A caption too long for its 300 pixels ends in an ellipsis inside them.
    box.setCaption (juce::String::repeatedString ("Control Program Change ", 8), 40, 200, 13.0f);

    // Created cleared, so a pixel with any alpha later can only come from the caption.
    juce::Image image (juce::Image::ARGB, 500, 100, true);
    {
        // The inner scope ends the Graphics object, so drawing is complete before the pixels are
        // read.
        juce::Graphics g (image);
        box.drawCaption (g);
    }

    // The text is not clipped: descenders may reach a pixel or two below the box.
    const juce::Rectangle<int> captionArea = juce::Rectangle<int> (20 + 30, 40, 300, 15).withTrimmedBottom (-3);
    // Transparent pixels are skipped, so without this flag an image with nothing drawn would pass.
    // Trimming the area by -3 adds rows: it runs from y 40 to 57.
    bool anyInside = false;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);

            if (p.getAlpha() == 0)
                continue;

            EXPECT_TRUE (captionArea.contains (x, y)) << x << ", " << y;

            if (captionArea.contains (x, y))
            {
                anyInside = true;
                // Smoothed glyph edges are partly transparent, so alpha is raised to full before
                // the colour is compared.
                EXPECT_EQ (p.withAlpha ((juce::uint8) 255), juce::Colour (0xffffffff));   // white
            }
        }

    EXPECT_TRUE (anyInside);
}

//==============================================================================
class SwitchLEDTest : public ::testing::Test
{
protected:
    // gtest builds a new fixture per test, so a switch toggled in one test starts off again in the
    // next.
    SwitchLED led { "Use Loaded Data", 10.0f };
    const juce::Image picture = SkinPictures::load (SkinPicture::ledSwitch);
};

TEST_F (SwitchLEDTest, Construction)
{
    EXPECT_EQ (led.getBounds(), juce::Rectangle<int> (54, 21, 100, 15));
    EXPECT_FALSE (led.isOn);
    EXPECT_EQ (led.caption, "Use Loaded Data");
    EXPECT_EQ (led.fontHeight, 10.0f);
}

// Column 19 is the last that toggles and 20 the first that does not. The case with y 40 lies below
// a switch 15 high and still toggles, as only x is looked at.
TEST_F (SwitchLEDTest, TogglesOnlyLeftOfXTwentyWhateverY)
{
    ChangeCounter owner (led);

    const struct { int x, y; bool toggles; } cases[] = {
        { 0, 7, true }, { 19, 7, true }, { 19, 0, true }, { 19, 14, true }, { 5, 40, true },
        { 20, 7, false }, { 60, 7, false }, { 99, 14, false },
    };

    for (const auto& c : cases)
    {
        // The state carries over between cases, so each click is judged against the state just
        // before it.
        const bool before = led.isOn;
        owner.count = 0;
        led.mouseDown (mouseAt (led, c.x, c.y));
        led.mouseUp (mouseAt (led, c.x, c.y));

        EXPECT_EQ (led.isOn, c.toggles ? ! before : before) << c.x << ", " << c.y;
        EXPECT_EQ (owner.deliver(), c.toggles ? 1 : 0) << c.x << ", " << c.y;
    }
}

// The picture holds two frames of 14 x 9 side by side, dark at x 0 and lit at x 14; the switch
// draws one of them at (0, 5).
TEST_F (SwitchLEDTest, DrawsTheWholeFrameOfItsStateUnscaledAtZeroFive)
{
    led.caption = {};   // the caption's glyphs are not compared

    auto image = render (led);
    EXPECT_TRUE (regionMatches (image, { 0, 5, 14, 9 }, picture, { 0, 0 }, 0));
    EXPECT_TRUE (regionIs (image, { 0, 0, 14, 5 }, juce::Colours::transparentBlack, 0));

    led.setOn (true);
    image = render (led);
    EXPECT_TRUE (regionMatches (image, { 0, 5, 14, 9 }, picture, { 14, 0 }, 0));

    // The lit frame really differs from the dark one.
    EXPECT_FALSE (regionMatches (image, { 0, 5, 14, 9 }, picture, { 0, 0 }, 8));
}

TEST_F (SwitchLEDTest, SetOnShowsTheOwnersStateWithoutAChangeMessage)
{
    // The messages are counted after both calls, so one sent by either would show.
    ChangeCounter owner (led);
    led.setOn (true);
    EXPECT_TRUE (led.isOn);
    led.setOn (false);
    EXPECT_FALSE (led.isOn);
    EXPECT_EQ (owner.deliver(), 0);
}

TEST_F (SwitchLEDTest, CaptionIsClippedToTheSwitch)
{
    // The caption's box (20, 0, 140, 18) reaches past the 100 x 15 switch.
    juce::Component parent;
    // The switch keeps its own position (54, 21), so it ends at x 154 and y 36, where the two
    // empty regions begin. Unclipped, the caption's box would reach x 214 and y 39.
    parent.setSize (240, 60);
    parent.addAndMakeVisible (led);
    // Only 80 pixels remain to the right of x 20, so the text is made long and large enough to
    // have something to cut off.
    led.caption = "Use Loaded Data Use Loaded Data Use Loaded Data";
    led.fontHeight = 16.0f;

    const auto image = render (parent);
    EXPECT_TRUE (regionIs (image, { 154, 0, 86, 60 }, juce::Colours::transparentBlack, 0));
    EXPECT_TRUE (regionIs (image, { 0, 36, 240, 24 }, juce::Colours::transparentBlack, 0));
}
