// The coded button: press and release codes, the change message before the
// release code, the lighter half-face, and deletion from the release.
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZyBut.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using karvex::SkinPicture;
using karvex::SkinPictures;
using karvex::ZyBut;
using karvex::ZyButCode;
using karvex::ZyButListener;
using namespace widget_test;

namespace
{
/** Logs codes and, through a change counter, change messages in the order
    they happen: at each code it first hands over any pending change message,
    so a change sent before the code is logged before it. */
struct SequenceListener : ZyButListener
{
    // Registers the change counter on the same button whose codes are logged. Button and log are
    // held by reference, so both must outlive this listener.
    SequenceListener (ZyBut& b, std::vector<std::string>& l) : button (b), log (l), changes (b)
    {
        // Runs inside deliver(), so change messages land in the same vector as the codes and their
        // relative order can be compared.
        changes.onChange = [this] { log.push_back ("change"); };
    }

    // The delivery has to come before the push. On a release the pending change is logged first,
    // giving "change" and then "1216/1201"; swapped, the log would show the opposite order
    // whatever the button did.
    void zyButChanged (int code, int id) override
    {
        // Samples the pressed state at the moment of the call, since after mouseDown() returns a
        // test could no longer tell whether the state was set before or after the code went out.
        pressedLookAtCall.push_back (button.isButtonPressed());
        changes.deliver();
        log.push_back (std::to_string (code) + "/" + std::to_string (id));
    }

    ZyBut& button;
    std::vector<std::string>& log;
    ChangeCounter changes;
    std::vector<bool> pressedLookAtCall;
};

// Writes its name before the code, as in "a:1215", so one shared log shows which listener was
// called when. The id is left out.
struct NamedListener : ZyButListener
{
    NamedListener (std::vector<std::string>& l, std::string n) : log (l), name (std::move (n)) {}
    void zyButChanged (int code, int) override { log.push_back (name + ":" + std::to_string (code)); }
    std::vector<std::string>& log;
    std::string name;
};

class ZyButTest : public ::testing::Test
{
protected:
    // The listener needs a live button to attach to, so the button is made first. Members are
    // destroyed in reverse order of declaration: the listener goes before the button, and the log
    // it writes to goes last.
    void SetUp() override
    {
        button = std::make_unique<ZyBut> ("OK", 1201);
        button->setButtonBounds (10, 20, 60, 24);
        listener = std::make_unique<SequenceListener> (*button, log);
        button->addListener (listener.get());
    }

    std::vector<std::string> log;
    std::unique_ptr<ZyBut> button;
    std::unique_ptr<SequenceListener> listener;
};
}

//==============================================================================
TEST_F (ZyButTest, PressAndReleaseInsideSendPressedThenChangeThenReleased)
{
    button->mouseDown (mouseAt (*button, 30, 12));
    button->mouseUp (mouseAt (*button, 30, 12));

    EXPECT_EQ (log, (std::vector<std::string> { "1215/1201", "change", "1216/1201" }));

    // The press code goes out before the pressed look is set.
    ASSERT_EQ (listener->pressedLookAtCall.size(), 2u);
    // Entry 0 belongs to the press code, entry 1 to the release code.
    EXPECT_FALSE (listener->pressedLookAtCall[0]);
}

TEST_F (ZyButTest, ReleaseOutsideSendsOnlyThePressCode)
{
    // Each point lies just past one edge of the 60 x 24 button: left of 0, right of 60, below 24
    // and above 0.
    for (auto p : { juce::Point<int> (-1, 12), juce::Point<int> (61, 12), juce::Point<int> (30, 25), juce::Point<int> (30, -1) })
    {
        log.clear();
        button->mouseDown (mouseAt (*button, 30, 12));
        button->mouseUp (mouseAt (*button, p.x, p.y));
        // Change messages arrive only when handed over. Without this call an unwanted one would
        // stay pending and the comparison below would pass without noticing it.
        listener->changes.deliver();

        EXPECT_EQ (log, (std::vector<std::string> { "1215/1201" })) << p.toString();
        EXPECT_FALSE (button->isButtonPressed());
    }
}

