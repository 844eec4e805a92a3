// The library list on screen: rows, scroll bar, presses, drags, the wheel
// and the scroll repeat, on the library page's metrics (334 x 510, rows of
// 34, list width 302).
#include "LibraryTestSupport.h"
#include "WidgetTestSupport.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/SkinPictures.h"

#include <gtest/gtest.h>

using karvex::ZysFile;
using namespace library_test;
using namespace widget_test;

namespace
{
// Drives the scrolling row list by calling its mouse and timer handlers directly, without a
// message loop or real input, and checks the state, notifications and pixels that result. At 510
// high and 34 a row, 15 rows fit, so the 40-row lists used here scroll from 0 to 25. The tests
// share one processor, but each gets its own list and recorder. Tests that check notifications
// first empty the recorder with take(), so that only the presses and drags under test are counted.
class LibraryListView : public ::testing::Test
{
protected:
    static void SetUpTestSuite()      { processor = new karvex::KarvexAudioProcessor(); }
    static void TearDownTestSuite()   { delete processor; processor = nullptr; karvex::getSettingsFolder().deleteRecursively(); }

    void SetUp() override
    {
        list = std::make_unique<ZysFile> (processor);
        list->listWidth = 302;
        list->setSize (334, 510);
        list->addListener (&recorder);
    }

    void press (int x, int y)   { list->mouseDown (mouseAt (*list, x, y)); }
    void release (int x, int y) { list->mouseUp (mouseAt (*list, x, y)); }
    void drag (int x, int y)    { list->mouseDrag (mouseAt (*list, x, y)); }
    // The event sits at a fixed spot over the rows and only the vertical delta varies; a negative
    // one scrolls towards the end of the list.
    void wheel (float dy)       { list->mouseWheelMove (mouseAt (*list, 100, 100), { 0.0f, dy, false, false, false }); }

    static inline karvex::KarvexAudioProcessor* processor = nullptr;
    std::unique_ptr<ZysFile> list;
    Recorder recorder;
};

// The thumb is drawn from x 304 to 328, so this area covers all of its columns but the first.
const juce::Rectangle<int> trackArea (305, 0, 24, 510);
} // namespace

TEST_F (LibraryListView, AShortListHasNoScrollBarAndIgnoresScrolling)
{
    // 15 rows of 34 make exactly 510, the longest list that still fits without scrolling.
    fillMany (*list, 15);
    recorder.take();

    const auto picture = render (*list);
    EXPECT_TRUE (regionIs (picture, trackArea, juce::Colour (0xff373535)));

    // One point lies just right of the row area, the other two in the track near its top and
    // bottom. Dragging on to y 600 leaves the list at its lower edge.
    for (const auto& p : { juce::Point<int> (273, 10), juce::Point<int> (310, 10), juce::Point<int> (310, 500) })
    {
        press (p.x, p.y);
        drag (p.x, 600);
        release (p.x, 600);
    }

    wheel (-1.0f);
    EXPECT_EQ (list->scrollPosition, 0);
    EXPECT_EQ (list->firstVisibleRow, 0);
    EXPECT_EQ (list->selectedRow, -1);
    EXPECT_FALSE (list->isRepeating());
    EXPECT_TRUE (recorder.take().empty());
}

