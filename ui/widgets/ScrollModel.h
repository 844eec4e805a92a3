#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** What a grid or list notification reports (the value of its `action`). The
    values are the characters '[', 'X' and 'Z', which owners compare against. */
struct GridAction
{
    enum : int
    {
        Selected = 91,                // a row was selected
        RightClickThirdColumn = 88,   // right-click whose column is the third (index 2)
        RightClick = 90               // any other right-click in the row area
    };
};

/** The scrolling rows that the program grid and the selection list share:
    which rows show, the scroll position, the selection index, the column and
    row hit tests, the vertical scroll bar at the right edge and its thumb.

    The two widgets inherit it, so its members are theirs under the same names;
    what differs between them (what a row holds, how it is drawn, who hears of a
    selection) stays in each widget. Nothing here repaints or notifies: the
    widget does that after calling in. Message thread only.

    Visible rows V = cachedHeight / rowHeight; the last full page L = rowCount - V.
    scrollPosition and firstVisibleRow stay within [0, max (0, L)]. */
class ScrollModel
{
public:
    explicit ScrollModel (int defaultRowHeight);
    virtual ~ScrollModel() = default;

    //==============================================================================
    /** The row height the arithmetic uses: rowHeight, or 1 while rowHeight is not
        positive, so no division ever meets a zero. */
    int getRowHeight() const noexcept              { return rowHeight > 0 ? rowHeight : 1; }

    int getVisibleRows() const noexcept            { return juce::jmax (0, cachedHeight / getRowHeight()); }
    int getLastFullPage() const noexcept           { return rowCount - getVisibleRows(); }

    /** Copies the component's size (the widget's resized). A taller widget
        shows more rows and so has an earlier last full page: the scroll
        position and the first visible row are brought back onto it. */
    void setCachedSize (int width, int height) noexcept;

    /** Brings the scroll position and the first visible row back within the
        last full page (and 0) after the number of visible rows grew. */
    void keepScrollWithinRows() noexcept;

    /** Forgets selection and scrolling and takes a copy of the widths; every
        width counts for layout, but only the first columnCount for hit tests. */
    void setColumnWidths (juce::Array<int> widths);

    /** Sets the selection index without telling anyone; a row index also puts
        that row at the top as far as the last full page allows. The scroll
        position stays. */
    void setSelectedRow (int row);

    /** Moves the scroll position (limited to the last full page and to 0) and
        the first visible row with it. The widget repaints. */
    void applyScrollTo (int position);

    /** Drag past the edges: one row down when y lies below the rows, one up
        when above (not past row 0). The scroll position and thumb stay. */
    void setFirstVisibleRow (int y);

    /** The thumb drag: the thumb's bottom edge follows y in a component of the
        given height. Returns false (and moves nothing) when the thumb fills the
        track and so cannot travel. */
    bool dragThumbTo (int y, int height);

    /** One row per wheel event: +1 when the wheel turns down, -1 up, 0 when it
        does not turn. */
    static int getWheelStep (float deltaY) noexcept   { return deltaY < 0.0f ? 1 : (deltaY > 0.0f ? -1 : 0); }

    /** The column under x (strict on both sides), or columnCount when none. */
    int columnAt (int x) const;

    /** The sum of the first n column widths, a missing width counting as 0. */
    int sumOfColumnWidths (int n) const;

    /** The row a press at y lands on, limited to [0, rowCount - 1]; -1 when
        there are no rows. */
    int rowAt (int y) const;

    bool isInRowArea (int x) const noexcept        { return x > 0 && x < cachedWidth - scrollBarWidth; }
    bool isInScrollBar (int x) const noexcept      { return x > cachedWidth - scrollBarWidth; }

    /** What a press at (x, y) does: which drag it starts, which row it selects
        (-1 for none) and which right-click code it reports (0 for none). */
    struct Press
    {
        int row = -1;
        int rightClickAction = 0;
        bool inRowArea = false;
    };

    /** Clears both drag flags and sets the one the press starts. */
    Press beginPress (int x, int y, bool rightButton);

    /** Rows per pixel of thumb travel for the current size; 0 when the thumb
        fills the track. Stored in rowsPerPixel. */
    float updateRowsPerPixel();

    /** Top of the thumb for the current scroll position. */
    int getThumbTop() const;

    /** The scroll bar at the right edge: the track in backgroundColour and,
        when there are more rows than fit, the rounded track and the thumb. */
    void paintScrollBar (juce::Graphics& g, juce::Colour backgroundColour, const juce::Image& thumbImage);

    //==============================================================================
    static constexpr int defaultThumbHeight = 31;
    static constexpr int defaultScrollBarWidth = 18;
    static constexpr int defaultFontHeight = 14;

    int cachedWidth = 0, cachedHeight = 0;
    int selectedRow = -1;
    int rowCount = 0;
    int columnCount = 0;
    int thumbHeight = defaultThumbHeight;
    int scrollBarWidth = defaultScrollBarWidth;
    int firstVisibleRow = 0;
    int rowHeight;
    float rowsPerPixel = 0.0f;
    int scrollPosition = 0;
    int fontHeight = defaultFontHeight;
    juce::Array<int> columnWidths;
    bool listDragActive = false, thumbDragActive = false;

protected:
    /** The mouse handling the grid and the list share, called from their
        mouse overrides with the widget itself. A right-click is reported as
        the press's last step: its listener may delete the widget. */
    void handleRowsMouseDown (juce::Component& widget, const juce::MouseEvent& e);
    void handleRowsMouseDrag (juce::Component& widget, const juce::MouseEvent& e);
    void handleRowsMouseWheel (juce::Component& widget, const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel);

    /** What the shared handling asks of the widget: select a row and tell its
        listeners, and report a right-click code through its `action`. */
    virtual void selectAndReport (int row) = 0;
    virtual void reportAction (int code) = 0;

private:
    /** A first visible row limited to the rows, to the last full page and to 0. */
    int limitFirstRow (int row) const noexcept;
};

} // namespace karvex
