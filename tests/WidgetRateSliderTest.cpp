// The rate slider of the instrument build: the press zones, arrow steps,
// drags, the limits, and what it draws from its two pictures.
#include "ui/widgets/RateSlider.h"
#include "ui/widgets/SkinPictures.h"

#if KARVEX_TESTS_HAVE_INSTRUMENT_PICTURES
 #include "KarvexInstrumentBinaryData.h"
#endif

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>
#include "support/MessageLoop.h"

using karvex::RateSlider;
using karvex::SkinPicture;
using karvex::SkinPictures;
using namespace widget_test;

namespace
{
/** Hands the slider's pictures to the skin as the instrument's entry file does. */
bool handSliderPicturesToSkin()
{
   #if KARVEX_TESTS_HAVE_INSTRUMENT_PICTURES
    // The resting picture goes first and the pressed one second, each as its data with its size.
    // The registration belongs to SkinPictures and not to one slider, so it lasts until the next
    // call replaces it.
    SkinPictures::registerRateSliderPictures (
        { KarvexInstrumentData::rate_slider_png, KarvexInstrumentData::rate_slider_pngSize },
        { KarvexInstrumentData::rate_slider_pressed_png, KarvexInstrumentData::rate_slider_pressed_pngSize });
    return true;
   #else
    // Without the pictures nothing is registered, and false makes the fixture's SetUp fail.
    return false;
   #endif
}

class RateSliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps googletest from running the test body, so no test reaches
        // the slider pointer while it is still null.
        ASSERT_TRUE (handSliderPicturesToSkin());
        slider = std::make_unique<RateSlider>();
        changes = std::make_unique<ChangeCounter> (*slider);
    }

    // y 9 is the middle of the 18 pixel height, and only x varies between the presses.
    void press (int x) { slider->mouseDown (mouseAt (*slider, x, 9)); }
    void drag (int x) { slider->mouseDrag (mouseAt (*slider, x, 9)); }
    void release (int x) { slider->mouseUp (mouseAt (*slider, x, 9)); }

    std::unique_ptr<RateSlider> slider;
    // Declared after the slider, so the counter is destroyed first, while the slider it watches
    // still exists.
    std::unique_ptr<ChangeCounter> changes;

    // The track without the text box (28..167) that the value is written in.
    const juce::Rectangle<int> trackLeftOfText { 18, 1, 10, 16 };
    // The track spans x 18-181, so this piece runs from the end of the text box to the last track
    // pixel. Both pieces leave out the top and bottom rows.
    const juce::Rectangle<int> trackRightOfText { 168, 1, 14, 16 };
};
}

//==============================================================================
TEST_F (RateSliderTest, StartsAtZeroWithItsFixedSize)
{
    EXPECT_EQ (slider->getWidth(), 200);
    EXPECT_EQ (slider->getHeight(), 18);
    EXPECT_EQ (slider->getValue(), 0.0f);
    EXPECT_EQ (slider->maximum, 1000.0f);
    // The 164 track pixels divided by the maximum of 1000 give 0.164 pixels per unit.
    EXPECT_FLOAT_EQ (slider->pixelsPerUnit, 0.164f);
}

TEST_F (RateSliderTest, PressZonesAreMinusTrackTrackPlus)
{
    // Minus covers x 0-17, the track x 18-182 and plus x 183-199. The track takes in x 182 because
    // that is the position that stands for the full 1000.
    const struct { int x; bool left, dragging, right; } cases[] = {
        { 0, true, false, false },  { 17, true, false, false },  { 18, false, true, false },
        { 100, false, true, false }, { 182, false, true, false }, { 183, false, false, true },
        { 199, false, false, true },
    };

    for (const auto& c : cases)
    {
        // A drag to x 100 would give 500, so a value still at 300 after the press there shows that
        // the slider does not jump to the pointer.
        slider->setValue (300);
        press (c.x);

        EXPECT_EQ (slider->isLeftPressed(), c.left) << "x " << c.x;
        EXPECT_EQ (slider->isDragging(), c.dragging) << "x " << c.x;
        EXPECT_EQ (slider->isRightPressed(), c.right) << "x " << c.x;
        EXPECT_EQ (slider->getValue(), 300.0f) << "the press itself changes nothing, x " << c.x;

        release (c.x);
        EXPECT_FALSE (slider->isLeftPressed() || slider->isRightPressed() || slider->isDragging());
    }
}

