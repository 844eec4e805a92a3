// The program grid: filtering, scrolling (wheel, thumb, drag past the edges),
// selection and right-click reports, the row texts read from the working bank,
// what it paints where, and a bank shorter than a full one.
#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/ZysGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using karvex::Bank_Program;
using karvex::GridAction;
using karvex::KarvexAudioProcessor;
using karvex::ZysGrid;

namespace
{
// Builds a single-click event to hand straight to the grid's handlers, with no window or message
// loop involved. The press position is set to the same point as the current one, so even an event
// passed to mouseDrag() shows no distance from its drag start. Tests therefore drag by sending
// click() first and then mouseDrag() with new positions.
juce::MouseEvent gridMouseAt (juce::Component& c, int x, int y, bool right = false)
{
    const juce::Point<float> p ((float) x, (float) y);
    const auto now = juce::Time::getCurrentTime();
    const juce::ModifierKeys mods (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, p, now, 1, false);
}

// Makes vertical movement only, with the reversed, smooth and inertial flags off. In these tests a
// negative deltaY moves towards later rows and a positive one towards earlier rows.
juce::MouseWheelDetails wheel (float deltaY)   { return { 0.0f, deltaY, false, false, false }; }

/** Records every report: the action and the program the grid held then. */
struct GridRecorder : public karvex::GridListener
{
    struct Report { int action; int program; };

    // The listener receives just the grid pointer, so action and program are copied during the
    // call. A second report from the same click would otherwise overwrite the first one's action.
    void gridChanged (ZysGrid* grid) override   { reports.push_back ({ grid->action, grid->selectedProgram }); }

    // Hands over the reports so far and leaves the list empty, so the next check sees only what
    // came after. Tests also call it and drop the result to discard reports caused by their own
    // preparation.
    std::vector<Report> take()   { return std::exchange (reports, {}); }

    std::vector<Report> reports;
};

/** A grid configured as the program-bank panel configures it, 340 high:
    ten rows of 34. */
class GridTest : public ::testing::Test
{
protected:
    // One processor serves the whole suite. The settings folder is removed before it is
    // constructed, so settings left on disk by an earlier run cannot influence the tests.
    static void SetUpTestSuite()
    {
        karvex::getSettingsFolder().deleteRecursively();
        processor = new KarvexAudioProcessor();
    }

    // The processor goes first and the folder second, so that files written up to the end of its
    // destructor are removed too.
    static void TearDownTestSuite()
    {
        delete processor;
        processor = nullptr;
        karvex::getSettingsFolder().deleteRecursively();
    }

    void SetUp() override
    {
        // The working bank belongs to the shared processor, so a test's edits would leak into the
        // next one. The whole byte vector is copied, which lets TearDown() restore its length as
        // well as its contents after a test that shortens or clears it.
        savedBank = bank().data;
        grid = std::make_unique<ZysGrid> (processor);
        grid->addListener (&recorder);
        grid->setColumnWidths ({ 50, 140, 100, 0 });
        // With the height of 340 set below, 340 / 34 gives exactly ten visible rows. The last full
        // page of 300 programs therefore starts at row 300 - 10 = 290, a number many tests rely
        // on.
        grid->setRowHeight (34);
        grid->setDefaultColours();
        // Leaves 300 - 32 = 268 as the x boundary between presses on rows and presses on the
        // scroll bar.
        grid->scrollBarWidth = 32;
        // Mode 0 lists all 300 programs, so row and program numbers agree until a test sets
        // another filter.
        grid->setRowFilter (0, 0);
        grid->setSize (300, 340);
    }

    void TearDown() override
    {
        // The grid is destroyed before the bank changes under it, and while the recorder it
        // reports to still exists.
        grid.reset();
        bank().data = savedBank;
    }

    static Bank_Program& bank()   { return *processor->model.workingBank; }

    // Writes one byte of a program's record, found at program * programSize + offset. Nothing
    // checks the index, so the bank must still be long enough for that program. Values are
    // narrowed to an unsigned byte, so 200 stays 200.
    static void setByte (int program, int offset, int value)
    {
        bank().data[(size_t) (program * Bank_Program::programSize + offset)] = (juce::uint8) value;
    }

    // Sends the press alone, never a release, so the drag state it starts is still active for
    // mouseDrag() calls that follow.
    void click (int x, int y, bool right = false)   { grid->mouseDown (gridMouseAt (*grid, x, y, right)); }