TEST_F (LibraryListView, PressesSelectTheRowUnderThemWithoutScrolling)
{
    fillMany (*list, 5);
    recorder.take();

    press (0, 10);                          // the list's left edge
    press (272, 10);                        // where the row area ends
    EXPECT_EQ (list->selectedRow, -1);

    press (100, 34 * 2 + 5);
    EXPECT_EQ (list->selectedRow, 2);

    // 400 / 34 would be row 11, which is clamped to row 4, the last of five.
    press (100, 400);                       // below the last row
    EXPECT_EQ (list->selectedRow, 4);
    // Each pair ends in the selected row; the two presses that missed the row area added none.
    EXPECT_EQ (recorder.take(), (std::vector<std::pair<int, int>> { { 201, 2 }, { 201, 4 } }));

    fillMany (*list, 40);
    list->setScrollPosition (10);
    recorder.take();
    // y 5 lies in the first row on screen, which is row 10 at this position. x 271 is the last
    // column before the row area ends.
    press (271, 5);
    EXPECT_EQ (list->selectedRow, 10);
    EXPECT_EQ (list->firstVisibleRow, 10);

    list->mouseDoubleClick (mouseAt (*list, 271, 5));
    // The activation holds zeros although row 10 is selected, so a listener can't read the row
    // from it.
    EXPECT_EQ (recorder.activations, (std::vector<std::pair<int, int>> { { 0, 0 } }));
    // Returning false passes the arrow key on to the parent component; the list doesn't step by
    // itself.
    EXPECT_FALSE (list->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
}

TEST_F (LibraryListView, TheLastPositionPutsTheThumbOnTheBottom)
{
    fillMany (*list, 40);
    // 30 is past the end: 40 rows less the 15 visible give 25, and the 43-high thumb then starts
    // at 510 - 43 = 467.
    list->setScrollPosition (30);

    EXPECT_EQ (list->scrollPosition, 25);
    EXPECT_EQ (list->firstVisibleRow, 25);
    EXPECT_EQ (list->getThumbTop(), 467);

    // Rows 25-39, each as renderRow draws it, and the thumb at its top.
    const auto picture = render (*list);

    for (int i = 0; i < 15; ++i)
        EXPECT_TRUE (regionMatches (picture, { 0, i * 34, 298, 34 }, list->renderRow (25 + i, false), {}, 0)) << "row " << i;

    const auto thumb = karvex::SkinPictures::load (karvex::SkinPicture::libraryBrowserThumb);
    ASSERT_EQ (thumb.getWidth(), 25);
    ASSERT_EQ (thumb.getHeight(), 43);

    // The thumb's opaque pixels, where it lies; some of them not the track's.
    int opaque = 0, matching = 0;

    // Partly transparent pixels blend with the track beneath, so only the fully opaque ones can be
    // compared with the picture.
    for (int y = 0; y < 43; ++y)
        for (int x = 0; x < 25; ++x)
            if (const auto p = thumb.getPixelAt (x, y); p.getAlpha() == 255)
            {
                ++opaque;
                matching += near (picture.getPixelAt (304 + x, 467 + y), p, 2) ? 1 : 0;
            }

    // Without this floor a thumb with no opaque pixels would pass the next check as 0 == 0.
    EXPECT_GT (opaque, 100);
    EXPECT_EQ (matching, opaque);

    list->setScrollPosition (-3);
    EXPECT_EQ (list->scrollPosition, 0);
    EXPECT_EQ (list->getThumbTop(), 0);
}

TEST_F (LibraryListView, HoldingTheTrackStepsToTheLastPageAndStops)
{
    fillMany (*list, 40);

    press (310, 500);                       // below the thumb
    EXPECT_EQ (list->scrollPosition, 1);
    EXPECT_TRUE (list->isRepeating());

    // The press made one step and 24 remain, so the later ticks show that the repeat stops at 25.
    for (int i = 0; i < 30; ++i)
        list->timerCallback();

    EXPECT_EQ (list->scrollPosition, 25);
    EXPECT_EQ (list->firstVisibleRow, 25);
    release (310, 500);
    EXPECT_FALSE (list->isRepeating());

    press (310, 10);                        // above the thumb
    // One step from the press and one from the tick take 25 to 23.
    list->timerCallback();
    release (310, 10);
    EXPECT_EQ (list->scrollPosition, 23);

    // On the thumb's edge nothing happens.
    const int top = list->getThumbTop();
    press (310, top);
    press (310, top + 43);
    EXPECT_EQ (list->scrollPosition, 23);
    EXPECT_FALSE (list->isRepeating());
}

TEST_F (LibraryListView, TheThumbFollowsTheMouseAndClampsAtTheBottom)
{
    fillMany (*list, 40);

    press (310, 20);                        // on the thumb at the top
    drag (310, 23 + 100);
    // The thumb travels 467 pixels for 25 positions, so 100 pixels give 5.35, cut to 5.
    EXPECT_EQ (list->scrollPosition, (int) (100.0f * 25.0f / 467.0f));

    drag (310, 2000);
    EXPECT_EQ (list->scrollPosition, 25);
    drag (310, -50);
    EXPECT_EQ (list->scrollPosition, 0);
    EXPECT_EQ (list->selectedRow, -1);
}

TEST_F (LibraryListView, DraggingARowPastTheEdgesMovesTheRowsOnly)
{
    fillMany (*list, 40);
    press (100, 10);
    recorder.take();

    // Each drag event beyond an edge moves the rows by one, so repeating the same point matters.
    // The scroll position stays at 0 throughout.
    drag (100, 600);
    drag (100, 600);
    EXPECT_EQ (list->firstVisibleRow, 2);
    drag (100, -5);
    EXPECT_EQ (list->firstVisibleRow, 1);

    EXPECT_EQ (list->selectedRow, 0);
    EXPECT_EQ (list->scrollPosition, 0);
    EXPECT_TRUE (recorder.take().empty());

    // A short list has nowhere to go.
    fillMany (*list, 5);
    press (100, 10);
    drag (100, 600);
    EXPECT_EQ (list->firstVisibleRow, 0);
}

TEST_F (LibraryListView, TheWheelStepsOneRow)
{
    fillMany (*list, 40);
    // Only the sign of the delta counts: half a unit still moves a whole row.
    wheel (-0.5f);
    wheel (-0.5f);
    EXPECT_EQ (list->scrollPosition, 2);
    wheel (0.5f);
    EXPECT_EQ (list->scrollPosition, 1);
    wheel (0.0f);
    EXPECT_EQ (list->scrollPosition, 1);
}

TEST_F (LibraryListView, AFilteredListNumbersItsRowsFromOne)
{
    fillMany (*list, 24);                   // categories 0-7, three of each
    list->filterCategory = 2;
    list->rebuildVisibleRows (1);
    ASSERT_EQ (list->rows, juce::Array<int> ({ 2, 10, 18 }));

    // Row 1 of the filtered list shows program 10 numbered "2", exactly as a
    // list holding programs 2 and 10 alone shows its second row.
    ZysFile alone (processor);
    alone.listWidth = 302;
    alone.setSize (334, 510);
    // The programs lie end to end as 316-byte records, so program n starts at n * 316.
    alone.programs.assign (list->programs.begin() + 2 * 316, list->programs.begin() + 3 * 316);
    alone.programs.insert (alone.programs.end(), list->programs.begin() + 10 * 316, list->programs.begin() + 11 * 316);
    alone.rebuildVisibleRows (0);

    for (const bool selected : { false, true })
    {
        const auto shown = list->renderRow (1, selected);
        EXPECT_TRUE (regionMatches (shown, shown.getBounds(), alone.renderRow (1, selected), {}, 0));
        // The comparison with row 0 shows that a wrong number or program would be noticed.
        EXPECT_FALSE (regionMatches (shown, shown.getBounds(), alone.renderRow (0, selected), {}, 0));
    }
}

TEST_F (LibraryListView, TheSelectedRowIsDrawnInItsOwnColours)
{
    fillMany (*list, 3);
    list->selectRow (1);

    const auto picture = render (*list);
    // Moving this spot down by 34 or 68 lands on the same part of row 1 or row 2.
    const juce::Rectangle<int> boxSpot (200, 27, 60, 2);        // below the texts, inside the box

    EXPECT_TRUE (regionIs (picture, boxSpot, juce::Colour (0xff3b3b43)));
    EXPECT_TRUE (regionIs (picture, boxSpot.translated (0, 34), juce::Colour (0xff7b7f95)));
    EXPECT_TRUE (regionIs (picture, boxSpot.translated (0, 68), juce::Colour (0xff3b3b43)));
    EXPECT_TRUE (regionIs (picture, { 0, 3 * 34, 298, 510 - 3 * 34 }, juce::Colour (0xff373535)));

    // The category's name, right-aligned, in a row's top half.
    const auto row = list->renderRow (0, false);
    // Text edges are smoothed, so one pixel close to the text colour anywhere in this area is
    // enough.
    bool categoryDrawn = false;

    for (int x = 230; x < 282 && ! categoryDrawn; ++x)
        for (int y = 8; y < 26 && ! categoryDrawn; ++y)
            categoryDrawn = near (row.getPixelAt (x, y), juce::Colour (0xffbbbbbb), 40);

    EXPECT_TRUE (categoryDrawn);
}
