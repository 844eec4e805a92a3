// The image button: the face chosen by height and drawn in three slices, the
// tints, the image-toggle style, the click rule and the listener list.
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZysBut.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using karvex::SkinPicture;
using karvex::SkinPictures;
using karvex::ZysBut;
using karvex::zysbutListener;
using namespace widget_test;

namespace
{
// The button pointer is only good for comparing. After a click that deletes the button it dangles,
// so tests of deletion read the id instead.
struct ClickRecord
{
    ZysBut* button;
    int id;
    int listener;
};

/** Appends each click it hears to a shared log, under its own number. */
struct ZysButListener : zysbutListener
{
    // The log is taken by reference so that several listeners write into one vector and their
    // order of calls can be read from it.
    ZysButListener (std::vector<ClickRecord>& l, int n) : log (l), number (n) {}
    void buttonClicked (ZysBut* b, int id) override { log.push_back ({ b, id, number }); }

    std::vector<ClickRecord>& log;
    int number;
};

/** Deletes the button it hears from, as a dialog closing itself does. */
struct DeletingListener : zysbutListener
{
    // The button must come from a plain new with no other owner, otherwise it would be deleted
    // twice. The count lives in the listener and so can still be read once the button is gone.
    void buttonClicked (ZysBut* b, int) override
    {
        ++calls;
        delete b;
    }

    int calls = 0;
};

juce::Image face (SkinPicture p) { return SkinPictures::load (p); }
}

//==============================================================================
TEST (ZysButFace, HeightSelectsTheFace)
{
    // The smallest face that reaches the height is taken, from 16 even for height 0, and 22 for
    // whatever is higher, such as the 53 of a pad button.
    const struct { int height; SkinPicture face; } cases[] = {
        { 0, SkinPicture::buttonFace16 },  { 16, SkinPicture::buttonFace16 }, { 17, SkinPicture::buttonFace18 },
        { 18, SkinPicture::buttonFace18 }, { 19, SkinPicture::buttonFace20 }, { 20, SkinPicture::buttonFace20 },
        { 21, SkinPicture::buttonFace22 }, { 24, SkinPicture::buttonFace22 }, { 53, SkinPicture::buttonFace22 },
    };

    for (const auto& c : cases)
    {
        ZysBut button ("", 1);
        button.setButtonBounds (0, 0, 80, c.height, true);

        // The very image the cache holds: one decoded face shared by all buttons of a height.
        EXPECT_TRUE (button.getFaceImage() == face (c.face)) << "height " << c.height;
        // The nominal height is the one passed in, not the face's: height 53 is kept as 53
        // although its face has 22 rows.
        EXPECT_EQ (button.getNominalHeight(), c.height);
    }
}

TEST (ZysButFace, NarrowButtonShowsTheFaceCutAtItsWidthWithTheRightCap)
{
    // These heights equal the face heights, so rows map one to one and the pixels can be compared
    // without a tolerance for stretching.
    for (int height : { 16, 18, 20, 22 })
    {
        ZysBut button ("", 1);
        button.setButtonBounds (0, 0, 60, height, true);
        const auto f = button.getFaceImage();
        // Stops the test if another face was picked, since the row by row comparison below would
        // then mean nothing.
        ASSERT_EQ (f.getHeight(), height);

        const auto image = render (button);

        // Source columns 0-57 in place, then the face's columns 98-99 at x 58-59.
        EXPECT_TRUE (regionMatches (image, { 0, 0, 58, height }, f, { 0, 0 })) << "height " << height;
        // The right cap sits at width minus 2, here 60 - 2 = 58, and always comes from the end of
        // the 100-column face, not from the column that the cut reached.
        EXPECT_TRUE (regionMatches (image, { 58, 0, 2, height }, f, { 98, 0 })) << "height " << height;
    }
}

