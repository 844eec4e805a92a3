// The selection list: the grid's scrolling and reports with the row index as
// the selected item, its index texts, and what it paints where.
#include "ui/widgets/ZysList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using karvex::GridAction;
using karvex::ZysList;

namespace
{
juce::MouseEvent listMouseAt (juce::Component& c, int x, int y, bool right = false)
{
    const juce::Point<float> p ((float) x, (float) y);
    const auto now = juce::Time::getCurrentTime();
    const juce::ModifierKeys mods (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, p, now, 1, false);
}

juce::MouseWheelDetails wheelDown()   { return { 0.0f, -1.0f, false, false, false }; }

struct ListRecorder : public karvex::List_Listener
{
    struct Report { int action; int item; };

    void listChanged (ZysList* list) override   { reports.push_back ({ list->action, list->selectedItem }); }

    std::vector<Report> take()   { return std::exchange (reports, {}); }

    std::vector<Report> reports;
};

/** A list configured as the oscillator-type dialog configures it, 260 high
    (ten rows of 26) and holding 128 names. */
class ListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.addListener (&recorder);
        list.setColumnWidths ({ 50, 140, 100, 0 });
        list.setDefaultLayout();
        list.setDefaultColours();
        list.scrollBarWidth = 32;

        for (int i = 0; i < 128; ++i)
            list.items.add ("Type " + juce::String (i));

        list.rowCount = list.items.size();
        list.setSize (300, 260);
    }

    void click (int x, int y, bool right = false)   { list.mouseDown (listMouseAt (list, x, y, right)); }

    juce::Image paintList()
    {
        juce::Image img (juce::Image::ARGB, list.getWidth(), list.getHeight(), true);
        juce::Graphics g (img);
        list.paint (g);
        return img;
    }

    ZysList list { nullptr };
    ListRecorder recorder;
};

/** True when some pixel of the area is light (text on the dark rows). */
bool hasLightPixel (const juce::Image& img, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (img.getPixelAt (x, y).getBrightness() > 0.5f)
                return true;

    return false;
}
} // namespace

TEST_F (ListTest, WheelStopsAtTheLastFullPage)
{
    EXPECT_EQ (list.getVisibleRows(), 10);

    for (int i = 0; i < 200; ++i)
        list.mouseWheelMove (listMouseAt (list, 100, 50), wheelDown());

    EXPECT_EQ (list.firstVisibleRow, 118);
    EXPECT_EQ (list.scrollPosition, 118);
}

TEST_F (ListTest, GrowingTheListKeepsTheScrollWithinTheLastFullPage)
{
    list.scrollTo (118);
    list.setSize (300, 520);   // twenty rows show

    EXPECT_EQ (list.scrollPosition, 108);
    EXPECT_EQ (list.firstVisibleRow, 108);
}

TEST_F (ListTest, ClickOnThirdVisibleRowReportsTheRowIndexItself)
{
    list.scrollTo (30);
    click (100, 2 * 26 + 5);

    EXPECT_EQ (list.selectedRow, 32);
    EXPECT_EQ (list.selectedItem, 32);
    const auto reports = recorder.take();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports[0].action, GridAction::Selected);
    EXPECT_EQ (reports[0].item, 32);

    const struct { int x; int second; } rightClicks[] = {
        { 100, GridAction::RightClick }, { 30, GridAction::RightClick },
        { 190, GridAction::RightClickThirdColumn }, { 250, GridAction::RightClickThirdColumn },
    };

    for (const auto& c : rightClicks)
    {
        click (c.x, 2 * 26 + 5, true);
        const auto both = recorder.take();
        ASSERT_EQ (both.size(), 2u) << "x " << c.x;
        EXPECT_EQ (both[0].action, GridAction::Selected);
        EXPECT_EQ (both[1].action, c.second) << "x " << c.x;
        EXPECT_EQ (both[1].item, 32);
    }
}

TEST_F (ListTest, ThumbDragAndSelectRowFollowTheGridsRules)
{
    click (290, 10);
    EXPECT_TRUE (list.thumbDragActive);
    list.mouseDrag (listMouseAt (list, 290, 300));
    EXPECT_EQ (list.scrollPosition, 118);
    list.mouseDrag (listMouseAt (list, 290, 31 + 50));
    EXPECT_EQ (list.scrollPosition, (int) (50.0f * (118.0f / 229.0f)));

    list.selectRow (127);
    EXPECT_EQ (list.selectedItem, 127);
    list.selectRow (128);
    EXPECT_EQ (list.selectedItem, 127);
    EXPECT_EQ (recorder.take().size(), 1u);

    list.setSelectedRow (120);
    EXPECT_EQ (list.firstVisibleRow, 118);
    EXPECT_TRUE (recorder.take().empty());
}

TEST (ZysList, RowIndexTextsHaveThreeDigits)
{
    const struct { int index; const char* text; } cases[] = {
        { 0, "000" }, { 9, "009" }, { 10, "010" }, { 99, "099" }, { 100, "100" }, { 137, "137" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ZysList::formatRowIndex (c.index), c.text);
}

TEST_F (ListTest, RowsPastTheItemsShowTheirIndexWithEmptyText)
{
    list.items.removeRange (3, 200);   // three names, 128 rows
    const auto img = paintList();

    // Light text pixels on the black rows: every row has its index (x 7..39),
    // only the first three have a name (x 40 on).
    for (int row = 0; row < 10; ++row)
    {
        const auto top = row * 26 + 2;
        EXPECT_TRUE (hasLightPixel (img, { 7, top, 30, 20 })) << "index of row " << row;
        EXPECT_EQ (hasLightPixel (img, { 40, top, 200, 20 }), row < 3) << "text of row " << row;
    }
}

TEST_F (ListTest, PaintFillsRowsAndSelectionAndDrawsTheRowImageFaintly)
{
    list.selectRow (1);
    const auto img = paintList();

    // Fill width: 50 + 140 + 100 + 12 = 302, cut by the 300-pixel list; the
    // selected row is blue, the others black, the last pixel row of each
    // slot (y 25) is not filled and shows the faint row image.
    EXPECT_EQ (img.getPixelAt (250, 26 + 20), juce::Colour (0xff038fbe));
    EXPECT_EQ (img.getPixelAt (250, 52 + 20), juce::Colour (0xff000000));
    EXPECT_EQ (img.getPixelAt (5, 20), juce::Colour (0xff000000));

    const auto gap = img.getPixelAt (100, 25);
    EXPECT_GT (gap.getAlpha(), 0);
    EXPECT_LT (gap.getAlpha(), 0x80) << "row image at opacity 0x40";

    // The scroll column: the black track fill, then the rounded track and thumb.
    EXPECT_EQ (img.getPixelAt (280, 200), juce::Colour (0xff1f2224));
}

TEST_F (ListTest, DefaultRowHeightKeepsAnUnconfiguredListWorking)
{
    ZysList bare (nullptr);
    bare.setSize (200, 100);
    ASSERT_GT (bare.rowHeight, 0);

    juce::Image img (juce::Image::ARGB, 200, 100, true);
    juce::Graphics g (img);
    bare.paint (g);
    bare.mouseDown (listMouseAt (bare, 50, 50));
    bare.mouseWheelMove (listMouseAt (bare, 50, 50), wheelDown());
    EXPECT_EQ (bare.selectedRow, -1) << "no rows yet";

    bare.rowCount = 5;
    bare.mouseDown (listMouseAt (bare, 50, 50));
    EXPECT_EQ (bare.selectedRow, 50 / ZysList::defaultRowHeight);
}
