// The image panel (snapshot and shade overlays, timed hiding, parking) and
// the corner button (zoom field, resize grip, proposed heights).
#include "ui/widgets/CorButton.h"
#include "ui/widgets/GroupImg.h"
#include "ui/widgets/SkinPictures.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>
#include "support/MessageLoop.h"

using karvex::CorButton;
using karvex::CorButtonAction;
using karvex::GroupImg;
using karvex::SkinPicture;
using karvex::SkinPictures;
using namespace widget_test;

namespace
{
/** A parent that paints white, so what an overlay does to it shows. */
struct WhitePanel : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
};

// Red rises by 3 per column and green by 5 per row over a fixed blue of 90, so pixel (10, 4) is
// (30, 20, 90). The casts wrap past 255, as in row 52 where 260 becomes 4, but 3 and 5 are odd, so
// no two columns or rows share a value within 256 pixels. A shifted copy therefore never compares
// equal by chance.
juce::Image pattern (int w, int h)
{
    juce::Image image (juce::Image::ARGB, w, h, true);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 3), (juce::uint8) (y * 5), (juce::uint8) 90));

    return image;
}
}

//==============================================================================
TEST (GroupImg, StartsHiddenAndParked)
{
    // The constructor takes the shade colour as ARGB, and 0 stands for no shade.
    GroupImg overlay (0);
    EXPECT_FALSE (overlay.isShown());
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (-100, -100, 2, 2));
}

TEST (GroupImg, WithoutColourOrSnapshotDrawsNothingEvenWhenShown)
{
    GroupImg overlay (0);
    overlay.setBounds (0, 0, 40, 30);
    // A timeout of 0 starts no timed hiding, so the overlay stays up until hide().
    overlay.show (0);
    EXPECT_TRUE (overlay.isShown());
    EXPECT_TRUE (regionIs (render (overlay), { 0, 0, 40, 30 }, juce::Colours::transparentBlack, 0));
}

TEST (GroupImg, ShowSnapshotKeepsAPrivateCopyOverTheArea)
{
    auto source = pattern (80, 60);
    GroupImg overlay (0);
    // The area gives both the overlay's bounds and the size of its snapshot. Of the 80 x 60 source
    // only the top left 50 x 40 pixels are kept, and the area's position (10, 20) plays no part in
    // choosing them.
    overlay.showSnapshot ({ 10, 20, 50, 40 }, source);

    EXPECT_TRUE (overlay.isShown());
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (overlay.getBounds(), juce::Rectangle<int> (10, 20, 50, 40));
    EXPECT_EQ (overlay.getSnapshot().getBounds(), juce::Rectangle<int> (0, 0, 50, 40));

    // Changing the source afterwards does not reach the overlay's copy.
    const auto expected = source.createCopy();
    // A juce::Image is a handle to shared pixels, so the expected picture has to be a real copy
    // taken before this clear. A plain assignment would turn red together with the source.
    source.clear (source.getBounds(), juce::Colours::red);

    EXPECT_TRUE (regionMatches (render (overlay), { 0, 0, 50, 40 }, expected, { 0, 0 }, 0));
}

TEST (GroupImg, ASnapshotSmallerThanTheAreaLeavesTheRestTransparent)
{
    GroupImg overlay (0);
    overlay.showSnapshot ({ 0, 0, 50, 40 }, pattern (20, 10));
    const auto image = render (overlay);

    EXPECT_TRUE (regionMatches (image, { 0, 0, 20, 10 }, pattern (20, 10), { 0, 0 }, 0));
    EXPECT_TRUE (regionIs (image, { 20, 0, 30, 40 }, juce::Colours::transparentBlack, 0));
    // This band and the one before it overlap in the lower right corner and together cover all of
    // the area outside the 20 x 10 picture.
    EXPECT_TRUE (regionIs (image, { 0, 10, 50, 30 }, juce::Colours::transparentBlack, 0));
}