TEST (ZysButFace, WideButtonStretchesTheMiddleBetweenBothCaps)
{
    ZysBut button ("", 1);
    // At 150 the button is wider than the 100-column face, so the part between the two caps, 146
    // columns, has to be stretched rather than cut.
    button.setButtonBounds (0, 0, 150, 18, true);
    const auto f = button.getFaceImage();
    const auto image = render (button);

    EXPECT_TRUE (regionMatches (image, { 0, 0, 2, 18 }, f, { 0, 0 }));
    // The caps keep their two columns unstretched, the right one now at 150 - 2 = 148.
    EXPECT_TRUE (regionMatches (image, { 148, 0, 2, 18 }, f, { 98, 0 }));

    // The middle is a plain vertical gradient: every stretched column shows column 6's rows.
    for (int x : { 10, 75, 140 })
        EXPECT_TRUE (regionMatches (image, { x, 0, 1, 18 }, f, { 6, 0 }, 3)) << "x " << x;

    // Light at the top, darker at the bottom.
    EXPECT_GT (image.getPixelAt (75, 0).getBrightness(), image.getPixelAt (75, 17).getBrightness() + 0.3f);
}

TEST (ZysButFace, TallerButtonStretchesTheFaceFromTheCentredOffset)
{
    // Nominal 18 in a 30-pixel component: the face starts 6 rows down and is
    // stretched over the full height, so its last rows fall outside.
    ZysBut button ("", 1);
    // The false flag stores the nominal height 18 without touching the component. The setSize()
    // that follows makes the two heights differ, which is the case under test.
    button.setButtonBounds (0, 0, 60, 18, false);
    button.setSize (60, 30);
    const auto image = render (button);

    // The offset is half the difference of the heights, (30 - 18) / 2 = 6, and the rows above it
    // stay unpainted.
    EXPECT_TRUE (regionIs (image, { 0, 0, 60, 6 }, juce::Colours::transparentBlack, 0));
    EXPECT_TRUE (near (image.getPixelAt (30, 6), button.getFaceImage().getPixelAt (30, 0), 3));
}

TEST (ZysButFace, HoverAndPressTintTheWholeButton)
{
    ZysBut button ("", 1);
    button.setButtonBounds (0, 0, 60, 18, true);
    const auto plain = render (button);

    button.mouseEnter (mouseAt (button, 5, 5));
    const auto hovered = render (button);
    // No mouseExit() comes first, so hover and press hold at the same time and both tints must
    // appear.
    button.mouseDown (mouseAt (button, 5, 5));
    const auto pressed = render (button);

    // Works out the expected colour the way painting would: black at the given alpha laid over the
    // base colour.
    const auto tinted = [] (juce::Colour c, int alpha) { return c.overlaidWith (juce::Colour ((juce::uint8) 0, 0, 0, (juce::uint8) alpha)); };

    // Two opposite corners and the middle, so a tint that left out the caps or the edges would be
    // noticed.
    for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (30, 9), juce::Point<int> (59, 17) })
    {
        const auto base = plain.getPixelAt (p.x, p.y);
        EXPECT_TRUE (near (hovered.getPixelAt (p.x, p.y), tinted (base, 0x11)));
        // The tints add up. A channel of 255 becomes 238 under 0x11 and then about 206 under 0x22.
        EXPECT_TRUE (near (pressed.getPixelAt (p.x, p.y), tinted (tinted (base, 0x11), 0x22)));
    }

    button.mouseExit (mouseAt (button, 70, 5));
    EXPECT_FALSE (button.isMouseOverButton());
}

TEST (ZysButFace, WithoutFaceStillDrawsTheTints)
{
    // Before setButtonBounds there is no face; the tints still cover the button.
    ZysBut button ("", 1);
    // setSize() gives the component an area without going through setButtonBounds(), which is what
    // chooses the face.
    button.setSize (40, 16);
    EXPECT_TRUE (regionIs (render (button), button.getLocalBounds(), juce::Colours::transparentBlack, 0));

    button.mouseDown (mouseAt (button, 5, 5));
    // On a transparent image the tint is the only thing painted, so its own colour comes out
    // unchanged.
    EXPECT_TRUE (regionIs (render (button), button.getLocalBounds(), juce::Colour (0x22000000)));
}