TEST_F (ZyButTest, ReleaseOnTheFarEdgesCountsAsInside)
{
    // The far edges are inclusive: x 60 and y 24 still count although the last painted pixel is at
    // 59, 23. Together with the test above this fixes the limit between 60 and 61 across, and
    // between 24 and 25 down.
    for (auto p : { juce::Point<int> (60, 12), juce::Point<int> (30, 24), juce::Point<int> (0, 0) })
    {
        log.clear();
        button->mouseDown (mouseAt (*button, 30, 12));
        button->mouseUp (mouseAt (*button, p.x, p.y));
        EXPECT_EQ (log.back(), "1216/1201") << p.toString();
    }
}

TEST_F (ZyButTest, ReleaseWithoutPressSendsNothing)
{
    button->mouseUp (mouseAt (*button, 30, 12));
    // Flushes a possible change message, so the empty log speaks for both codes and changes.
    listener->changes.deliver();
    EXPECT_TRUE (log.empty());
}

TEST (ZyButChanges, SeveralReleasesBeforeDeliveryReachAChangeListenerOnce)
{
    // The category filter listens through change messages only.
    ZyBut button ("", 3);
    button.setButtonBounds (0, 0, 100, 18);
    ChangeCounter filter (button);

    for (int i = 0; i < 3; ++i)
        click (button, 30, 12, 30, 12);

    // Three releases leave one pending message, because a change broadcaster merges what is sent
    // before delivery. A listener of this kind learns that something happened, not how often.
    EXPECT_EQ (filter.deliver(), 1);
}

TEST (ZyButListeners, AddedOnceAndCalledLastRegisteredFirst)
{
    std::vector<std::string> log;
    // Declared before the button, so at the end of the test the button is destroyed while both
    // listeners still exist.
    NamedListener a (log, "a"), b (log, "b");
    ZyBut button ("", 5);
    button.setButtonBounds (0, 0, 100, 18);
    button.addListener (&a);
    button.addListener (&b);
    // The repeated registration must neither add a second call nor move "a" to the end of the
    // list. Either would show below, as extra entries or as "a" coming before "b".
    button.addListener (&a);

    click (button, 5, 5, 5, 5);
    EXPECT_EQ (log, (std::vector<std::string> { "b:1215", "a:1215", "b:1216", "a:1216" }));
}

TEST (ZyButListeners, TheMessageBoxMayDeleteTheButtonFromTheReleaseCode)
{
    // Run under AddressSanitizer this shows that the release touches nothing
    // of the button after its last listener call.
    struct Closer : ZyButListener
    {
        ZyBut* button = nullptr;
        std::vector<int> codes;
        void zyButChanged (int code, int) override
        {
            codes.push_back (code);

            // Deleting at the press code would be too early: the same button still has to receive
            // the mouseUp() that produces the release code.
            if (code == ZyButCode::Released)
            {
                delete button;
                button = nullptr;
            }
        }
    } closer;

    closer.button = new ZyBut ("OK", 1201);
    closer.button->setButtonBounds (0, 0, 60, 24);
    closer.button->addListener (&closer);

    // A separate pointer is needed because the listener sets closer.button to null during
    // mouseUp(). After that call b points to a deleted object and must not be used.
    auto* b = closer.button;
    b->mouseDown (mouseAt (*b, 10, 10));
    b->mouseUp (mouseAt (*b, 10, 10));

    EXPECT_EQ (closer.codes, (std::vector<int> { 1215, 1216 }));
    EXPECT_EQ (closer.button, nullptr);
}