TEST (GroupImg, AnEmptyAreaOrAnInvalidImageIsHarmless)
{
    GroupImg overlay (0);

    // An empty area makes no image of no size.
    overlay.showSnapshot ({ 10, 10, 0, 30 }, pattern (20, 20));
    EXPECT_TRUE (overlay.getSnapshot().isNull());
    // Having no snapshot does not keep the overlay from being shown.
    EXPECT_TRUE (overlay.isShown());
    overlay.showSnapshot ({ 10, 10, 30, 0 }, pattern (20, 20));
    EXPECT_TRUE (overlay.getSnapshot().isNull());

    // An invalid image leaves a transparent snapshot that still covers the area and catches clicks.
    overlay.showSnapshot ({ 5, 5, 30, 20 }, juce::Image());
    EXPECT_EQ (overlay.getSnapshot().getBounds(), juce::Rectangle<int> (0, 0, 30, 20));
    EXPECT_TRUE (regionIs (render (overlay), { 0, 0, 30, 20 }, juce::Colours::transparentBlack, 0));

    // The counter is attached after the three showSnapshot calls, so the single message it reports
    // comes from the press.
    ChangeCounter owner (overlay);
    overlay.mouseDown (mouseAt (overlay, 3, 3));
    EXPECT_EQ (owner.deliver(), 1);
}

TEST (GroupImg, AShadeDarkensWhatLiesUnderItAndIgnoresAnySnapshot)
{
    WhitePanel panel;
    panel.setSize (100, 80);

    // Alpha 0x77 is 119 of 255, so white under this black shade comes out at about 255 - 119 = 136
    // in each channel.
    GroupImg shade (0x77000000);
    // addChildComponent leaves the shade invisible, and showSnapshot is what makes it appear.
    panel.addChildComponent (shade);
    shade.showSnapshot ({ 20, 10, 40, 30 }, pattern (40, 30));

    const auto image = render (panel);
    const auto darkened = juce::Colours::white.overlaidWith (juce::Colour (0x77000000));

    EXPECT_TRUE (regionIs (image, { 20, 10, 40, 30 }, darkened));
    EXPECT_TRUE (regionIs (image, { 0, 0, 100, 10 }, juce::Colours::white, 0));
    // The shade ends at x 59 and this strip starts at x 60, so a shade one pixel too wide would be
    // caught here.
    EXPECT_TRUE (regionIs (image, { 60, 10, 40, 30 }, juce::Colours::white, 0));

    shade.hide();
    EXPECT_TRUE (regionIs (render (panel), panel.getLocalBounds(), juce::Colours::white, 0));
}

TEST (GroupImg, ShowBringsItInFront)
{
    juce::Component panel;
    GroupImg shade (0x77000000);
    juce::Component sibling;
    panel.addChildComponent (shade);
    panel.addAndMakeVisible (sibling);
    // JUCE keeps children from back to front. The shade has to start at index 0, or finding it at
    // index 1 later would prove no move.
    ASSERT_EQ (panel.getIndexOfChildComponent (&shade), 0);

    shade.show (0);
    EXPECT_EQ (panel.getIndexOfChildComponent (&shade), 1);
    EXPECT_TRUE (shade.isAlwaysOnTop());
}

TEST (GroupImg, TimedShowHidesAndParksAfterTheTimeout)
{
    GroupImg shade (0x77000000);
    shade.setBounds (10, 10, 50, 50);
    shade.show (200);
    EXPECT_TRUE (shade.isShown());

    // JUCE timers call back on the message thread, so the 200 ms only take effect while the
    // message loop is being run.
    EXPECT_TRUE (karvex::runMessageLoopUntil ([&] { return ! shade.isShown(); }));
    EXPECT_FALSE (shade.isVisible());
    EXPECT_EQ (shade.getBounds(), GroupImg::parkedBounds());
}