TEST_F (RateSliderTest, DragSetsTheValueFromThePointer)
{
    // The value is (x - 18) / 0.164 as a whole number, held within 0-1000. x 100 gives 82 / 0.164
    // = 500, and x 19 gives 6.09, kept as 6.
    const struct { int x; float value; } cases[] = {
        { 100, 500.0f }, { 19, 6.0f }, { 10, 0.0f }, { 18, 0.0f }, { 182, 1000.0f }, { 400, 1000.0f }, { -50, 0.0f },
    };

    press (50);

    for (const auto& c : cases)
    {
        changes->count = 0;
        drag (c.x);
        EXPECT_EQ (slider->getValue(), c.value) << "x " << c.x;
        // A drag sends a message even when the value stays the same, as in the step from x 10 to x
        // 18, where both give 0.
        EXPECT_EQ (changes->deliver(), 1) << "x " << c.x;
    }
}

TEST_F (RateSliderTest, DragWithoutATrackPressDoesNothing)
{
    // x 5 is the minus arrow, so no drag has begun and the move across the track is ignored.
    press (5);
    drag (100);
    EXPECT_EQ (slider->getValue(), 0.0f);
    release (100);

    // The release has ended the press, so a move without a new one is ignored as well.
    drag (100);
    EXPECT_EQ (slider->getValue(), 0.0f);
}

TEST_F (RateSliderTest, ArrowTicksStepByOneAndStopAtTheEndsStillNotifying)
{
    slider->setValue (999);
    press (190);

    // The tick is called by hand, so each step is exact and no message loop has to run.
    slider->timerCallback();
    EXPECT_EQ (slider->getValue(), 1000.0f);
    EXPECT_EQ (changes->deliver(), 1);

    slider->timerCallback();
    EXPECT_EQ (slider->getValue(), 1000.0f);
    // The count is a running total: the second tick cannot raise the value but still sends its
    // message.
    EXPECT_EQ (changes->deliver(), 2);
    release (190);

    slider->setValue (1);
    press (5);
    slider->timerCallback();
    // The first tick takes 1 to 0, and this one finds the value at the lower end and leaves it
    // there.
    slider->timerCallback();
    EXPECT_EQ (slider->getValue(), 0.0f);
    release (5);
}

TEST_F (RateSliderTest, HoldingAnArrowRepeatsEveryHundredMilliseconds)
{
    slider->setValue (500);
    press (5);

    // The first step comes with the first tick, not with the press.
    EXPECT_EQ (slider->getValue(), 500.0f);
    // Three steps lead from 500 to 497. The comparison allows lower values because another tick
    // may pass before the condition is looked at again.
    EXPECT_TRUE (karvex::runMessageLoopUntil ([this] { return slider->getValue() <= 497.0f; }));
    release (5);

    // Read after the release, so a step taken just before it cannot be mistaken for one that came
    // too late.
    const float stopped = slider->getValue();
    ASSERT_TRUE (karvex::runMessageLoopForTimerTicks (100, 3));   // a repeat's worth of ticks, twice over
    EXPECT_EQ (slider->getValue(), stopped);
}

TEST_F (RateSliderTest, SetValueLimitsAndSendsNothing)
{
    const struct { int v; float value; } cases[] = { { 1500, 1000.0f }, { -5, 0.0f }, { 250, 250.0f }, { 1000, 1000.0f } };

    for (const auto& c : cases)
    {
        slider->setValue (c.v);
        EXPECT_EQ (slider->getValue(), c.value);
    }

    EXPECT_EQ (changes->deliver(), 0);

    slider->setValueAndNotify (250);
    slider->setValueAndNotify (250);   // unchanged, still a message
    // Change messages are asynchronous and merge while pending, so two calls before one delivery
    // count as one.
    EXPECT_EQ (changes->deliver(), 1);
}