TEST (ZysButFace, SetButtonBoundsResetsFontHeightAndMovesOnlyWhenAsked)
{
    ZysBut button ("Menu", 1);
    button.setButtonBounds (10, 20, 70, 16, true);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (10, 20, 70, 16));

    // A value other than the default, so the next line can be seen to put it back to 12.
    button.fontHeight = 11.0f;
    button.setButtonBounds (30, 40, 50, 18, false);
    EXPECT_EQ (button.fontHeight, 12.0f);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (10, 20, 70, 16));
    // Stored and actual bounds now differ on purpose: the component still has 70 x 16 while 50 x
    // 18 waits for the next setPosition().
    EXPECT_EQ (button.getButtonBounds(), juce::Rectangle<int> (30, 40, 50, 18));

    // setPosition keeps the size last stored, not the component's.
    button.setPosition (5, 6);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (5, 6, 50, 18));
}

TEST (ZysButFace, SetPositionBeforeAnyBoundsUsesAnEmptySize)
{
    ZysBut button ("", 1);
    button.setPosition (7, 8);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (7, 8, 0, 0));
}

//==============================================================================
TEST (ZysButToggle, DrawsThePadPictureAtHalfSizeWithItsOutlineAndNoCaption)
{
    // Both colours differ from each other and from the black and red outlines, so a matching
    // region names its source without doubt.
    const juce::Colour onPad (0xff40c040), offPad (0xff4040c0);

    ZysBut button ("BASS", 3);
    // Half of the 54 x 100 pictures is 27 x 50, which leaves one column and three rows of this
    // component free.
    button.setButtonBounds (0, 0, 28, 53, true);
    button.imageToggleStyle = true;
    button.onImage = solid (54, 100, onPad);
    button.offImage = solid (54, 100, offPad);

    const auto off = render (button);
    // The area keeps clear of the outline and is large enough that a drawn caption would disturb
    // it.
    EXPECT_TRUE (regionIs (off, { 4, 8, 19, 38 }, offPad));                 // inside: the pad, no caption
    EXPECT_TRUE (regionIs (off, { 0, 10, 2, 30 }, juce::Colour (0xff000000)));   // left edge of the outline

    // Takes effect only because imageToggleStyle was set before; on a plain button the call is
    // ignored. It changes the picture and turns the outline from black to red.
    button.setToggleState (true);
    EXPECT_TRUE (button.toggleState);
    const auto on = render (button);
    EXPECT_TRUE (regionIs (on, { 4, 8, 19, 38 }, onPad));
    EXPECT_TRUE (regionIs (on, { 0, 10, 2, 30 }, juce::Colour (0xffdf1a1a)));
    // The right edge lies at x 25 and 26, the last columns of the 27-wide pad and not of the
    // 28-wide component.
    EXPECT_TRUE (regionIs (on, { 25, 10, 2, 30 }, juce::Colour (0xffdf1a1a)));

    // Nothing past the 27 x 50 pad and its outline.
    EXPECT_TRUE (regionIs (on, { 0, 52, 28, 1 }, juce::Colours::transparentBlack, 0));

    // The press tint of the plain style is not drawn either.
    button.mouseDown (mouseAt (button, 5, 5));
    EXPECT_TRUE (regionIs (render (button), { 4, 8, 19, 38 }, onPad));
}

TEST (ZysButToggle, PlainButtonIgnoresSetToggleState)
{
    ZysBut button ("", 1);
    button.setToggleState (true);
    // The state stays false because the image-toggle style is off unless a caller turns it on.
    EXPECT_FALSE (button.toggleState);
}