TEST (GroupImg, UntimedShowStaysUntilHideEvenAfterATimedOne)
{
    GroupImg shade (0x77000000);
    shade.setBounds (10, 10, 50, 50);
    shade.show (50);
    // The second call has to cancel the 50 ms timer still pending from the first, or the overlay
    // would be parked during the wait below.
    shade.show (0);

    // Long enough for the timed show's timer to have fired several times.
    ASSERT_TRUE (karvex::runMessageLoopForTimerTicks (50, 5));
    EXPECT_TRUE (shade.isShown());
    EXPECT_EQ (shade.getBounds(), juce::Rectangle<int> (10, 10, 50, 50));

    shade.hide();
    EXPECT_FALSE (shade.isShown());
    EXPECT_FALSE (shade.isVisible());
    EXPECT_EQ (shade.getBounds(), GroupImg::parkedBounds());
}

TEST (GroupImg, TimerTickHidesAndParks)
{
    GroupImg shade (0x77000000);
    shade.setBounds (10, 10, 50, 50);
    shade.show (1000);
    // Calling the tick directly takes the path of a real timeout without waiting out the 1000 ms.
    shade.timerCallback();
    EXPECT_FALSE (shade.isShown());
    EXPECT_EQ (shade.getBounds(), GroupImg::parkedBounds());
}

//==============================================================================
namespace
{
/** A corner button whose pointer the test moves. */
struct SteeredCorButton : CorButton
{
    int y = 0;
    // Heights come from the stored y and not from the real mouse. Set y to the press height before
    // pressing, because the drag offset is measured from there.
    int pointerY() const override { return y; }
};

class CorButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The button fills the bottom right corner of the 800 x 630 base size: 750 + 50 = 800 and
        // 616 + 14 = 630.
        button.setBounds (750, 616, 50, 14);
        button.baseWidth = 800;
        button.baseHeight = 630;
    }

    void pressAt (int x) { button.mouseDown (mouseAt (button, x, 7)); }
    // y is stored before the event is sent, so pointerY() and the event agree on the height while
    // the drag is handled.
    void dragTo (int y) { button.y = y; button.mouseDrag (mouseAt (button, 45, y)); }
    void releaseAt (int x) { button.mouseUp (mouseAt (button, x, 7)); }

    SteeredCorButton button;
    // Declared after the button, so it is built on a finished button and destroyed before it.
    ChangeCounter listener { button };
};
}

TEST_F (CorButtonTest, Construction)
{
    CorButton fresh;
    EXPECT_EQ (fresh.getWidth(), 52);
    EXPECT_EQ (fresh.getHeight(), 14);
    EXPECT_EQ (fresh.zoomPercent, 100);
    EXPECT_EQ (fresh.action, CorButtonAction::none);
    EXPECT_EQ (fresh.proposedHeight, 0);
    EXPECT_FALSE (fresh.isResizing());
}

TEST_F (CorButtonTest, PressZonesGiveFieldClickNothingAndResizeStart)
{
    // At a width of 50 the field covers x 0-37, x 38 is a dead column and the grip covers x 39-49.
    // The cases sit on both sides of each border.
    const struct { int x; bool sends; CorButtonAction action; bool resizing; } cases[] = {
        { 0, true, CorButtonAction::zoomFieldClicked, false },
        { 37, true, CorButtonAction::zoomFieldClicked, false },
        { 38, false, CorButtonAction::none, false },
        { 39, true, CorButtonAction::resizeStarted, true },
        { 49, true, CorButtonAction::resizeStarted, true },
    };

    for (const auto& c : cases)
    {
        // Every case starts from none, so the action read below cannot be left over from the case
        // before.
        button.action = CorButtonAction::none;
        // The release at x 39 leaves a message pending. It merges with the one from the press at x
        // 49, so that case still counts one.
        listener.count = 0;
        pressAt (c.x);

        EXPECT_EQ (listener.deliver(), c.sends ? 1 : 0) << "x " << c.x;
        EXPECT_EQ ((int) button.action, (int) c.action) << "x " << c.x;
        EXPECT_EQ (button.isResizing(), c.resizing) << "x " << c.x;
        releaseAt (c.x);
    }

    EXPECT_EQ ((int) CorButtonAction::resizeStarted, 320);
    EXPECT_EQ ((int) CorButtonAction::zoomFieldClicked, 323);
}