//==============================================================================
TEST_F (RateSliderTest, TrackIsDarkRightOfTheValue)
{
    const auto resting = SkinPictures::load (SkinPicture::rateSlider);
    const juce::Colour black (0xff000000);

    slider->setValue (0);
    auto image = render (*slider);
    // Only the pieces beside the text box are compared, because the written value would disturb
    // the pixels between them.
    EXPECT_TRUE (regionIs (image, trackLeftOfText, black, 0));
    EXPECT_TRUE (regionIs (image, trackRightOfText, black, 0));
    EXPECT_TRUE (regionMatches (image, { 0, 0, 18, 18 }, resting, { 0, 0 }, 0));    // arrows from the picture
    EXPECT_TRUE (regionMatches (image, { 182, 0, 18, 18 }, resting, { 182, 0 }, 0));

    slider->setValue (1000);
    // 1000 x 0.164 = 164 pixels, the whole track, so no dark part is left on either side.
    image = render (*slider);
    EXPECT_TRUE (regionMatches (image, trackLeftOfText, resting, trackLeftOfText.getPosition(), 0));
    EXPECT_TRUE (regionMatches (image, trackRightOfText, resting, trackRightOfText.getPosition(), 0));

    // 500 ms fill 82 pixels: x 18..99 show the picture, 100..181 are dark.
    slider->setValue (500);
    image = render (*slider);
    EXPECT_TRUE (regionMatches (image, trackLeftOfText, resting, trackLeftOfText.getPosition(), 0));
    EXPECT_TRUE (regionIs (image, trackRightOfText, black, 0));
}

TEST_F (RateSliderTest, AHeldArrowShowsItsPressedPictureAfterTheFirstTick)
{
    const auto resting = SkinPictures::load (SkinPicture::rateSlider);
    const auto pressed = SkinPictures::load (SkinPicture::rateSliderPressed);
    // If both pictures had the same arrow, the comparisons below would pass whichever one was
    // drawn.
    ASSERT_FALSE (regionMatches (pressed, { 0, 0, 18, 18 }, resting, { 0, 0 }, 4));

    slider->setValue (10);
    press (190);
    // No tick has run between the press and this drawing, so being held is enough to bring up the
    // pressed arrow.
    auto image = render (*slider);
    EXPECT_TRUE (regionMatches (image, { 182, 0, 18, 18 }, pressed, { 182, 0 }, 0));
    // The other arrow keeps its resting picture while one is held.
    EXPECT_TRUE (regionMatches (image, { 0, 0, 18, 18 }, resting, { 0, 0 }, 0));
    release (190);

    press (5);
    image = render (*slider);
    EXPECT_TRUE (regionMatches (image, { 0, 0, 18, 18 }, pressed, { 0, 0 }, 0));
    EXPECT_TRUE (regionMatches (image, { 182, 0, 18, 18 }, resting, { 182, 0 }, 0));
    release (5);

    image = render (*slider);
    EXPECT_TRUE (regionMatches (image, { 0, 0, 18, 18 }, resting, { 0, 0 }, 0));
}

TEST (RateSliderWithoutPictures, DrawsWhiteWithTheDarkTrack)
{
    // The control build carries no slider pictures.
    SkinPictures::registerRateSliderPictures ({}, {});

    RateSlider slider;
    slider.setValue (0);
    const auto image = render (slider);

    EXPECT_TRUE (regionIs (image, { 0, 0, 18, 18 }, juce::Colour (0xffffffff), 0));
    // The row above the track stays white, because the dark part starts at y 1.
    EXPECT_TRUE (regionIs (image, { 18, 0, 164, 1 }, juce::Colour (0xffffffff), 0));
    EXPECT_TRUE (regionIs (image, { 18, 1, 10, 16 }, juce::Colour (0xff000000), 0));

    // Puts the pictures back after the empty registration above, which would otherwise stay in
    // force for whatever runs next.
    handSliderPicturesToSkin();
}