TEST (ZysButToggle, NullPicturesDrawOnlyTheOutline)
{
    ZysBut button ("", 1);
    button.setSize (28, 53);
    button.imageToggleStyle = true;
    const auto image = render (button);

    // With no picture set the painter must skip the pad and leave the inside transparent, yet
    // still draw the outline.
    EXPECT_TRUE (regionIs (image, { 5, 10, 17, 30 }, juce::Colours::transparentBlack, 0));
    EXPECT_TRUE (regionIs (image, { 0, 10, 2, 30 }, juce::Colour (0xff000000)));
}

//==============================================================================
class ZysButClicks : public ::testing::Test
{
protected:
    // The fixture's own listener is registered first and is therefore called last, after those
    // that the tests add.
    void SetUp() override
    {
        button = std::make_unique<ZysBut> ("OK", 42);
        button->setButtonBounds (0, 0, 50, 18, true);
        button->addListener (&first);
    }

    std::vector<ClickRecord> log;
    // Needs the log to be declared above it, because it takes a reference to it. Being declared
    // before the button, it also outlives the button.
    ZysButListener first { log, 1 };
    std::unique_ptr<ZysBut> button;
};

TEST_F (ZysButClicks, ReleaseInsideWithBothFarEdgesClicksAndOutsideDoesNot)
{
    // The limits are inclusive on both sides: for a 50 x 18 button x 50 and y 18 still click,
    // while 51 and 19 do not.
    const struct { int x, y; bool clicks; } cases[] = {
        { 25, 9, true }, { 0, 0, true }, { 50, 9, true }, { 25, 18, true }, { 50, 18, true },
        { -1, 9, false }, { 51, 9, false }, { 25, -1, false }, { 25, 19, false },
    };

    for (const auto& c : cases)
    {
        log.clear();
        click (*button, 10, 9, c.x, c.y);

        EXPECT_EQ (log.size(), c.clicks ? 1u : 0u) << "release at " << c.x << ", " << c.y;
        EXPECT_FALSE (button->isButtonPressed());

        // A failed EXPECT does not end the test, so the empty log has to be ruled out before its
        // first entry is read.
        if (c.clicks && ! log.empty())
        {
            EXPECT_EQ (log[0].button, button.get());
            EXPECT_EQ (log[0].id, 42);
        }
    }
}

TEST_F (ZysButClicks, ReleaseWithoutPressDoesNothing)
{
    button->mouseUp (mouseAt (*button, 10, 9));
    EXPECT_TRUE (log.empty());

    // A release outside ends the press: a second release is not a click.
    click (*button, 10, 9, -1, 9);
    // The pressed state has to be cleared by a release outside as well. If it stayed set, this
    // stray release would be taken for a click.
    button->mouseUp (mouseAt (*button, 10, 9));
    EXPECT_TRUE (log.empty());
}

