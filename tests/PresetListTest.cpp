// The list of the Program Bank's 300 entries on the preset-bank page:
// selection, scrolling, presses, drawing, and filling the whole bank.
#include "WidgetTestSupport.h"
#include "support/EditorTestBed.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolderTest.h"

#include "librarian/FileMan.h"
#include "librarian/Plugin_File.h"
#include "model/FactoryImages.h"

#include <gtest/gtest.h>

using namespace karvex;
using widget_test::mouseAt;

namespace
{
// The tests call a Plugin_File list's mouse, timer and selection methods directly and check the
// selected row, the first visible row and the scroll position. A listener turns each notification
// into a short string, so one comparison covers both which reports came and in what order.
// Selecting from code and scrolling report nothing, while presses and selectRowAndNotify do. The
// last tests fill the Program Bank through the same list, from a bank in memory and from scripted
// file choices.
struct PresetListReports : PlugFileListener
{
    // A value other than 0 is marked with "!", so plain "65" in the expected lists also says that
    // the value was 0.
    void presetListChanged (int code, int value) override    { seen.add (juce::String (code) + (value != 0 ? "!" : "")); }
    void presetListActivated (int, int) override             { seen.add ("activated"); }

    // Hands over the reports and empties the list, so each check sees only what came since the one
    // before.
    juce::StringArray take()   { auto s = seen; seen.clear(); return s; }

    juce::StringArray seen;
};

class PresetList : public test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        list.setColumns ({ 50, 180, 0, 0 });
        list.listWidth = 302;
        list.setBounds (20, 10, 334, 510);
        list.addListener (&reports);
    }

    void TearDown() override
    {
        FileMan::setDefaultDialogs ({});
        TempFolderTest::TearDown();
    }

    // A positive delta turns the wheel up, towards row 0. The empty braces set the remaining
    // fields to zero.
    void wheel (float deltaY)
    {
        juce::MouseWheelDetails d {};
        d.deltaY = deltaY;
        list.mouseWheelMove (mouseAt (list, 100, 100), d);
    }

    EditorTestBed bed;
    Plugin_File list { bed.processor.get(), {} };
    PresetListReports reports;
};
}