TEST_F (CorButtonTest, PressAndReleaseOnTheGripProposesTheBaseHeight)
{
    button.y = 7;
    pressAt (45);
    EXPECT_EQ (button.proposedHeight, 630);   // the start carries the height it starts from
    releaseAt (45);

    EXPECT_EQ (button.action, CorButtonAction::resizeEnded);
    EXPECT_EQ (button.proposedHeight, 630);
    EXPECT_FALSE (button.isResizing());
    EXPECT_EQ (listener.deliver(), 1);   // start and end coalesced
}

TEST_F (CorButtonTest, DraggingProposesTheBaseHeightPlusTheOffset)
{
    button.y = 7;
    pressAt (45);
    // The message of the press is delivered and the count cleared, so that only drags are counted
    // from here.
    listener.deliver();
    listener.count = 0;

    dragTo (37);
    EXPECT_EQ (button.action, CorButtonAction::resizing);
    // 630 + (37 - 7) = 660: the offset runs from the press height, and moving down makes the
    // window taller.
    EXPECT_EQ (button.proposedHeight, 660);
    EXPECT_EQ (listener.deliver(), 1);

    dragTo (37);   // no new height, no message
    // The count is a running total, so it stays at 1 when nothing was sent.
    EXPECT_EQ (listener.deliver(), 1);

    dragTo (-13);
    // 630 + (-13 - 7) = 610. A negative y lies above the button's top edge.
    EXPECT_EQ (button.proposedHeight, 610);
    EXPECT_EQ (listener.deliver(), 2);

    releaseAt (45);
    EXPECT_EQ (button.action, CorButtonAction::resizeEnded);
    EXPECT_EQ (button.proposedHeight, 610);
    EXPECT_EQ ((int) button.action, 322);
}

TEST_F (CorButtonTest, AFieldClickAfterADragReportsOnlyTheClick)
{
    button.y = 7;
    pressAt (45);
    dragTo (50);
    releaseAt (45);
    listener.deliver();
    listener.count = 0;

    pressAt (10);
    // The press was on the field, so this drag is ignored. On the grip it would have proposed 630
    // + (90 - 7) = 713.
    dragTo (90);
    releaseAt (10);

    // The release does not put resizeEnded in place of the click either.
    EXPECT_EQ (button.action, CorButtonAction::zoomFieldClicked);
    EXPECT_EQ (button.proposedHeight, 630 + 43);   // unchanged since the drag
    EXPECT_EQ (listener.deliver(), 1);
}

TEST_F (CorButtonTest, DrawsTheFieldAtFullWidthAndOnlyTheGripWhenNarrow)
{
    const auto field = SkinPictures::load (SkinPicture::cornerField);
    const auto grip = SkinPictures::load (SkinPicture::cornerGrip);

    // The percent text sits in x 0-35; right of it the field's picture shows as it is.
    button.setSize (50, 14);
    auto image = render (button);
    EXPECT_TRUE (regionMatches (image, { 37, 0, 13, 14 }, field, { 37, 0 }, 0));

    // The width decides which picture is drawn, and at 14 pixels the grip's picture fills the
    // whole button.
    button.setSize (14, 14);
    image = render (button);
    EXPECT_TRUE (regionMatches (image, { 0, 0, 14, 14 }, grip, { 0, 0 }, 0));
}

TEST_F (CorButtonTest, CursorFollowsTheGrip)
{
    // The cursor changes at the same border as the press zones, between x 38 and x 39.
    button.mouseMove (mouseAt (button, 38, 7));
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    button.mouseMove (mouseAt (button, 39, 7));
    EXPECT_EQ (button.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
}