TEST_F (ZysButClicks, RightButtonAndDoubleClicksReportLikeLeftClicks)
{
    click (*button, 10, 9, 10, 9, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (log.size(), 1u);

    // A double click arrives as two presses and releases, the second counting two clicks.
    button->mouseDown (mouseAt (*button, 10, 9, juce::ModifierKeys::leftButtonModifier, 1));
    button->mouseUp (mouseAt (*button, 10, 9, juce::ModifierKeys::leftButtonModifier, 1));
    button->mouseDown (mouseAt (*button, 10, 9, juce::ModifierKeys::leftButtonModifier, 2));
    // The double-click call itself must add nothing: one click from the right button plus two
    // releases make the 3 expected below.
    button->mouseDoubleClick (mouseAt (*button, 10, 9, juce::ModifierKeys::leftButtonModifier, 2));
    button->mouseUp (mouseAt (*button, 10, 9, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (log.size(), 3u);
}

TEST_F (ZysButClicks, ListenersAreAddedOnceAndCalledLastRegisteredFirst)
{
    ZysButListener second { log, 2 }, third { log, 3 };
    button->addListener (&second);
    button->addListener (&first);    // already there
    button->addListener (&third);
    button->addListener (&second);   // already there
    // A null listener must be turned away, as it would otherwise be called at the next click.
    button->addListener (nullptr);

    click (*button, 10, 9, 10, 9);

    // The walk goes backwards through first, second, third. The repeated registrations have
    // changed neither the number of entries nor their places.
    ASSERT_EQ (log.size(), 3u);
    EXPECT_EQ (log[0].listener, 3);
    EXPECT_EQ (log[1].listener, 2);
    EXPECT_EQ (log[2].listener, 1);
}

TEST_F (ZysButClicks, ALaterListenerAddedDuringAClickWaitsForTheNextClick)
{
    ZysButListener late { log, 9 };

    struct Adder : zysbutListener
    {
        ZysBut* target = nullptr;
        zysbutListener* toAdd = nullptr;
        // Changes the listener list while the button is walking through it, which is the situation
        // this test is about.
        void buttonClicked (ZysBut*, int) override { target->addListener (toAdd); }
    } adder;

    adder.target = button.get();
    adder.toAdd = &late;
    // Registered after the fixture's listener and so called before it: the new entry is already in
    // the list when the first listener's turn comes.
    button->addListener (&adder);

    click (*button, 10, 9, 10, 9);
    // Only the fixture's listener has logged. The adder writes no record, and the late one was
    // appended behind the point the walk had passed.
    ASSERT_EQ (log.size(), 1u);
    EXPECT_EQ (log[0].listener, 1);

    log.clear();
    click (*button, 10, 9, 10, 9);
    // The adder offers the late listener again, which is ignored as a duplicate. The order is now
    // late, adder, first, giving the records 9 and 1.
    ASSERT_EQ (log.size(), 2u);
    EXPECT_EQ (log[0].listener, 9);
}

TEST (ZysButDeletion, TheFirstRegisteredListenerMayDeleteTheButtonFromTheClick)
{
    // Run under AddressSanitizer this shows that nothing of the button is
    // touched after the last listener call.
    std::vector<ClickRecord> log;
    DeletingListener deleter;
    ZysButListener other { log, 2 };

    // Created with a plain new because the deleting listener is the one to destroy it; a smart
    // pointer here would delete it again.
    auto* button = new ZysBut ("Close", 7);
    button->setButtonBounds (0, 0, 50, 18, true);
    button->addListener (&deleter);   // registered first, so called last
    button->addListener (&other);

    button->mouseDown (mouseAt (*button, 10, 9));
    button->mouseUp (mouseAt (*button, 10, 9));

    EXPECT_EQ (deleter.calls, 1);
    // The other listener was called before the deletion and has its record. That record's button
    // pointer is dangling by now, so only the id is checked.
    ASSERT_EQ (log.size(), 1u);
    EXPECT_EQ (log[0].id, 7);
}

TEST (ZysButDeletion, AnOwnerDeletedFromTheClickTakesTheButtonWithIt)
{
    struct Owner : juce::Component
    {
        Owner()
        {
            button = new ZysBut ("Cancel", 1113);
            addAndMakeVisible (button);
            button->setButtonBounds (0, 0, 50, 18, true);
        }
        // A juce::Component does not delete its children when it is destroyed, so this call is
        // what ties the button's life to its owner's.
        ~Owner() override { deleteAllChildren(); }
        ZysBut* button;
    };

    struct OwnerDeleter : zysbutListener
    {
        Owner* owner = nullptr;
        void buttonClicked (ZysBut*, int) override
        {
            // Destroys the owner and, through its destructor, the button whose mouseUp() is still
            // running further up the call stack.
            delete owner;
            owner = nullptr;
        }
    } deleter;

    deleter.owner = new Owner();
    // Copied out first, because deleter.owner is null once the click has been handled. The copy
    // must not be used after mouseUp().
    auto* button = deleter.owner->button;
    button->addListener (&deleter);

    button->mouseDown (mouseAt (*button, 10, 9));
    button->mouseUp (mouseAt (*button, 10, 9));

    EXPECT_EQ (deleter.owner, nullptr);
}