TEST_F (PresetList, OnThePageFifteenRowsShowWithTheScrollBarAndAGapBetweenThem)
{
    EXPECT_EQ (list.numRows, 300);
    // 510 pixels of height hold 510 / 34 = 15 whole rows.
    EXPECT_EQ (list.getVisibleRows(), 15);
    EXPECT_TRUE (list.rowsDoNotFit());
    EXPECT_EQ (list.renderRow (0, false).getWidth(), 298);
    EXPECT_EQ (list.renderRow (0, false).getHeight(), 34);

    // x 272 is the first column past the rows and still before the scroll bar, so a press there
    // neither selects nor scrolls.
    list.mouseDown (mouseAt (list, 272, 40));
    list.mouseDown (mouseAt (list, 272, 500));
    EXPECT_TRUE (reports.take().isEmpty());
    EXPECT_EQ (list.selectedRow, -1);
    EXPECT_FALSE (list.isTimerRunning());
    EXPECT_FALSE (list.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
}

TEST_F (PresetList, SelectionWithoutNotificationShowsTheRow)
{
    // Rows 0 to 13 show the top of the list, and later rows become the first visible one. The
    // first row stops at 300 - 15 = 285, so row 299 gives 285 and the last page stays full.
    const std::pair<int, int> cases[] = { { 10, 0 }, { 13, 0 }, { 14, 14 }, { 200, 200 }, { 299, 285 } };

    for (auto [row, first] : cases)
    {
        list.setSelectedRow (row);
        EXPECT_EQ (list.firstVisibleRow, first) << row;
        EXPECT_EQ (list.selectedProgram, row);
    }

    // Rows outside 0 to 299 are ignored rather than clamped or taken as "no selection": 299 stays
    // selected after both calls.
    list.setSelectedRow (300);
    list.setSelectedRow (-1);
    EXPECT_EQ (list.selectedRow, 299);
    EXPECT_TRUE (reports.take().isEmpty());
}

TEST_F (PresetList, StepsUpAndDownScrollByOneRowAtTheEdges)
{
    list.setSelectedRow (14 - 1);   // the top page, row 13 selected
    list.selectRowAndNotify (14);
    EXPECT_EQ (list.firstVisibleRow, 0) << "row 14 is the last visible row";
    // Rows 0 to 14 are visible, so row 15 is one past the edge and the window moves on to rows 1
    // to 15.
    list.selectRowAndNotify (15);
    EXPECT_EQ (list.firstVisibleRow, 1) << "Down from the last visible row scrolls by one";
    EXPECT_EQ (reports.take(), juce::StringArray ({ "65", "65" }));

    // The window starts at row 200 here, so row 199 lies just above it.
    list.setSelectedRow (200);
    list.selectRowAndNotify (199);
    EXPECT_EQ (list.firstVisibleRow, 199) << "Up from the first visible row makes the row above it first";

    list.setSelectedRow (14);
    EXPECT_EQ (list.firstVisibleRow, 14);
    list.selectRowAndNotify (13);
    EXPECT_EQ (list.firstVisibleRow, 0) << "rows 0-13 show the top";
    // Drops the reports of the two steps up, so the check below covers only the steps past the
    // ends.
    reports.take();

    list.setSelectedRow (0);
    // Asks for row -1, and the call below for row 300; both are refused before anything is
    // reported.
    list.selectRowAndNotify (list.selectedRow - 1);
    list.setSelectedRow (299);
    list.selectRowAndNotify (list.selectedRow + 1);
    EXPECT_TRUE (reports.take().isEmpty()) << "Up at row 0 and Down at row 299 notify nothing";
    EXPECT_EQ (list.selectedRow, 299);
}

TEST_F (PresetList, TrackPressRepeatsUntilReleaseAndTheThumbDragReachesTheEnd)
{
    list.setScrollPosition (100);
    // Drawing is what brings thumbY up to date, so the list is rendered before the thumb's
    // position is read.
    widget_test::render (list);
    // There are 285 scroll steps over 467 pixels of travel: 100 / 0.6103 is 163.9, cut to 163.
    EXPECT_EQ (list.thumbY, 163) << "int (100 / (285 / 467))";

    list.mouseDown (mouseAt (list, 310, 50));
    EXPECT_EQ (list.scrollPosition, 99) << "one row at once";
    EXPECT_TRUE (list.isTimerRunning());
    // The timer's callback is called by hand, so the repeat is tested without waiting: 99 goes to
    // 98 and then 97.
    list.timerCallback();
    list.timerCallback();
    EXPECT_EQ (list.scrollPosition, 97);
    list.mouseUp (mouseAt (list, 310, 50));
    EXPECT_FALSE (list.isTimerRunning());

    list.mouseDown (mouseAt (list, 310, 400));
    EXPECT_EQ (list.scrollPosition, 98) << "below the thumb: one row down";
    list.mouseUp (mouseAt (list, 310, 400));

    widget_test::render (list);
    // The list was drawn again because the position has changed since; the press must land 23
    // pixels into the thumb where it is now.
    list.mouseDown (mouseAt (list, 310, list.thumbY + 23));
    EXPECT_TRUE (list.pressedOnThumb);
    // y 700 lies far below the list's 510 pixels, so the position has to stop at 285 instead of
    // following the mouse.
    list.mouseDrag (mouseAt (list, 310, 700));
    EXPECT_EQ (list.firstVisibleRow, 285);
    EXPECT_EQ (list.scrollPosition, 285);
    list.mouseDrag (mouseAt (list, 310, 0));
    EXPECT_EQ (list.firstVisibleRow, 0);
    EXPECT_TRUE (reports.take().isEmpty());
}

TEST_F (PresetList, PressesSelectAndReportRightPressesAndDoubleClicks)
{
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);

    list.mouseDown (mouseAt (list, 100, 40, right));
    EXPECT_EQ (list.selectedRow, 1);
    EXPECT_EQ (reports.take(), juce::StringArray ({ "65", "90" }));
    // Together with the press at x 180 this pins the column border: up to 179 a right press
    // reports 90, from 180 to 271 it reports 88. The selection's 65 comes first each time.
    list.mouseDown (mouseAt (list, 179, 40, right));
    EXPECT_EQ (reports.take(), juce::StringArray ({ "65", "90" }));
    list.mouseDown (mouseAt (list, 180, 80, right));
    EXPECT_EQ (reports.take(), juce::StringArray ({ "65", "88" }));
    list.mouseDown (mouseAt (list, 271, 80, right));
    EXPECT_EQ (reports.take(), juce::StringArray ({ "65", "88" }));
    EXPECT_EQ (list.selectedRow, 2);

    list.mouseDown (mouseAt (list, 100, 120));
    list.mouseUp (mouseAt (list, 100, 120));
    // The second press of a double click is a press of its own and reports 65 again, so the list
    // reads "65", "65", "activated".
    list.mouseDown (mouseAt (list, 100, 120, juce::ModifierKeys::leftButtonModifier, 2));
    list.mouseDoubleClick (mouseAt (list, 100, 120, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (reports.take(), juce::StringArray ({ "65", "65", "activated" }));
    EXPECT_EQ (list.selectedRow, 3);

    // A row drag past the bottom edge moves the rows on.
    list.setSelectedRow (20);
    list.mouseDown (mouseAt (list, 100, 40));
    const int first = list.firstVisibleRow;
    // y 520 is past the bottom edge at 510 and moves the window one row down; y -5 above the top
    // moves it back.
    list.mouseDrag (mouseAt (list, 100, 520));
    EXPECT_EQ (list.firstVisibleRow, first + 1);
    list.mouseDrag (mouseAt (list, 100, -5));
    EXPECT_EQ (list.firstVisibleRow, first);
}

TEST_F (PresetList, WheelStaysAtTheTopAndTheNextTurnDownScrollsOneRow)
{
    // Two turns up at the top must not add up. If the position ran to -2, the first turn down
    // would only reach -1 and the list would seem stuck.
    wheel (0.5f);
    wheel (0.5f);
    EXPECT_EQ (list.scrollPosition, 0) << "the position never goes below 0";
    EXPECT_EQ (list.firstVisibleRow, 0);

    wheel (-0.5f);
    EXPECT_EQ (list.scrollPosition, 1);
    EXPECT_EQ (list.firstVisibleRow, 1);

    wheel (-0.5f);
    EXPECT_EQ (list.firstVisibleRow, 2);
}

TEST_F (PresetList, RowsAreDrawnWithTheSelectedBoxAndTheThumb)
{
    list.setSelectedRow (1);
    const auto image = widget_test::render (list);

    // The sample line lies 27 pixels into each 34-pixel row, at y 27, 61 and 95 for rows 0, 1 and
    // 2, so only the middle one may have the selected colour.
    EXPECT_TRUE (widget_test::regionIs (image, { 200, 34 + 27, 20, 1 }, juce::Colour (0xff7b7f95), 2)) << "the selected row";
    EXPECT_TRUE (widget_test::regionIs (image, { 200, 27, 20, 1 }, juce::Colour (0xff3b3b43), 2));
    EXPECT_TRUE (widget_test::regionIs (image, { 200, 68 + 27, 20, 1 }, juce::Colour (0xff3b3b43), 2));
    EXPECT_TRUE (widget_test::regionIs (image, { 0, 0, 298, 3 }, juce::Colour (0xff373535), 2)) << "the gap above a box";

    EXPECT_EQ (list.thumbY, 0);
    int thumbPixels = 0;

    // Counts pixels that differ from the bare track at y 300, since the thumb is at the top. More
    // than 10 of the 33 must differ, which leaves room for shading within the thumb.
    for (int y = 5; y < 38; ++y)
        if (! widget_test::near (image.getPixelAt (316, y), image.getPixelAt (316, 300), 6))
            ++thumbPixels;

    EXPECT_GT (thumbPixels, 10) << "the thumb is drawn at the top of the track";
}

TEST_F (PresetList, CopyingAShortBankFillsTheMissingProgramsWithZeros)
{
    auto& programBank = *bed.model().programBank;
    Bank_Program shortBank ("short", 0);
    // Ten whole programs and the first 100 bytes of program 10, so the data ends in the middle of
    // a program.
    shortBank.data.assign ((size_t) 10 * 316 + 100, 7);

    list.copyBankToPresets (shortBank);
    EXPECT_EQ (programBank.data.size(), (size_t) 94800);
    EXPECT_EQ (programBank.data[9 * 316 + 315], 7);
    EXPECT_EQ (programBank.data[10 * 316 + 99], 7);
    EXPECT_EQ (programBank.data[10 * 316 + 100], 0) << "bytes past the short bank's end read as 0";
    EXPECT_EQ (programBank.data[299 * 316], 0);
}

TEST_F (PresetList, LoadingAProgramBankTakesOnlyAWholeBankAndHandsOnTheRefusal)
{
    auto script = std::make_shared<test::FileDialogScript>();
    FileMan::setDefaultDialogs ([script] { return script->makeDialogs(); });

    auto& programBank = *bed.model().programBank;
    const auto before = programBank.data;

    // 31600 bytes are 100 programs of 316, a third of the bank, so the file must be refused.
    const auto subBank = write ("one.qzbnk", std::vector<juce::uint8> (31600, 1));
    script->willChoose (subBank.getFullPathName());
    // Counts the callbacks, which have to come once for each load and before loadRawProgramBank
    // returns.
    int calls = 0;
    bool taken = true;
    FileLoadResult result;
    list.loadRawProgramBank ([&] (bool ok, const FileLoadResult& r) { ++calls; taken = ok; result = r; });
    EXPECT_EQ (calls, 1);
    EXPECT_FALSE (taken);
    EXPECT_NE (result.refusal, FileRefusal::none);
    EXPECT_TRUE (result.getMessage().contains ("one.qzbnk"));
    EXPECT_EQ (programBank.data, before);

    const auto image = getFactoryImage (1);
    // The image is 52 bytes longer than the 300 programs. The comparison further down expects the
    // bank to get the 94800 program bytes alone.
    ASSERT_EQ (image.size, (size_t) 94852);
    const auto imageFile = write ("factory.qzdat", std::vector<juce::uint8> (image.data, image.data + image.size));
    script->willChoose (imageFile.getFullPathName());
    list.loadRawProgramBank ([&] (bool ok, const FileLoadResult&) { ++calls; taken = ok; });
    EXPECT_EQ (calls, 2);
    EXPECT_TRUE (taken);

    const auto programs = getFactoryPrograms (1);
    ASSERT_EQ (programs.size, (size_t) 94800);
    EXPECT_TRUE (std::equal (programBank.data.begin(), programBank.data.end(), programs.data));

    script->willCancel();
    list.loadRawProgramBank ([&] (bool ok, const FileLoadResult& r) { ++calls; taken = ok; result = r; });
    EXPECT_FALSE (taken);
    // A cancel also reports false, so this flag is what tells it from a refused file.
    EXPECT_TRUE (result.cancelled);
}