    // Paints into a cleared ARGB image the size of the grid. Pixels the grid leaves alone keep
    // alpha 0, which is how the paint tests recognise gaps and an absent scroll bar.
    juce::Image paintGrid()
    {
        juce::Image img (juce::Image::ARGB, grid->getWidth(), grid->getHeight(), true);
        juce::Graphics g (img);
        grid->paint (g);
        return img;
    }

    static inline KarvexAudioProcessor* processor = nullptr;
    std::vector<juce::uint8> savedBank;
    GridRecorder recorder;
    std::unique_ptr<ZysGrid> grid;
};
} // namespace

TEST_F (GridTest, WheelMovesOneRowPerEventAndStopsAtTheLastFullPage)
{
    EXPECT_EQ (grid->getVisibleRows(), 10);

    grid->mouseWheelMove (gridMouseAt (*grid, 100, 100), wheel (-3.0f));
    EXPECT_EQ (grid->scrollPosition, 1) << "one row whatever the wheel's size";
    grid->mouseWheelMove (gridMouseAt (*grid, 100, 100), wheel (0.0f));
    EXPECT_EQ (grid->scrollPosition, 1);
    grid->mouseWheelMove (gridMouseAt (*grid, 100, 100), wheel (0.5f));
    EXPECT_EQ (grid->scrollPosition, 0);
    grid->mouseWheelMove (gridMouseAt (*grid, 100, 100), wheel (0.5f));
    EXPECT_EQ (grid->scrollPosition, 0);

    // 400 events are more than the 290 steps available, so the extra ones must be absorbed at the
    // limit.
    for (int i = 0; i < 400; ++i)
        grid->mouseWheelMove (gridMouseAt (*grid, 100, 100), wheel (-1.0f));

    EXPECT_EQ (grid->scrollPosition, 290);
    EXPECT_EQ (grid->firstVisibleRow, 290);

    // The wheel is turned upwards on purpose: at 290 an accepted event would show as 289, whereas
    // a downward one would be hidden by the limit.
    grid->mouseWheelMove (gridMouseAt (*grid, 100, -1), wheel (1.0f));
    EXPECT_EQ (grid->scrollPosition, 290) << "a wheel event above the grid is ignored";
}

TEST_F (GridTest, ThumbSitsAtTopAndBottomOfTheTrackAtEitherEnd)
{
    // The thumb is 31 high, so at the last position its top is at 340 - 31 = 309 and its bottom
    // meets the end of the track.
    const struct { int position; int thumbTop; } cases[] = { { 0, 0 }, { 290, 340 - 31 } };
    const juce::Colour track (0xff1f2224);

    for (const auto& c : cases)
    {
        grid->scrollTo (c.position);
        const auto img = paintGrid();
        EXPECT_EQ (grid->getThumbTop(), c.thumbTop);

        // The thumb (x 269..293) covers rows thumbTop..thumbTop+30 of the
        // track; the track shows above and below it.
        const auto thumbRow = c.thumbTop + 15;
        // Picks a row well clear of the thumb: the thumb spans 0 to 30 at the top and 309 to 339
        // at the bottom, so 200 and 100 are bare track.
        const auto trackRow = c.thumbTop == 0 ? 200 : 100;
        EXPECT_NE (img.getPixelAt (280, thumbRow), img.getPixelAt (280, trackRow)) << c.position;
        EXPECT_EQ (img.getPixelAt (280, trackRow), track) << c.position;
    }
}

TEST_F (GridTest, ThumbDragPutsTheThumbsBottomAtTheMouse)
{
    // The thumb's bottom can travel 340 - 31 = 309 pixels over 290 positions. For y 134 that gives
    // (134 - 31) * 290 / 309 = 96.7, cut down to 96. Mouse positions above 31 or below 340 are
    // held at 0 and 290.
    const struct { int y; int position; } drags[] = {
        { 0, 0 }, { 31, 0 }, { 134, 96 }, { 340, 290 }, { 900, 290 }, { -50, 0 },
    };

    click (290, 100);
    EXPECT_TRUE (grid->thumbDragActive);
    EXPECT_FALSE (grid->listDragActive);
    EXPECT_TRUE (recorder.take().empty()) << "a press on the scroll bar selects nothing";

    for (const auto& d : drags)
    {
        grid->mouseDrag (gridMouseAt (*grid, 290, d.y));
        EXPECT_EQ (grid->scrollPosition, d.position) << "y " << d.y;
        EXPECT_EQ (grid->firstVisibleRow, d.position) << "y " << d.y;
    }
}

