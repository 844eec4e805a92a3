/*
 * Builds one tall picture from many widgets in two passes. Adding a widget paints it straight away
 * into an image of its own, and place() gives that image a position from a running cursor,
 * breaking the row when the width is used up. Headings go into the same item list, so the list
 * alone describes the sheet. finish() then measures how far down the items reach, creates an image
 * of that height and draws them. Item positions leave out the title band, which is added only
 * while drawing, so finish() comes after everything has been added.
 */
#include "GallerySheet.h"

namespace karvex::gallery
{

namespace
{
    const juce::Colour sheetColour { 0xff26282b };
    const juce::Colour wellColour { 0xff3a3d42 };
    const juce::Colour labelColour { 0xffb8bcc2 };
    const juce::Colour headingColour { 0xffffffff };

    constexpr int margin = 24;
    constexpr int gap = 18;
    constexpr int labelHeight = 16;
    constexpr int headingHeight = 34;
    constexpr int titleHeight = 40;
}

GallerySheet::GallerySheet (int sheetWidth, float magnification)
    : width (sheetWidth), zoom (magnification)
{
}

void GallerySheet::beginGroup (const juce::String& title)
{
    newRow();

    // Skipped for the first group, which starts at 0. Later groups get this gap on top of the one
    // from newRow(): a row at 34 with height 52 moves the cursor to 104, then 122, and the new
    // group's widgets start at 156.
    if (! items.empty())
        cursorY += gap;

    items.push_back ({ {}, title, { margin, cursorY, width - 2 * margin, headingHeight }, true });
    cursorY += headingHeight;
}

void GallerySheet::newRow()
{
    // A height of 0 means nothing was placed since the last break, so repeated calls, or one right
    // after a heading, leave no empty row.
    if (rowHeight > 0)
        cursorY += rowHeight + gap;

    cursorX = margin;
    rowHeight = 0;
}

void GallerySheet::add (juce::Component& component, const juce::String& label)
{
    // An image needs at least one pixel each way, so a component without a size still yields a
    // valid one. It starts out transparent, which lets the well show through unpainted parts.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
    }

    place (image, label);
}

void GallerySheet::addImage (const juce::Image& image, const juce::String& label)
{
    place (image, label);
}

void GallerySheet::place (const juce::Image& image, const juce::String& label)
{
    const int w = juce::roundToInt ((float) image.getWidth() * zoom);
    const int h = juce::roundToInt ((float) image.getHeight() * zoom);
    const int labelWidth = juce::Font (12.0f).getStringWidth (label) + 4;
    // The cell is as wide as the wider of picture and label, so a long label under a small widget
    // does not run into its neighbour.
    const int cellWidth = juce::jmax (w, labelWidth);

    // The first item of a row is exempt: one wider than the sheet stays where it is and runs over
    // the edge, as a new row would give it no more room. With a width of 1000 the limit is 976, so
    // a cell of 76 at 900 still fits and one of 77 wraps.
    if (cursorX > margin && cursorX + cellWidth > width - margin)
        newRow();

    items.push_back ({ image, label, { cursorX, cursorY, w, h }, false });
    cursorX += cellWidth + gap;
    rowHeight = juce::jmax (rowHeight, h + labelHeight + 4);
}

juce::Image GallerySheet::finish (const juce::String& title) const
{
    int bottom = 0;

    // Widgets need 20 more pixels for the label below them, headings none. A widget at 34 with
    // height 32 reaches 86, which makes the sheet 40 + 86 + 24 = 150 high.
    for (const auto& item : items)
        bottom = juce::jmax (bottom, item.area.getBottom() + (item.heading ? 0 : labelHeight + 4));

    const int height = titleHeight + bottom + margin;
    juce::Image sheet (juce::Image::ARGB, width, height, true);
    juce::Graphics g (sheet);
    g.fillAll (sheetColour);

    g.setColour (headingColour);
    g.setFont (juce::Font (18.0f, juce::Font::bold));
    g.drawText (title, margin, 8, width - 2 * margin, titleHeight - 8, juce::Justification::centredLeft, true);

    for (const auto& item : items)
    {
        const auto area = item.area.translated (0, titleHeight);

        if (item.heading)
        {
            g.setColour (headingColour);
            g.setFont (juce::Font (15.0f, juce::Font::bold));
            g.drawText (item.label, area.withTrimmedBottom (8), juce::Justification::bottomLeft, true);
            g.setColour (labelColour.withAlpha (0.4f));
            g.fillRect (area.getX(), area.getBottom() - 4, area.getWidth(), 1);
            continue;
        }

        // A well behind each widget shows where its bounds are.
        g.setColour (wellColour);
        g.fillRect (area.expanded (2));
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);   // keep pixels sharp
        g.drawImage (item.image, area.toFloat(), juce::RectanglePlacement::stretchToFit);

        g.setColour (labelColour);
        g.setFont (juce::Font (12.0f));
        // At least 400 wide so that a label longer than its picture is not cut off; place() has
        // already reserved the width of the text.
        g.drawText (item.label, area.getX(), area.getBottom() + 4, juce::jmax (area.getWidth(), 400), labelHeight,
                    juce::Justification::topLeft, false);
    }

    return sheet;
}

juce::MouseEvent GallerySheet::mouseAt (juce::Component& c, int x, int y)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> pos ((float) x, (float) y);

    // The same point and time serve as current and mouse-down values, with one click and no drag,
    // so the event reads as a plain left click at that spot.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos,
                             juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                             &c, &c, now, pos, now, 1, false);
}

} // namespace karvex::gallery
