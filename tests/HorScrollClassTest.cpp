// The horizontal scroll bar: arrows with auto-repeat, track presses, thumb
// drags, change messages, drawing, and bars too small for their parts.
#include "ui/widgets/HorScrollClass.h"

#include <gtest/gtest.h>

using karvex::HorScrollClass;

namespace
{
juce::MouseEvent scrollMouseAt (juce::Component& c, int x, int y = 7)
{
    const juce::Point<float> p ((float) x, (float) y);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, p, now, 1, false);
}

/** Counts the change messages the bar sends; dispatch() delivers the one
    waiting (JUCE folds messages sent before delivery into one). */
struct HorScrollChanges : public juce::ChangeListener
{
    explicit HorScrollChanges (HorScrollClass& b) : bar (b)   { bar.addChangeListener (this); }
    ~HorScrollChanges() override                             { bar.removeChangeListener (this); }

    void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++count; }

    /** Messages delivered since the last call. */
    int dispatch()
    {
        bar.dispatchPendingMessages();
        return std::exchange (count, 0);
    }

    HorScrollClass& bar;
    int count = 0;
};

class HorScrollTest : public ::testing::Test
{
protected:
    void SetUp() override   { bar.setSize (500, HorScrollClass::barHeight); }

    void press (int x)   { bar.mouseDown (scrollMouseAt (bar, x)); }
    void drag (int x)    { bar.mouseDrag (scrollMouseAt (bar, x)); }
    void release (int x) { bar.mouseUp (scrollMouseAt (bar, x)); }

    HorScrollClass bar { 1150 };
    HorScrollChanges changes { bar };
};
} // namespace

TEST_F (HorScrollTest, PressOnTrackCentresThumbOnPressWithOneMessage)
{
    press (250);
    EXPECT_EQ (bar.value, 575);
    EXPECT_EQ (changes.dispatch(), 1);
    EXPECT_EQ (bar.getThumbX(), 220);
    EXPECT_TRUE (bar.dragging);

    // Pressing where the thumb now is changes nothing.
    release (250);
    press (250);
    EXPECT_EQ (bar.value, 575);
    EXPECT_EQ (changes.dispatch(), 0);
}

TEST_F (HorScrollTest, HeldLeftArrowStepsThenRepeatsUntilZeroThenStaysSilent)
{
    bar.value = 3;

    press (5);
    EXPECT_EQ (bar.value, 2);
    EXPECT_EQ (changes.dispatch(), 1);
    EXPECT_TRUE (bar.isTimerRunning());
    EXPECT_EQ (bar.getTimerInterval(), 500);

    const int expected[] = { 1, 0, 0, 0 };
    const int messages[] = { 1, 1, 0, 0 };

    for (size_t tick = 0; tick < std::size (expected); ++tick)
    {
        bar.timerCallback();
        EXPECT_EQ (bar.value, expected[tick]) << "tick " << tick;
        EXPECT_EQ (changes.dispatch(), messages[tick]) << "tick " << tick;
        EXPECT_TRUE (bar.isTimerRunning()) << "the timer runs on while the button is held";
    }

    release (5);
    EXPECT_FALSE (bar.isTimerRunning());
    EXPECT_FALSE (bar.repeating);

    bar.timerCallback();   // a tick already queued when the button came up
    EXPECT_EQ (bar.value, 0);
}

TEST_F (HorScrollTest, ArrowsAtEitherEndStepAndNewPressEndsRepeat)
{
    struct Case { int x; int start; int after; int direction; };
    const Case cases[] = {
        { 14, 10, 9, HorScrollClass::repeatLeft },      // x <= 14 is the left arrow
        { 0, 0, 0, HorScrollClass::repeatLeft },
        { 486, 10, 11, HorScrollClass::repeatRight },   // x >= width - 14 the right one
        { 499, 1150, 1150, HorScrollClass::repeatRight },
    };

    for (const auto& c : cases)
    {
        bar.value = c.start;
        press (c.x);
        EXPECT_EQ (bar.value, c.after) << "x " << c.x;
        EXPECT_EQ (bar.repeatDirection, c.direction) << "x " << c.x;
        EXPECT_TRUE (bar.repeating);
        EXPECT_FALSE (bar.dragging);
        EXPECT_EQ (changes.dispatch(), c.start == c.after ? 0 : 1) << "x " << c.x;
    }

    // A press on the track while the right arrow still repeats stops it.
    press (100);
    EXPECT_FALSE (bar.repeating);
    EXPECT_FALSE (bar.isTimerRunning());
}

TEST_F (HorScrollTest, PressOnThumbMovesNothingUntilFirstDragCentresIt)
{
    bar.value = 575;   // thumb spans 220..280
    press (225);
    EXPECT_EQ (bar.value, 575);
    EXPECT_TRUE (bar.dragging);
    EXPECT_EQ (changes.dispatch(), 0);

    drag (226);   // centre to 226, not the grab point plus one
    EXPECT_EQ (bar.value, bar.getValueForX (226));
    EXPECT_LT (bar.value, 575);
    EXPECT_EQ (changes.dispatch(), 1);
}

TEST_F (HorScrollTest, DraggingFarOutsidePinsAtEndsWithOneMessage)
{
    press (250);
    changes.dispatch();

    const struct { int x; int value; int messages; } steps[] = {
        { 2000, 1150, 1 }, { 3000, 1150, 0 }, { -800, 0, 1 }, { -5000, 0, 0 }, { 44, 0, 0 },
    };

    for (const auto& s : steps)
    {
        drag (s.x);
        EXPECT_EQ (bar.value, s.value) << "x " << s.x;
        EXPECT_EQ (changes.dispatch(), s.messages) << "x " << s.x;
    }

    release (0);
    drag (400);   // no press, no drag
    EXPECT_EQ (bar.value, 0);

    // A drag that starts on an arrow moves nothing.
    press (3);
    changes.dispatch();
    drag (400);
    EXPECT_EQ (bar.value, 0);
}