// A list drag moves firstVisibleRow alone, whereas the wheel and the thumb move scrollPosition
// with it. The two values can therefore differ, and code that uses one must not assume it equals
// the other.
TEST_F (GridTest, DraggingPastTheEdgesStepsTheRowsButNotTheScrollPosition)
{
    grid->scrollTo (5);
    click (100, 50);
    recorder.take();

    // The sequence builds on itself from first row 5. Each event past an edge moves one row
    // however far out it is (341 and 500 alike), and y 200, inside the grid, moves nothing.
    const struct { int y; int first; } drags[] = { { 341, 6 }, { 500, 7 }, { 200, 7 }, { -1, 6 }, { -1, 5 } };

    for (const auto& d : drags)
    {
        grid->mouseDrag (gridMouseAt (*grid, 100, d.y));
        EXPECT_EQ (grid->firstVisibleRow, d.first) << "y " << d.y;
        EXPECT_EQ (grid->scrollPosition, 5);
    }

    grid->scrollTo (0);
    click (100, 50);
    grid->mouseDrag (gridMouseAt (*grid, 100, -1));
    EXPECT_EQ (grid->firstVisibleRow, 0) << "never above the first row";

    grid->scrollTo (290);
    click (100, 50);
    grid->mouseDrag (gridMouseAt (*grid, 100, 341));
    EXPECT_EQ (grid->firstVisibleRow, 290) << "never past the last full page";
}

TEST_F (GridTest, LeftClickOnFifthVisibleRowSelectsItWithOneReport)
{
    grid->scrollTo (20);
    // y is 146, and 146 / 34 falls in slot 4. Added to the first visible row, 20, that makes row
    // 24.
    click (100, 4 * 34 + 10);

    EXPECT_EQ (grid->selectedRow, 24);
    EXPECT_EQ (grid->selectedProgram, 24);
    const auto reports = recorder.take();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports[0].action, GridAction::Selected);
    EXPECT_EQ (reports[0].program, 24);
    EXPECT_TRUE (grid->listDragActive);
}

TEST_F (GridTest, RightClickReportsSelectionThenTheColumnsCode)
{
    // Columns 50, 140 with two counted: x 0..49 column 0, 51..189 column 1,
    // x = 50 and x >= 190 fall in no column and so count as the third.
    const struct { int x; int second; } cases[] = {
        { 220, GridAction::RightClickThirdColumn }, { 100, GridAction::RightClick }, { 170, GridAction::RightClick },
        { 10, GridAction::RightClick }, { 50, GridAction::RightClickThirdColumn }, { 190, GridAction::RightClickThirdColumn },
    };

    for (const auto& c : cases)
    {
        // y 40 lies in slot 1, hence program 1 in the reports. All the cases press the same row,
        // so this also requires a row that is already selected to be reported again.
        click (c.x, 40, true);
        const auto reports = recorder.take();
        ASSERT_EQ (reports.size(), 2u) << "x " << c.x;
        EXPECT_EQ (reports[0].action, GridAction::Selected);
        EXPECT_EQ (reports[1].action, c.second) << "x " << c.x;
        EXPECT_EQ (reports[1].program, 1);
    }
}

TEST_F (GridTest, PressesOutsideTheRowAreaSelectNothing)
{
    // The row area is 0 < x < 300 - 32.
    for (int x : { 0, -3, 268 })
    {
        click (x, 40);
        EXPECT_TRUE (recorder.take().empty()) << "x " << x;
        EXPECT_EQ (grid->selectedRow, -1);
        EXPECT_FALSE (grid->listDragActive);
    }

    EXPECT_FALSE (grid->thumbDragActive) << "x 268 is the boundary itself";
}