//==============================================================================
TEST (ZyButFace, HeightSelectsItsOwnCopyOfTheFace)
{
    // The face is the smallest one that is at least as high as the button, so 17 takes the face of
    // 18. Above 22 the largest face stays in use, as for 24.
    const struct { int height; SkinPicture face; } cases[] = {
        { 16, SkinPicture::codedButtonFace16 }, { 17, SkinPicture::codedButtonFace18 },
        { 18, SkinPicture::codedButtonFace18 }, { 19, SkinPicture::codedButtonFace20 },
        { 20, SkinPicture::codedButtonFace20 }, { 21, SkinPicture::codedButtonFace22 },
        { 24, SkinPicture::codedButtonFace22 },
    };

    for (const auto& c : cases)
    {
        ZyBut button ("", 0);
        button.setButtonBounds (0, 0, 60, c.height);
        // Comparing two juce::Image objects asks whether they share the same pixel data, not
        // whether the pixels look alike, so a second decoded copy would fail here.
        EXPECT_TRUE (button.getFaceImage() == SkinPictures::load (c.face)) << "height " << c.height;
    }
}

TEST (ZyButFace, MessageBoxButtonShowsTheUpperElevenRowsStretchedToItsHeight)
{
    ZyBut button ("", 1201);
    button.setButtonBounds (0, 0, 60, 24);
    const auto face = button.getFaceImage();
    ASSERT_EQ (face.getHeight(), 22);

    const auto image = render (button);
    const float top = face.getPixelAt (30, 0).getBrightness();
    // Half of the 22 rows is 11, rows 0 to 10, so row 10 is the last source row that should reach
    // the button's bottom.
    const float row10 = face.getPixelAt (30, 10).getBrightness();
    const float bottomOfFace = face.getPixelAt (30, 21).getBrightness();

    EXPECT_NEAR (image.getPixelAt (30, 0).getBrightness(), top, 0.02f);

    // The bottom row shows the face's middle, far lighter than the face's own bottom.
    const float bottom = image.getPixelAt (30, 23).getBrightness();
    EXPECT_NEAR (bottom, row10, 0.03f);
    // Guards against the whole face being drawn: then the bottom row would come close to the
    // face's dark row 21.
    EXPECT_GT (bottom, bottomOfFace + 0.15f);

    // Right cap at x 58-59 from the face's columns 98-99, upper half.
    EXPECT_TRUE (near (image.getPixelAt (59, 0), face.getPixelAt (99, 0), 3));
}

TEST (ZyButFace, CategoryButtonStretchesTheMiddleOverItsWidth)
{
    ZyBut button ("", 0);
    button.setButtonBounds (0, 0, 100, 18);
    const auto face = button.getFaceImage();
    const auto image = render (button);

    // Only the top row of each cap is compared. Lower rows are stretched vertically, 9 source rows
    // over 18, and no longer match the face one to one.
    EXPECT_TRUE (regionMatches (image, { 0, 0, 2, 1 }, face, { 0, 0 }, 3));
    EXPECT_TRUE (regionMatches (image, { 98, 0, 2, 1 }, face, { 98, 0 }, 3));

    for (int x : { 20, 50, 80 })
        EXPECT_TRUE (near (image.getPixelAt (x, 0), face.getPixelAt (6, 0), 3)) << x;

    // Rows 0-8 only: the bottom is no darker than the face's row 8.
    EXPECT_NEAR (image.getPixelAt (50, 17).getBrightness(), face.getPixelAt (6, 8).getBrightness(), 0.03f);
}

TEST (ZyButFace, PressTintAndApplyFlag)
{
    ZyBut button ("", 0);
    button.setButtonBounds (5, 6, 60, 18, false);
    // With the last argument false the size is only stored, and the component keeps its empty
    // bounds until setPosition() applies it.
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> ());
    // Combines the new place 7, 8 with the stored 60 x 18; the stored place 5, 6 is dropped.
    button.setPosition (7, 8);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (7, 8, 60, 18));

    const auto plain = render (button);
    button.mouseDown (mouseAt (button, 5, 5));
    const auto pressed = render (button);
    // Black at alpha 0x22 is 34 of 255, so a channel of 200 drops to about 173.
    const auto expected = plain.getPixelAt (30, 9).overlaidWith (juce::Colour (0x22000000));
    EXPECT_TRUE (near (pressed.getPixelAt (30, 9), expected));
}
