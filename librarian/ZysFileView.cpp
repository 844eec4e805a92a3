// The library list on screen: its rows, its scroll bar, and the mouse.
#include "librarian/ZysFile.h"

namespace karvex
{

namespace
{
    constexpr int repeatMs = 200;
    constexpr int thumbGrab = 23;       // the mouse holds the thumb this far below its top

    juce::Font arial (float height, bool bold)
    {
        return juce::Font ("Arial", height, bold ? juce::Font::bold : juce::Font::plain);
    }
}

//==============================================================================
int ZysFile::getThumbTop() const noexcept
{
    // int (position / q) with q = (R - V) / (H - thumb), in whole numbers so
    // that the last position puts the thumb's bottom on the list's bottom.
    const auto travelRows = (juce::int64) rows.size() - getVisibleRows();
    const auto travelPixels = (juce::int64) getHeight() - thumbHeight;

    // Returns early when all rows fit or the thumb fills the height, which also keeps the division
    // below off zero.
    if (travelRows <= 0 || travelPixels <= 0)
        return 0;

    // Multiplying first keeps the precision. With 100 rows, 10 of them visible, a height of 340
    // and a thumb of 43, position 45 gives 45 x 297 / 90 = 148, and position 90 gives 297, so the
    // thumb ends at 340.
    return (int) ((juce::int64) scrollPosition * travelPixels / travelRows);
}

void ZysFile::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    paintRows (g);

    if (getVisibleRows() < rows.size())
        paintScrollBar (g);
}

void ZysFile::paintRows (juce::Graphics& g) const
{
    const int count = rows.size();
    const int shown = juce::jmin (count, getVisibleRows());

    for (int i = 0; i < shown; ++i)
        if (const int r = firstVisibleRow + i; r >= 0 && r < count)
            g.drawImageAt (renderRow (r, r == selectedRow), 0, i * rowHeight);
}

juce::Image ZysFile::renderRow (int row, bool selected) const
{
    const int width = juce::jmax (1, listWidth - 4);
    const int height = juce::jmax (1, rowHeight);
    juce::Image image (juce::Image::ARGB, width, height, true);

    // The image was created cleared, so a row that does not exist comes back fully transparent.
    if (row < 0 || row >= rows.size())
        return image;

    juce::Graphics g (image);
    g.fillAll (backgroundColour);

    const juce::Rectangle<float> box (0.0f, 4.0f, (float) width, (float) (height - 8));
    g.setColour (selected ? selectedBoxColour : boxColour);
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colour (0xff000000));
    g.drawRoundedRectangle (box, 4.0f, 2.0f);

    const int program = rows.getUnchecked (row);

    g.setFont (arial (numberFontHeight, selected));
    g.setColour (selected ? selectedNumberColour : numberColour);
    // The number is the place in the filtered list counted from 1, not the program's index in the
    // library.
    g.drawSingleLineText (juce::String (row + 1), 7, (int) numberFontHeight + 4);

    g.setFont (arial (nameFontHeight, selected));
    g.setColour (selected ? selectedNameColour : nameColour);
    g.drawSingleLineText (getProgramName (program), 44, (int) numberFontHeight + 8);

    // The index is not checked here, so the rows must be rebuilt whenever records are removed.
    // Program 2 has its category at 2 x 316 + 12 = 644.
    const int category = (int) programs[(size_t) program * (size_t) recordSize + categoryByte];
    g.setFont (arial (categoryFontHeight, selected));
    g.setColour (selected ? selectedCategoryColour : categoryColour);
    g.drawText (categoryName (category), juce::Rectangle<int> (0, (int) numberFontHeight - 8, listWidth - 20, 20),
                juce::Justification::bottomRight, true);

    return image;
}

void ZysFile::paintScrollBar (juce::Graphics& g) const
{
    const int x0 = listWidth + scrollWidth / 18;
    const int h = getHeight();

    const juce::Rectangle<float> track ((float) (x0 + 1), 0.0f, (float) (scrollWidth - 12), (float) h);
    g.setColour (juce::Colour (0x50323030));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0x5a4b4f57));
    g.drawRoundedRectangle (track, 3.0f, 2.1f);

    const int visible = getVisibleRows();

    if (scrollAreaColour.getARGB() != 0)
    {
        g.setColour (scrollAreaColour);
        g.fillRect (listWidth, 0, scrollWidth - 2, visible * rowHeight);
    }

    if (rows.size() * rowHeight > visible * rowHeight && thumbImage.isValid())
    {
        // Images are drawn with the alpha of the current colour, which the track's outline left
        // translucent.
        g.setOpacity (1.0f);
        g.drawImageAt (thumbImage, x0, getThumbTop());
    }
}