TEST_F (GridTest, MoveSelectionStopsAtEitherEndAndStartsAtRowZero)
{
    // A fresh grid has selectedRow -1, so adding 1 gives row 0 without a special case for no
    // selection.
    grid->moveSelection (+1);
    EXPECT_EQ (grid->selectedRow, 0) << "with no selection, +1 selects row 0";
    EXPECT_EQ (recorder.take().size(), 1u);

    // A move that would leave the list is dropped without a report, unlike a repeated click on the
    // same row, which does report.
    grid->moveSelection (-1);
    EXPECT_EQ (grid->selectedRow, 0);
    EXPECT_TRUE (recorder.take().empty());

    grid->selectRow (299);
    recorder.take();
    grid->moveSelection (+1);
    EXPECT_EQ (grid->selectedRow, 299);
    EXPECT_TRUE (recorder.take().empty());

    grid->moveSelection (-2);
    EXPECT_EQ (grid->selectedRow, 297);
    EXPECT_EQ (grid->firstVisibleRow, 0) << "the view does not follow";
    const auto reports = recorder.take();
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports[0].program, 297);

    // Rows outside 0 to 299 are refused by selectRow() too, so listeners never hear of them.
    grid->selectRow (300);
    grid->selectRow (-1);
    EXPECT_TRUE (recorder.take().empty());
}

// Unlike selectRow(), setSelectedRow() brings the row into view and tells no listener. It moves
// firstVisibleRow and leaves scrollPosition at 0.
TEST_F (GridTest, SetSelectedRowScrollsWithinTheLastPageSilently)
{
    // The chosen row becomes the first one shown unless that would pass the last full page: 295 is
    // limited to 290, which still shows it in the sixth slot.
    const struct { int row; int first; } cases[] = { { 7, 7 }, { 295, 290 }, { 0, 0 }, { -1, 0 } };

    for (const auto& c : cases)
    {
        grid->setSelectedRow (c.row);
        EXPECT_EQ (grid->selectedRow, c.row);
        EXPECT_EQ (grid->firstVisibleRow, c.first) << "row " << c.row;
        EXPECT_EQ (grid->scrollPosition, 0);
    }

    EXPECT_TRUE (recorder.take().empty());
}

TEST_F (GridTest, ProgramSevensRowReadsItsNumberNameCategoryAndEffectCells)
{
    bank().renameProgram (7, "Velvet Horn");
    // Bytes set here, by offset: 12 is the category, 239, 235 and 232 are the revDelay, modFx and
    // preFx types, 298 switches the arp cell, and 296 and 297 are the low and high bytes of the
    // tempo.
    setByte (7, 12, 1);
    setByte (7, 239, 2);
    setByte (7, 235, 0);
    setByte (7, 232, 5);
    setByte (7, 298, 1);
    setByte (7, 296, 120);
    setByte (7, 297, 0);

    const auto texts = grid->getRowTexts (7);
    EXPECT_EQ (texts.number, "008");
    EXPECT_EQ (texts.name, "Velvet Horn");
    EXPECT_EQ (texts.category, processor->model.parameterTable.getCategoryName (1));
    EXPECT_EQ (texts.revDelay, "PLAT");
    EXPECT_EQ (texts.modFx, "FLAN");
    EXPECT_EQ (texts.preFx, "TONE");
    EXPECT_EQ (texts.arp, "ARP");
    EXPECT_EQ (texts.tempo, "120 BPM");

    // Out-of-list effect types give empty cells, zero tempo bytes "0 BPM",
    // and the tempo's high byte counts 256.
    setByte (7, 239, 6);
    setByte (7, 235, 200);
    setByte (7, 232, 255);
    setByte (7, 298, 0);
    setByte (7, 296, 0);
    const auto odd = grid->getRowTexts (7);
    EXPECT_EQ (odd.revDelay, "");
    EXPECT_EQ (odd.modFx, "");
    EXPECT_EQ (odd.preFx, "");
    EXPECT_EQ (odd.arp, "");
    EXPECT_EQ (odd.tempo, "0 BPM");

    // 1 * 256 + 44 = 300, a tempo that needs both bytes.
    setByte (7, 297, 1);
    setByte (7, 296, 44);
    EXPECT_EQ (grid->getRowTexts (7).tempo, "300 BPM");
}

