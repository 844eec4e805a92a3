// The progress box and the message box: the fill of each step, where the
// boxes stand, which release counts, and one message box at a time.
#include "WidgetTestSupport.h"
#include "support/EditorTestBed.h"

#include "ui/editor/MsgCont.h"
#include "ui/editor/ProgBar.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
// One call of setProgress: the box's step count and the step asked for, then the expected width of
// the fill in pixels and the step the box keeps after limiting it.
struct FillRow
{
    int steps, step, fill, shownStep;
};

// Records each click as "kind id", so a test can check the number of calls and their arguments
// together.
struct TransferBoxesListener : msgListener
{
    void msgButtonClicked (int kind, int id) override   { calls.add (juce::String (kind) + " " + juce::String (id)); }
    juce::StringArray calls;
};
} // namespace

TEST (ProgBar, FillFollowsTheStepWithinItsLimits)
{
    // The width is 384 * step / (steps - 1), rounded down, with the step limited to 0 up to steps.
    // Step 50 of 100 gives 19200 / 99 = 193, and 150 is held at 100, which gives 387. The track's
    // full 384 is reached at step 99, as counting starts from 0.
    const FillRow rows[] = {
        { 100, 0, 0, 0 },      { 100, 50, 193, 50 },   { 100, 99, 384, 99 },
        { 100, 100, 387, 100 }, { 100, 150, 387, 100 }, { 100, -1, 0, 0 },
        { 300, 299, 384, 299 }, { 300, 137, 175, 137 },
        // Fewer than two steps would divide by zero: such a box has two.
        { 1, 1, 384, 1 },      { 0, 5, 768, 2 },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.steps) + " steps, step " + juce::String (r.step));
        ProgBar box (1000, r.steps, 1000, 750);
        box.setProgress (r.step, "text");
        EXPECT_EQ (box.fill->getWidth(), r.fill);
        EXPECT_EQ (box.currentStep, r.shownStep);
        EXPECT_EQ (box.stepLabel->getText(), "text");
        // Only the width may change; the fill keeps its left edge on the track's.
        EXPECT_EQ (box.fill->getPosition(), box.track->getPosition());
    }
}

TEST (ProgBar, StandsCentredInTheWindow)
{
    ProgBar box (1000, 100, 1000, 750);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 1000, 750));
    EXPECT_EQ (box.track->getBounds(), juce::Rectangle<int> (300, 355, 384, 24));
    EXPECT_EQ (box.stepLabel->getBounds(), juce::Rectangle<int> (300, 395, 200, 24));
    EXPECT_EQ (box.cancelButton->getBounds(), juce::Rectangle<int> (619, 395, 60, 24));
    EXPECT_EQ (box.cancelButton->getButtonId(), 999);
    EXPECT_EQ (box.cancelButton->caption, "CANCEL");

    // The window is dimmed around the box; the track shows its own colour.
    const auto picture = widget_test::render (box);
    // This point lies far outside the box, so it shows the dimming alone: black at alpha 0xaa,
    // about two thirds opaque.
    EXPECT_TRUE (widget_test::near (picture.getPixelAt (50, 50), juce::Colour (0xaa000000), 3));
}

TEST (MsgCont, StandsCentredModalWithOkOnly)
{
    MsgCont box ("Please restart the Karvex", 1000, 750);
    // The box is 460 x 100, so centring gives (1000 - 460) / 2 = 270 and (750 - 100) / 2 = 325.
    EXPECT_EQ (juce::Point<int> (box.boxX, box.boxY), juce::Point<int> (270, 325));
    EXPECT_EQ (box.messageLabel->getBounds(), juce::Rectangle<int> (270, 335, 460, 24));
    EXPECT_EQ (box.okButton->getBounds(), juce::Rectangle<int> (638, 389, 60, 24));
    EXPECT_TRUE (box.okButton->isVisible());
    EXPECT_FALSE (box.cancelButton->isVisible());
    // The constructor itself enters the modal state. Passing false asks whether the box is modal
    // at all, not whether it is the foremost one.
    EXPECT_TRUE (box.isCurrentlyModal (false));
    EXPECT_TRUE (box.isAlwaysOnTop());
    // JUCE keeps modal state for the whole process, and later tests count the modal components, so
    // the box leaves it before going out of scope.
    box.exitModalState (0);
}

