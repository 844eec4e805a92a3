// The program page inside the plug-in window: opened at a stored zoom, a
// section magnified and closed again by a zoom, and nothing magnified left
// over for the next opening.
#include "support/EditorTestBed.h"

#include "ui/editor/MainComp.h"
#include "ui/panels/EditorPanel.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace karvex;
using widget_test::mouseAt;

namespace
{
class EditorPanelWindowTest : public ::testing::Test
{
protected:
    EditorTestBed bed;

    // Looked up afresh on each call, since closing and reopening the window replaces the page; a
    // reference kept across that would dangle.
    EditorPanel& page()   { return *bed.main().editorPanel; }

    void clickSection (int id)
    {
        auto& s = *page().getSection (id);
        s.mouseDown (mouseAt (s, 2, 2, juce::ModifierKeys::leftButtonModifier));
        s.mouseUp (mouseAt (s, 2, 2, juce::ModifierKeys::leftButtonModifier));
        // Delivers the click's change message now instead of waiting for the message loop; the
        // animation it starts is then run to its end, so callers see final bounds.
        s.dispatchPendingMessages();
        page().animator.cancelAllAnimations (true);
    }
};
}

TEST_F (EditorPanelWindowTest, OpensAtTheStoredZoomWithEverySectionPlacedAndTheBarShown)
{
    // Stored before the window opens, because the opening takes its scale from it: 315 of the base
    // height 630 gives 0.5.
    bed.model().setSettingInt (SettingsBlock::editPageHeight, 315);
    bed.openEditor();
    bed.drain();

    EXPECT_FLOAT_EQ (page().scale, 0.5f);
    EXPECT_EQ (page().getSection (7)->getBounds(), juce::Rectangle<int> (5, 9, 240, 45));
    // Half of the strip's unscaled place: x 3326 becomes 1663, y 288 becomes 144.
    EXPECT_EQ (page().getSection (26)->getBounds(), juce::Rectangle<int> (1663, 144, 300, 143));
    EXPECT_TRUE (page().scrollBar.isVisible());
    // The range ignores the scale: a page 1000 wide gives 3126 + 60 = 3186, as at full size.
    EXPECT_EQ (page().scrollBar.maximum, (int) (4126.0f - (float) page().getWidth()) + 60);
    EXPECT_EQ (page().scrollStep, 1);
    EXPECT_EQ (page().getIndexOfChildComponent (&page().zoomGrip), page().getNumChildComponents() - 1);
}

TEST_F (EditorPanelWindowTest, AZoomClosesTheMagnifiedSectionAndAClosedWindowLeavesNothingMagnified)
{
    bed.model().setSettingInt (SettingsBlock::editPageHeight, 315);
    bed.openEditor();
    bed.drain();

    clickSection (2);
    ASSERT_TRUE (bed.model().magnifyActive);
    EXPECT_EQ (page().getSection (2)->getWidth(), 740);

    bed.main().applyEditorScale (MainComp::zoomChosen, 630.0f);
    bed.drain();
    EXPECT_FALSE (bed.model().magnifyActive);
    // The width is 740 magnified or at full scale, so the position shows that the section is back
    // in the strip.
    EXPECT_EQ (page().getSection (2)->getBounds(), juce::Rectangle<int> (1112, 18, 740, 135));
    EXPECT_FALSE (page().leftShade.isVisible());

    // Back to half size, since a click magnifies only below a stored zoom of 980.
    bed.main().applyEditorScale (MainComp::zoomChosen, 315.0f);
    bed.drain();
    clickSection (5);
    ASSERT_TRUE (bed.model().magnifyActive);

    bed.closeEditor();
    // The flag belongs to the model, which outlives the window.
    EXPECT_FALSE (bed.model().magnifyActive);

    bed.openEditor();
    bed.drain();
    clickSection (7);
    EXPECT_TRUE (bed.model().magnifyActive);
    EXPECT_EQ (page().magnifiedSection, 7);
}
