/*
 * Maps between rows, pixels and the scroll bar's thumb, and turns mouse input into changes of that
 * shared state. Two positions run side by side: the wheel and the thumb go through applyScrollTo,
 * which moves both, while a selection or a list drag moves the first visible row alone. A press
 * sets at most one of two drag flags, and later drags go by that flag. The limits come from
 * rowCount and the cached size, so both must be current before a scroll call.
 */
#include "ui/widgets/ScrollModel.h"

namespace karvex
{

namespace
{
    // The thumb picture is 14 x 31 but is drawn as if it were 18 wide, so it
    // grows with the scroll-bar column (14 pixels at 18, about 25 at 32).
    constexpr int thumbSourceWidth = 18;
    constexpr int thumbSourceHeight = 31;

    const juce::Colour trackFill { 0xff1f2224 };
    const juce::Colour trackOutline { 0x55808040 };
    constexpr float trackCorner = 2.0f;
    constexpr juce::uint8 thumbOpacity = 0xcc;
    constexpr int trackInset = 2;
}

ScrollModel::ScrollModel (int defaultRowHeight)
    : rowHeight (juce::jmax (1, defaultRowHeight))
{
}

//==============================================================================
int ScrollModel::limitFirstRow (int row) const noexcept
{
    // While no height is cached, no row counts as visible and the last full page equals rowCount,
    // so rowCount - 1 is the tighter limit. Without rows that is -1, and the outer jmax gives 0.
    return juce::jmax (0, juce::jmin (row, rowCount - 1, getLastFullPage()));
}

void ScrollModel::setCachedSize (int width, int height) noexcept
{
    cachedWidth = width;
    cachedHeight = height;
    keepScrollWithinRows();
}

void ScrollModel::keepScrollWithinRows() noexcept
{
    scrollPosition = juce::jmax (0, juce::jmin (scrollPosition, getLastFullPage()));
    firstVisibleRow = limitFirstRow (firstVisibleRow);
}

void ScrollModel::setColumnWidths (juce::Array<int> widths)
{
    selectedRow = -1;
    firstVisibleRow = 0;
    scrollPosition = 0;
    // Read before the move below, which empties widths and would make the count 0.
    columnCount = widths.size();
    columnWidths = std::move (widths);
}

void ScrollModel::setSelectedRow (int row)
{
    selectedRow = row;

    if (row >= 0)
        firstVisibleRow = juce::jmax (0, juce::jmin (row, getLastFullPage(), rowCount - 1));
}

void ScrollModel::applyScrollTo (int position)
{
    scrollPosition = juce::jmax (0, juce::jmin (position, getLastFullPage()));
    firstVisibleRow = limitFirstRow (scrollPosition);
}

void ScrollModel::setFirstVisibleRow (int y)
{
    auto row = firstVisibleRow;

    if (y > cachedHeight)
        ++row;
    else if (y < 0 && row - 1 >= 0)
        --row;

    firstVisibleRow = limitFirstRow (row);
}

bool ScrollModel::dragThumbTo (int y, int height)
{
    const auto travel = height - thumbHeight;

    if (travel <= 0)
        return false;

    // With 100 rows of 16 pixels, a height of 320 and a 31-pixel thumb, the travel is 289 and the
    // ratio 80 / 289, about 0.277: y = 131 gives d = 100 and row 27.
    rowsPerPixel = (float) (rowCount - height / getRowHeight()) / (float) travel;

    auto d = juce::jmax (0, y - thumbHeight);

    // One pixel beyond the travel makes up for the truncation below: 289 x (80 / 289) may round to
    // just under 80 and miss the last page, while 290 gives about 80.3. applyScrollTo cuts off any
    // excess.
    if (d > travel)
        d = travel + 1;

    applyScrollTo ((int) ((float) d * rowsPerPixel));
    return true;
}

//==============================================================================
int ScrollModel::columnAt (int x) const
{
    int s = 0;

    for (int i = 0; i < columnCount; ++i)
    {
        const auto width = columnWidths[i];   // 0 past the end

        // A border pixel belongs to neither neighbour: with widths 50, 60 and 40, x = 50 returns
        // 3.
        if (s < x && x < s + width)
            return i;

        s += width;
    }

    return columnCount;
}

int ScrollModel::sumOfColumnWidths (int n) const
{
    int sum = 0;

    for (int i = 0; i < n; ++i)
        sum += columnWidths[i];

    return sum;
}

int ScrollModel::rowAt (int y) const
{
    if (rowCount <= 0)
        return -1;

    // With 16-pixel rows and first visible row 10, y = 40 gives 2 + 10 = 12. A press below the
    // last row lands on the last row.
    return juce::jlimit (0, rowCount - 1, y / getRowHeight() + firstVisibleRow);
}

ScrollModel::Press ScrollModel::beginPress (int x, int y, bool rightButton)
{
    listDragActive = false;
    thumbDragActive = false;

    Press press;

    if (isInRowArea (x))
    {
        listDragActive = true;
        press.inRowArea = true;
        press.row = rowAt (y);

        if (rightButton)
            press.rightClickAction = columnAt (x) == 2 ? GridAction::RightClickThirdColumn
                                                       : GridAction::RightClick;
    }
    else if (isInScrollBar (x))
    {
        thumbDragActive = true;
    }

    return press;
}

//==============================================================================
float ScrollModel::updateRowsPerPixel()
{
    const auto travel = cachedHeight - thumbHeight;
    rowsPerPixel = travel > 0 ? (float) getLastFullPage() / (float) travel : 0.0f;
    return rowsPerPixel;
}

int ScrollModel::getThumbTop() const
{
    // The ratio is negative when the rows do not fill a page; the thumb then stays at the top, as
    // it does for 0.
    return rowsPerPixel > 0.0f ? (int) ((float) scrollPosition / rowsPerPixel) : 0;
}

void ScrollModel::paintScrollBar (juce::Graphics& g, juce::Colour backgroundColour, const juce::Image& thumbImage)
{
    const auto visible = getVisibleRows();
    const auto x = cachedWidth - scrollBarWidth;
    const auto trackHeight = visible * getRowHeight();
    const juce::Rectangle<int> track (x, 0, scrollBarWidth - trackInset, trackHeight);

    // Must come before getThumbTop, which divides by the stored ratio and would otherwise use that
    // of an earlier size or row count.
    updateRowsPerPixel();

    if (track.isEmpty())
        return;

    g.setColour (backgroundColour);
    g.fillRect (track);

    if (rowCount <= visible)
        return;

    g.setColour (trackFill);
    g.fillRoundedRectangle (track.toFloat(), trackCorner);
    g.setColour (trackOutline);
    g.drawRoundedRectangle (track.toFloat(), trackCorner, 1.0f);

    // drawImage takes its opacity from the current colour: without this line the thumb would get
    // the outline's alpha of 0x55. The black itself does not tint it.
    g.setColour (juce::Colours::black.withAlpha (thumbOpacity));
    g.drawImage (thumbImage, x + scrollBarWidth / thumbSourceWidth, getThumbTop(), scrollBarWidth, thumbHeight,
                 0, 0, thumbSourceWidth, thumbSourceHeight);
}

//==============================================================================
void ScrollModel::handleRowsMouseDown (juce::Component& widget, const juce::MouseEvent& e)
{
    const auto press = beginPress (e.x, e.y, e.mods.isRightButtonDown());
    widget.grabKeyboardFocus();

    if (! press.inRowArea)
        return;

    if (press.row >= 0)
        selectAndReport (press.row);

    widget.repaint();

    if (press.rightClickAction != 0)
        reportAction (press.rightClickAction);
}

void ScrollModel::handleRowsMouseDrag (juce::Component& widget, const juce::MouseEvent& e)
{
    if (thumbDragActive)
    {
        if (dragThumbTo (e.y, widget.getHeight()))
            widget.repaint();
    }
    else if (listDragActive)
    {
        setFirstVisibleRow (e.y);
    }
}

void ScrollModel::handleRowsMouseWheel (juce::Component& widget, const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (e.y >= 0)
    {
        // Counts from scrollPosition, not from the row shown: if setSelectedRow has put row 50 at
        // the top while the scroll position is 0, a step down shows row 1.
        applyScrollTo (scrollPosition + getWheelStep (wheel.deltaY));
        widget.repaint();
    }
}

} // namespace karvex