TEST (MsgCont, ATextTooLongForOneLineTakesTwoAboveOk)
{
    MsgCont box ("\"A rather long file name for a bank.qzubn\" was not loaded: its pieces are not program dumps.", 1000, 750);
    const auto label = box.messageLabel->getBounds();
    // Room for two lines is measured by the label's own font; the next checks keep the taller
    // label off the OK button and inside the box.
    EXPECT_GE (label.getHeight(), 2 * (int) box.messageLabel->getFont().getHeight());
    EXPECT_LE (label.getBottom(), box.okButton->getY());
    EXPECT_TRUE (juce::Rectangle<int> (270, 325, 460, 100).contains (label));
    box.exitModalState (0);
}

TEST (MsgCont, OnlyAReleaseInsideOkCounts)
{
    MsgCont box ("A message", 1000, 750);
    TransferBoxesListener listener;
    box.addListener (&listener);
    // Added twice on purpose: the single entry expected below shows that a listener is still
    // called once per click.
    box.addListener (&listener);

    // The button is 60 wide, so a release at x = 90 is past its right edge although the press was
    // inside.
    widget_test::click (*box.okButton, 10, 10, 90, 10);        // released off the button
    EXPECT_TRUE (listener.calls.isEmpty());

    widget_test::click (*box.okButton, 10, 10, 20, 12);
    EXPECT_EQ (listener.calls, juce::StringArray ("0 1201"));
    box.exitModalState (0);
}

//==============================================================================
class MessageBoxInWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bed.synth.setFaults ({ true });
        bed.openEditor();
        bed.main().setSize (1000, 750);
        bed.drain();
        bed.main().closeAboutPanel();   // the first opening's, modal in front
        bed.drain();
    }

    // Counts the boxes among the window's direct children by type, so it notices a replaced box
    // that stays visible after messageBox has moved on to the new one.
    int boxesShown()
    {
        int n = 0;
        for (auto* c : bed.main().getChildren())
            n += dynamic_cast<MsgCont*> (c) != nullptr && c->isVisible() ? 1 : 0;
        return n;
    }

    EditorTestBed bed;
};

TEST_F (MessageBoxInWindow, OkClosesItAndASecondMessageReplacesTheFirst)
{
    auto& main = bed.main();
    main.showMessage ("first");
    main.showMessage ("Please restart the Karvex");

    // An ASSERT, because the lines below dereference the pointer.
    ASSERT_NE (main.messageBox, nullptr);
    EXPECT_EQ (boxesShown(), 1);
    EXPECT_EQ (main.messageBox->messageLabel->getText(), "Please restart the Karvex");
    EXPECT_EQ (main.messageBox->getBounds(), main.getLocalBounds());
    EXPECT_TRUE (main.messageBox->isCurrentlyModal (false));

    // Pressed on OK and released off it: the box stays.
    widget_test::click (*main.messageBox->okButton, 10, 10, -40, 10);
    ASSERT_NE (main.messageBox, nullptr);

    widget_test::click (*main.messageBox->okButton, 10, 10, 12, 12);
    // OK removes the box and clears the pointer before the click returns; hiding it would not be
    // enough.
    EXPECT_EQ (main.messageBox, nullptr);
    EXPECT_EQ (boxesShown(), 0);
    // Also covers the first box: had it been replaced without leaving its modal state, the count
    // would not be zero.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (MessageBoxInWindow, ClosingTheWindowWithABoxShownLeavesNoModalState)
{
    bed.main().showMessage ("still here");
    // The box goes down with its window and nobody presses OK. The modal manager outlives the
    // editor, so an entry left there could block input to the next window.
    bed.closeEditor();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