TEST_F (HorScrollTest, SetValueAndStepValueSendOnlyRealChanges)
{
    const struct { int start; int v; int value; int messages; } cases[] = {
        { 0, 0, 0, 0 }, { 0, -5, 0, 0 }, { 1150, 1150, 1150, 0 }, { 1150, 4000, 1150, 0 },
        { 10, -5, 0, 1 }, { 10, 5000, 1150, 1 }, { 10, 11, 11, 1 },
    };

    for (const auto& c : cases)
    {
        bar.value = c.start;
        bar.setValue (c.v);
        EXPECT_EQ (bar.value, c.value) << c.start << " -> " << c.v;
        EXPECT_EQ (changes.dispatch(), c.messages) << c.start << " -> " << c.v;
    }

    bar.value = 2;
    bar.stepValue (-5);
    EXPECT_EQ (bar.value, 0);
    EXPECT_EQ (changes.dispatch(), 1);
    bar.stepValue (-1);
    EXPECT_EQ (changes.dispatch(), 0);
}

TEST_F (HorScrollTest, WheelChangesNothing)
{
    bar.value = 100;
    juce::MouseWheelDetails wheel { 0.0f, -1.0f, false, false, false };
    bar.mouseWheelMove (scrollMouseAt (bar, 250), wheel);
    EXPECT_EQ (bar.value, 100);
    EXPECT_EQ (changes.dispatch(), 0);
}

TEST (HorScrollPaint, DrawsBackgroundTrackAndThumbWhereTheValuePutsIt)
{
    HorScrollClass bar (1150);
    bar.setSize (500, 14);
    bar.value = 575;

    juce::Image img (juce::Image::ARGB, 500, 20, true);
    {
        juce::Graphics g (img);
        bar.paint (g);
    }

    const juce::Colour trackFill (0xff808080);

    // Track (between its outline and the thumb) is flat grey, the thumb at
    // 14 + int(575 x 412 / 1150) = 220 is the skin's gradient, not the track.
    EXPECT_EQ (img.getPixelAt (100, 7), trackFill);
    EXPECT_EQ (img.getPixelAt (400, 7), trackFill);
    EXPECT_NE (img.getPixelAt (250, 7), trackFill);
    EXPECT_NE (img.getPixelAt (278, 7), trackFill);
    EXPECT_EQ (img.getPixelAt (282, 7), trackFill);

    // The arrow zones show the stretched skin strip, opaque; nothing below row 14.
    EXPECT_EQ (img.getPixelAt (5, 7).getAlpha(), 255);
    EXPECT_EQ (img.getPixelAt (492, 7).getAlpha(), 255);
    EXPECT_EQ (img.getPixelAt (250, 16).getAlpha(), 0);

    // Both ends move the thumb to the track's ends.
    for (const auto& [v, inside, outside] : { std::tuple { 0, 40, 80 }, std::tuple { 1150, 460, 420 } })
    {
        bar.value = v;
        juce::Image end (juce::Image::ARGB, 500, 14, true);
        {
            juce::Graphics g (end);
            bar.paint (g);
        }
        EXPECT_NE (end.getPixelAt (inside, 7), trackFill) << "value " << v;
        EXPECT_EQ (end.getPixelAt (outside, 7), trackFill) << "value " << v;
    }
}

TEST (HorScrollFaults, MaximumBelowOneIsTakenAsOne)
{
    for (int maximum : { 0, -3 })
    {
        HorScrollClass bar (maximum);
        bar.setSize (500, 14);
        EXPECT_EQ (bar.maximum, 1);

        bar.mouseDown (scrollMouseAt (bar, 480));   // (480 - 44) / 412 pixels per unit
        EXPECT_EQ (bar.value, 1);
        bar.mouseDrag (scrollMouseAt (bar, 20));
        EXPECT_EQ (bar.value, 0);
        bar.mouseUp (scrollMouseAt (bar, 20));

        juce::Image img (juce::Image::ARGB, 500, 14, true);
        juce::Graphics g (img);
        bar.paint (g);
    }
}

TEST (HorScrollFaults, BarsTooSmallForTrackOrThumbTakeNoTrackPresses)
{
    // Width 20: narrower than its two arrows, every press is an arrow.
    // Width 80: a track, but narrower than the thumb, so it cannot travel.
    // Width 88: track exactly as wide as the thumb.
    for (int width : { 0, 20, 28, 80, 88 })
    {
        HorScrollClass bar (1150);
        bar.setSize (width, 14);
        bar.value = 7;

        for (int x = 0; x < width; ++x)
        {
            bar.mouseDown (scrollMouseAt (bar, x));
            bar.mouseDrag (scrollMouseAt (bar, x + 300));
            bar.mouseUp (scrollMouseAt (bar, x));
        }

        EXPECT_FALSE (bar.hasTrack()) << "width " << width;
        EXPECT_GE (bar.value, 0);
        EXPECT_LE (bar.value, 1150);

        if (width > 28)
        {
            bar.value = 7;
            bar.mouseDown (scrollMouseAt (bar, width / 2));
            EXPECT_EQ (bar.value, 7) << "width " << width;
            EXPECT_FALSE (bar.dragging) << "width " << width;
        }

        juce::Image img (juce::Image::ARGB, 100, 14, true);
        juce::Graphics g (img);
        bar.paint (g);   // no zero-size track image is made
        EXPECT_EQ (bar.createTrackImage().isValid(), width > 28) << "width " << width;
    }
}