//==============================================================================
void ZysFile::setScrollPosition (int position)
{
    const int count = rows.size();
    const int lastPage = count - getVisibleRows();

    // The last page is negative when the rows do not fill the list, so the limit to 0 is applied
    // last. With 10 rows visible, 95 becomes 90 in a list of 100 and 0 in a list of 5.
    position = juce::jmax (0, juce::jmin (position, lastPage));
    scrollPosition = position;
    firstVisibleRow = juce::jmax (0, juce::jmin (position, count - 1, lastPage));
    repaint();
}

void ZysFile::mouseDown (const juce::MouseEvent& e)
{
    // mouseUp leaves both flags standing, so a new press has to clear them before it sets its own.
    rowPress = false;
    thumbPress = false;
    stopTimer();

    if (isShowing())
        grabKeyboardFocus();

    const int x = e.x, y = e.y;
    const int count = rows.size();

    if (x > 0 && x < listWidth - 30)
    {
        rowPress = true;
        // With rows of 34 pixels and row 10 on top, a press at y 75 finds 2 + 10 = row 12. A press
        // below the last row takes the last row.
        const int row = juce::jlimit (0, juce::jmax (0, count - 1), y / juce::jmax (1, rowHeight) + firstVisibleRow);

        if (count > 0)
            selectRow (row);

        return;
    }

    if (x > listWidth - 30 && count > getVisibleRows())
    {
        const int top = getThumbTop();

        if (y > top && y < top + thumbHeight)
        {
            thumbPress = true;
        }
        else if (y < top)
        {
            // The first step comes at once; the timer then repeats it in the direction of repeatUp
            // until the button is released.
            repeatUp = true;
            setScrollPosition (scrollPosition - 1);
            startTimer (repeatMs);
        }
        else if (y > top + thumbHeight)
        {
            repeatUp = false;
            setScrollPosition (scrollPosition + 1);
            startTimer (repeatMs);
        }
    }
}

void ZysFile::timerCallback()
{
    setScrollPosition (scrollPosition + (repeatUp ? -1 : 1));
}

void ZysFile::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
}

void ZysFile::mouseDrag (const juce::MouseEvent& e)
{
    const int count = rows.size();
    const int visible = getVisibleRows();

    if (thumbPress)
    {
        const float travel = (float) (visible * rowHeight - thumbHeight);

        if (travel <= 0.0f || count <= visible)
            return;

        const float rowsPerPixel = (float) (count - visible) / travel;
        // Taking off the grab offset gives the thumb's top: y 120 becomes 97, and with 100 rows,
        // 10 visible at 34 pixels, 97 x 90 / 297 leads to row 29.
        float a = (float) juce::jmax (0, e.y - thumbGrab);

        // Past the end the value goes just above the travel, so that cutting to whole rows cannot
        // fall one short; setScrollPosition limits any excess.
        if (a > travel)
            a = (float) (int) (travel + 1.0f);

        setScrollPosition ((int) (a * rowsPerPixel));
        return;
    }

    if (! rowPress)
        return;

    const auto limited = [count, visible] (int r) { return juce::jmax (0, juce::jmin (r, count - 1, count - visible)); };

    // Each drag event below or above the list moves the page by one row; the selected row stays as
    // it was.
    if (e.y > getHeight())
    {
        firstVisibleRow = limited (firstVisibleRow + 1);
        repaint();
    }
    else if (e.y < 0 && firstVisibleRow - 1 >= 0)
    {
        firstVisibleRow = limited (firstVisibleRow - 1);
        repaint();
    }
}

void ZysFile::mouseDoubleClick (const juce::MouseEvent&)
{
    // The presses went through mouseDown first, so a row that was hit is already selected when the
    // listeners are told.
    listeners.callLastFirst ([] (ZysFileListener& l) { l.fileListActivated (0, 0); });
}

void ZysFile::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (rows.size() <= getVisibleRows())
        return;

    // The sign alone counts: one wheel event moves one row however large its delta, and a delta of
    // 0 moves nothing.
    if (wheel.deltaY < 0.0f)
        setScrollPosition (scrollPosition + 1);
    else if (wheel.deltaY > 0.0f)
        setScrollPosition (scrollPosition - 1);
}

} // namespace karvex