TEST_F (GridTest, RowNumbersAreProgramNumbersPlusOne)
{
    // Row 299 is the last one. Rows outside the list, here 300 and -1, come back as "001", as if
    // they held program 0.
    const struct { int row; const char* text; } cases[] = {
        { 0, "001" }, { 8, "009" }, { 9, "010" }, { 98, "099" }, { 99, "100" }, { 299, "300" }, { 300, "001" }, { -1, "001" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (grid->formatRowNumber (c.row), c.text) << "row " << c.row;
}

TEST_F (GridTest, CategoryFilterShowsMatchingProgramsInOrder)
{
    for (int p = 0; p < 300; ++p)
        setByte (p, 12, 0);

    for (int p : { 3, 150, 151, 299 })
        setByte (p, 12, 200);   // compared as an unsigned byte

    // Selected before filtering, to show that a new filter clears the row, whose meaning has
    // changed, but keeps the program number.
    grid->selectRow (5);
    recorder.take();
    grid->setRowFilter (1, 200);

    EXPECT_EQ (grid->rowCount, 4);
    EXPECT_EQ (grid->rows, juce::Array<int> ({ 3, 150, 151, 299 }));
    EXPECT_EQ (grid->selectedRow, -1);
    EXPECT_EQ (grid->selectedProgram, 5) << "the last selection's program stays";
    // Row 3 of the filtered list holds program 299, so the number follows the program and not the
    // row's place in the list.
    EXPECT_EQ (grid->formatRowNumber (3), "300");
    EXPECT_EQ (grid->filterMode, 1);
    EXPECT_EQ (grid->filterCategory, 200);

    // Four rows in ten slots stay at the top whatever scrolls them.
    grid->mouseWheelMove (gridMouseAt (*grid, 100, 100), wheel (-1.0f));
    click (290, 100);
    grid->mouseDrag (gridMouseAt (*grid, 290, 300));
    EXPECT_EQ (grid->firstVisibleRow, 0);
    EXPECT_EQ (grid->scrollPosition, 0);

    // A click below the last row lands on the last row.
    click (100, 300);
    EXPECT_EQ (grid->selectedRow, 3);
    EXPECT_EQ (grid->selectedProgram, 299);

    grid->setRowFilter (7, 0);
    EXPECT_EQ (grid->rowCount, 0) << "an unknown mode shows nothing";
    grid->setRowFilter (0, 0);
    EXPECT_EQ (grid->rowCount, 300);
}

TEST_F (GridTest, EmptyFilterSelectsNothingButRightClickStillReports)
{
    grid->selectRow (12);
    recorder.take();

    // No program has category 5 after this, whatever the bank held before.
    for (int p = 0; p < 300; ++p)
        setByte (p, 12, 0);

    grid->setRowFilter (1, 5);
    ASSERT_EQ (grid->rowCount, 0);

    click (100, 40);
    EXPECT_TRUE (recorder.take().empty());
    EXPECT_EQ (grid->selectedRow, -1);

    for (const auto& [x, code] : { std::pair { 100, (int) GridAction::RightClick },
                                   std::pair { 220, (int) GridAction::RightClickThirdColumn } })
    {
        // With no row to select, the Selected report is left out and the column's code comes
        // alone. It carries program 12, kept from the selection made before the filter.
        click (x, 40, true);
        const auto reports = recorder.take();
        ASSERT_EQ (reports.size(), 1u);
        EXPECT_EQ (reports[0].action, code);
        EXPECT_EQ (reports[0].program, 12);
    }

    grid->moveSelection (+1);
    grid->mouseWheelMove (gridMouseAt (*grid, 100, 100), wheel (-1.0f));
    EXPECT_TRUE (recorder.take().empty());
    EXPECT_EQ (grid->firstVisibleRow, 0);
}

TEST_F (GridTest, ListenersAreCalledLastRegisteredFirstAndOnlyOnce)
{
    struct Order : public karvex::GridListener
    {
        Order (std::vector<int>& l, int i) : log (l), id (i) {}
        void gridChanged (ZysGrid*) override   { log.push_back (id); }
        std::vector<int>& log;
        int id;
    };

    std::vector<int> log;
    Order a (log, 1), b (log, 2);
    grid->addListener (&a);
    grid->addListener (&b);
    // Adding a listener again neither doubles its calls nor moves it to the end, since the order
    // would then be 1, 2. The recorder, registered first in SetUp(), must also hear the selection
    // once.
    grid->addListener (&a);
    grid->selectRow (3);

    EXPECT_EQ (log, (std::vector<int> { 2, 1 }));
    EXPECT_EQ (recorder.take().size(), 1u);
}

// mouseDown() must not touch the grid after sending its last report, because the listener may have
// destroyed it by then.
TEST_F (GridTest, ARightClickListenerMayDeleteTheGrid)
{
    struct Deleter : public karvex::GridListener
    {
        void gridChanged (ZysGrid* g) override
        {
            // The Selected report is let through because mouseDown() still has a second report to
            // send. The grid is deleted on that second one.
            if (g->action != GridAction::Selected)
                owned.reset();
        }

        std::unique_ptr<ZysGrid> owned;
    };

    Deleter deleter;
    deleter.owned = std::make_unique<ZysGrid> (processor);
    auto* g = deleter.owned.get();
    g->addListener (&deleter);
    g->setRowHeight (34);
    g->setSize (300, 340);

    g->mouseDown (gridMouseAt (*g, 100, 40, true));
    // From here g points at a destroyed grid, so the check goes through the owner instead.
    EXPECT_EQ (deleter.owned, nullptr);
}

TEST_F (GridTest, PaintShowsRowBackgroundsHighlightAndOutlines)
{
    grid->scrollTo (10);
    grid->selectRow (12);   // third visible slot
    const auto img = paintGrid();

    // The row area is 300 - 32 - 21 = 247 wide; slots are 34 high with a
    // grey outline along their top edge.
    const juce::Colour outline (0xff7a7a7a);
    EXPECT_EQ (img.getPixelAt (120, 0), outline);
    EXPECT_EQ (img.getPixelAt (120, 34), outline);
    EXPECT_EQ (img.getPixelAt (246, 20), outline) << "right edge of the row area";
    EXPECT_EQ (img.getPixelAt (250, 20).getAlpha(), 0) << "gap between rows and scroll bar";

    // The selected slot (y 68..102) is white, an unselected one is the dark LCD glass.
    const auto selected = img.getPixelAt (195, 68 + 30);
    const auto unselected = img.getPixelAt (195, 34 + 30);
    EXPECT_GT (selected.getBrightness(), 0.9f);
    EXPECT_LT (unselected.getBrightness(), 0.25f);
    EXPECT_EQ (unselected.getAlpha(), 255);
}

TEST_F (GridTest, PaintShowsRowBackgroundsInEmptySlotsAndNoThumbWhenAllRowsFit)
{
    for (int p = 0; p < 300; ++p)
        setByte (p, 12, p == 42 ? 3 : 0);

    grid->setRowFilter (1, 3);
    const auto img = paintGrid();

    // Ten slots of background, one row; the scroll bar column shows only its
    // (transparent) background fill: no track, no thumb.
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ (img.getPixelAt (120, slot * 34), juce::Colour (0xff7a7a7a)) << "slot " << slot;

    for (int y = 0; y < 340; y += 7)
        EXPECT_EQ (img.getPixelAt (280, y).getAlpha(), 0) << "y " << y;
}

TEST_F (GridTest, GrowingTheGridKeepsTheScrollWithinTheLastFullPage)
{
    // Scrolled to the end of 300 rows of 34, then laid out taller or with
    // taller rows: the rows shown and the thumb stay on the last full page,
    // with no slot below the last program and no thumb below the track.
    struct Case { int scrollTo; int selectRow; int height; int rowHeight; int position; int first; };
    // The new limit is 300 minus the rows that now fit. 680 / 34 and 340 / 17 both give 20, so
    // 280; 10200 / 34 gives 300, so 0. At height 170 five rows fit and the limit rises to 295, so
    // 290 may stay.
    const Case cases[] = {
        { 290, -1, 680, 34, 280, 280 },    // twice as tall: twenty rows show
        { 290, -1, 10200, 34, 0, 0 },      // every row fits
        { 0, 295, 680, 34, 0, 280 },       // rows moved by a selection, not by scrolling
        { 290, -1, 340, 17, 280, 280 },    // rows half as tall: twenty show
        { 290, -1, 170, 34, 290, 290 },    // shorter: nothing to limit
    };

    for (const auto& c : cases)
    {
        // Every case starts again from ten rows, so that scrollTo (290) is allowed before the new
        // layout is applied.
        grid->setRowHeight (34);
        grid->setSize (300, 340);
        grid->scrollTo (c.scrollTo);

        // Moves firstVisibleRow to 290 while scrollPosition stays 0, so the new limit has to be
        // applied to both values separately.
        if (c.selectRow >= 0)
            grid->setSelectedRow (c.selectRow);

        grid->setRowHeight (c.rowHeight);
        grid->setSize (300, c.height);

        EXPECT_EQ (grid->scrollPosition, c.position) << "height " << c.height << ", rows of " << c.rowHeight;
        EXPECT_EQ (grid->firstVisibleRow, c.first) << "height " << c.height << ", rows of " << c.rowHeight;
        EXPECT_LE (grid->firstVisibleRow + juce::jmin (grid->rowCount, grid->getVisibleRows()), grid->rowCount);

        paintGrid();
        EXPECT_LE (grid->getThumbTop() + grid->thumbHeight, c.height) << "height " << c.height;
    }
}

//==============================================================================
// Faults mended: the row height has a default, the thumb never divides by a
// track it fills, and a short bank is never read past its end.

TEST_F (GridTest, UnconfiguredGridPaintsAndTakesEventsWithItsDefaultRowHeight)
{
    // Gets a size but no column widths, colours, scroll bar width or filter, to exercise the
    // values the constructor leaves.
    ZysGrid bare (processor);
    bare.setSize (300, 340);
    ASSERT_GT (bare.rowHeight, 0);
    EXPECT_EQ (bare.getVisibleRows(), 340 / ZysGrid::defaultRowHeight);

    juce::Image img (juce::Image::ARGB, 300, 340, true);
    juce::Graphics g (img);
    bare.paint (g);
    bare.mouseDown (gridMouseAt (bare, 100, 100));
    bare.mouseDrag (gridMouseAt (bare, 100, 400));
    bare.mouseWheelMove (gridMouseAt (bare, 100, 100), wheel (-1.0f));
    // y 100 falls in row 2 for a default row height from 34 to 50. The drag and the wheel that
    // follow move the view, not the selection.
    EXPECT_EQ (bare.selectedRow, 2);

    // Zero must not be stored as given, since the row height divides the grid's height and the
    // mouse's y.
    bare.setRowHeight (0);
    EXPECT_GT (bare.getRowHeight(), 0);
    bare.paint (g);
}

TEST_F (GridTest, ThumbThatFillsTheTrackCannotBeDragged)
{
    // With a thumb 31 high the free travel is 0, -11 and -31 pixels, so no sensible number of rows
    // per pixel exists.
    for (int height : { 31, 20, 0 })
    {
        grid->setSize (300, height);
        grid->scrollTo (3);
        // The position is read back instead of assuming 3, because the test is only about the drag
        // leaving it unchanged.
        const auto before = grid->scrollPosition;

        click (290, 5);
        grid->mouseDrag (gridMouseAt (*grid, 290, 200));
        EXPECT_EQ (grid->scrollPosition, before) << "height " << height;
        EXPECT_TRUE (std::isfinite (grid->rowsPerPixel));

        if (height > 0)
        {
            juce::Image img (juce::Image::ARGB, 300, height, true);
            juce::Graphics g (img);
            grid->paint (g);
        }

        EXPECT_TRUE (std::isfinite (grid->rowsPerPixel));
        EXPECT_GE (grid->getThumbTop(), 0);
    }
}

TEST_F (GridTest, ShortBankReadsZeroPastItsEndAndNeverBeyond)
{
    // The bank holds programs 0-6 and half of program 7 (as while a dump
    // is still arriving); the name of 7 is there, its effect bytes are not.
    bank().renameProgram (7, "Half There");
    // Offset 12 of program 7 is still inside the 100 remaining bytes, while the effect, arp and
    // tempo bytes from 232 upwards are gone.
    bank().data.resize (7 * Bank_Program::programSize + 100);

    const auto partial = grid->getRowTexts (7);
    EXPECT_EQ (partial.name, "Half There");
    EXPECT_EQ (partial.tempo, "0 BPM");
    EXPECT_EQ (partial.arp, "");
    EXPECT_EQ (partial.revDelay, "HALL") << "a missing byte reads as 0";

    const auto missing = grid->getRowTexts (200);
    // The number comes from the row list alone, so it is right even when the program has no bytes.
    EXPECT_EQ (missing.number, "201");
    EXPECT_EQ (missing.name, "");
    EXPECT_EQ (missing.category, processor->model.parameterTable.getCategoryName (0));

    grid->setRowFilter (1, 0);
    EXPECT_EQ (grid->rows.getLast(), 299) << "programs past the end have category 0";

    // An entirely empty bank is the extreme case: scrolling, selecting and painting must all work
    // with no bytes to read.
    bank().data.clear();
    grid->setRowFilter (0, 0);
    grid->scrollTo (290);
    grid->selectRow (295);
    paintGrid();
    EXPECT_EQ (grid->getRowTexts (295).name, "");
}
