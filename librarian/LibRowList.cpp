/*
 * Paints a scrolling list and turns track presses, thumb drags and wheel turns into scroll
 * positions. Every input path ends in setScrollPosition, which clamps the position and repaints.
 * Painting asks the derived list's renderRow for each visible row. When rows overflow, it also
 * draws the bar and stores thumbY, which pressScrollBar later tests presses against, so hit
 * testing follows the last painted thumb.
 */
#include "librarian/LibRowList.h"

#include "ui/widgets/ScrollModel.h"
#include "ui/widgets/SkinPictures.h"

namespace karvex
{

LibRowList::LibRowList()
    : thumbImage (SkinPictures::load (SkinPicture::presetBrowserThumb))
{
    // Holds only while paint fills the whole area with an opaque background, since JUCE then skips
    // what lies behind.
    setOpaque (true);
}

LibRowList::~LibRowList()
{
    stopTimer();
}

void LibRowList::setScrollPosition (int position)
{
    // The outer jmax matters for short lists: 6 rows with 10 visible give a limit of -4, which
    // becomes 0.
    scrollPosition = juce::jmax (0, juce::jmin (position, numRows - getVisibleRows()));
    firstVisibleRow = limitToLastPage (scrollPosition);
    repaint();
}

void LibRowList::resized()
{
    listComponentWidth = getWidth();
    listHeight = getHeight();
}

void LibRowList::paint (juce::Graphics& g)
{
    g.fillAll (background);
    paintRows (g);

    if (rowsDoNotFit())
        paintScrollBar (g);
}

void LibRowList::paintRows (juce::Graphics& g)
{
    const int shown = juce::jmin (numRows, getVisibleRows());

    for (int i = 0; i < shown; ++i)
    {
        const int row = firstVisibleRow + i;

        // numRows can shrink without firstVisibleRow being clamped again; this keeps renderRow
        // from getting a row past the end.
        if (row >= numRows)
            break;

        g.drawImageAt (renderRow (row, row == selectedRow), 0, i * rowHeight);
    }
}

void LibRowList::paintScrollBar (juce::Graphics& g)
{
    const int x0 = listWidth + thumbWidth / 18;
    const juce::Rectangle<float> track ((float) x0 + 1.0f, 0.0f, (float) (thumbWidth - 12), (float) listHeight);

    g.setColour (juce::Colour (0x50323030));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0x5A4B4F57));
    g.drawRoundedRectangle (track, 3.0f, 2.1f);

    const int travel = listHeight - thumbHeight;
    // With height 340, rows of 34 and 604 rows, 10 are visible and travel is 297, so 594 / 297 = 2
    // rows per pixel; position 100 puts the thumb at y 50.
    rowsPerPixel = travel > 0 ? (float) (numRows - getVisibleRows()) / (float) travel : 0.0f;

    if (! scrollAreaFill.isTransparent())
    {
        g.setColour (scrollAreaFill);
        g.fillRect (listWidth, 0, thumbWidth - 2, rowHeight * getVisibleRows());
    }

    if (rowHeight * getVisibleRows() < numRows * rowHeight)
    {
        thumbY = rowsPerPixel > 0.0f ? (int) ((float) scrollPosition / rowsPerPixel) : 0;
        g.setColour (juce::Colours::black);

        if (thumbImage.isValid())
            g.drawImage (thumbImage, x0, thumbY, thumbWidth, thumbHeight, 0, 0, thumbWidth, thumbHeight);
    }
}

bool LibRowList::pressScrollBar (int x, int y)
{
    // False leaves the press to the caller; with the default width of 242, x must be at least 213.
    if (x <= listWidth - trackAreaWidth || ! rowsDoNotFit())
        return false;

    if (y > thumbY && y < thumbY + thumbHeight)
    {
        pressedOnThumb = true;
    }
    else if (y < thumbY)
    {
        // The first step happens at once, the rest from timerCallback. Only mouseUp or the
        // destructor stops the timer here, so an override of mouseUp must stop it too.
        repeatDirection = 1;
        setScrollPosition (scrollPosition - 1);
        startTimer (repeatMs);
    }
    else if (y > thumbY + thumbHeight)
    {
        repeatDirection = 0;
        setScrollPosition (scrollPosition + 1);
        startTimer (repeatMs);
    }

    return true;
}

void LibRowList::timerCallback()
{
    setScrollPosition (repeatDirection == 0 ? scrollPosition + 1 : scrollPosition - 1);
}

void LibRowList::dragThumb (int y)
{
    const float trackLength = (float) (rowHeight * getVisibleRows() - thumbHeight);

    if (trackLength <= 0.0f)
        return;

    const float perPixel = (float) (numRows - getVisibleRows()) / trackLength;
    // Equals y - 23, so y 123 gives top 100; at 2 rows per pixel that is position 200.
    int top = juce::jmax (0, y + 20 - thumbHeight);

    // One pixel beyond the end makes up for truncation, so the last page stays reachable;
    // setScrollPosition clamps the excess.
    if ((float) top > trackLength)
        top = (int) (trackLength + 1.0f);

    setScrollPosition ((int) ((float) top * perPixel));
}

void LibRowList::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (rowsDoNotFit())
        setScrollPosition (scrollPosition + ScrollModel::getWheelStep (wheel.deltaY));
}

juce::Image LibRowList::drawRowImage (const juce::String& number, const juce::String& name,
                                      const juce::String& category, bool selected) const
{
    // Keeps the image at least one pixel each way, as juce::Image needs a positive size.
    const int w = juce::jmax (1, listWidth - 4);
    const int h = juce::jmax (1, rowHeight);
    juce::Image image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (image);

    g.fillAll (background);

    const juce::Rectangle<float> box (0.0f, 4.0f, (float) w, (float) (h - 8));
    g.setColour (juce::Colour (selected ? 0xff7b7f95 : 0xff3b3b43));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (box, 4.0f, 2.0f);

    juce::Font numberFont ("Arial", numberFontHeight, selected ? juce::Font::bold : juce::Font::plain);
    g.setFont (numberFont);
    g.setColour (selected ? selectedNumberColour : numberColour);
    // The y here is a baseline. Number and name both derive it from numberFontHeight, 18 and 22 by
    // default, so changing nameFontHeight doesn't move the name.
    g.drawSingleLineText (number, 7, (int) numberFontHeight + 4);

    g.setFont (juce::Font ("Arial", nameFontHeight, selected ? juce::Font::bold : juce::Font::plain));
    g.setColour (selected ? selectedNameColour : nameColour);
    g.drawSingleLineText (name, 44, (int) numberFontHeight + 8);

    g.setFont (juce::Font ("Arial", categoryFontHeight, selected ? juce::Font::bold : juce::Font::plain));
    g.setColour (selected ? selectedCategoryColour : categoryColour);
    g.drawText (category, 0, 6, listWidth - 20, 20, juce::Justification (18), true);

    return image;
}

} // namespace karvex
