/*
 * Shows the owner's strings as a scrolling list of numbered, selectable rows. A row's index is
 * also the item it stands for, so there is no mapping between the two. Selecting stores the index
 * and an action code in public fields before the listeners are called, since they get only the
 * list and read the rest from it. Painting draws faint row pictures first, then the fills and
 * texts, then the scroll bar.
 */
#include "ui/widgets/ZysList.h"

#include "model/MidiCntrState.h"

#include "ui/widgets/SkinPictures.h"

namespace karvex
{

namespace
{
    constexpr int rowImageWidth = 240;
    constexpr int rowImageHeight = 62;

    // The row background ends this far left of the scroll-bar column.
    constexpr int rowAreaRightMargin = 15;
    // A row's fill reaches this far past the first three columns.
    constexpr int fillExtra = 12;
    // The row backgrounds are drawn faintly, at this opacity.
    constexpr juce::uint8 rowImageOpacity = 0x40;

    constexpr int indexX = 7;
    constexpr int textX = 40;
    constexpr int baselineOffset = 4;   // below fontHeight
}

ZysList::ZysList (KarvexAudioProcessor* processorToUse)
    : ScrollModel (defaultRowHeight), processor (processorToUse)
{
    rowImage = SkinPictures::load (SkinPicture::listRow);
    thumbImage = SkinPictures::load (SkinPicture::scrollThumb);
}

ZysList::~ZysList()
{
    deleteAllChildren();
}

void ZysList::addListener (List_Listener* listener)
{
    listeners.add (listener);
}

void ZysList::setDefaultLayout()
{
    // Sets the count without looking at `items`, so an owner with another number of rows must set
    // rowCount after this call.
    rowCount = defaultRowCount;
    rowHeight = defaultRowHeight;
    fontHeight = defaultFontHeight;
    columnCount = 2;
    keepScrollWithinRows();
}

void ZysList::setDefaultColours()
{
    // These are ARGB values that start as 0, which is fully transparent: until they are set, the
    // texts are invisible and no row is filled.
    backgroundColour = 0xff000000;
    selectionColour = 0xff038fbe;
    numberColour = 0xffd6d6d6;
    textColour = 0xffd6d6d6;
    selectedNumberColour = 0xffffffff;
    selectedTextColour = 0xffffffff;
}

//==============================================================================
void ZysList::selectAndReport (int r)
{
    selectedRow = r;
    selectedItem = r;
    action = GridAction::Selected;
    sendListChanged();
}

void ZysList::selectRow (int row)
{
    if (row >= 0 && row < rowCount)
    {
        // The listeners run before the repaint, so the list must still exist when they return.
        selectAndReport (row);
        repaint();
    }
}

void ZysList::scrollTo (int position)
{
    applyScrollTo (position);
    repaint();
}

void ZysList::sendListChanged()
{
    listeners.callLastFirst ([self = this] (List_Listener& l) { l.listChanged (self); });
}

juce::String ZysList::formatRowIndex (int index)
{
    return formatThreeDigits (index);
}

//==============================================================================
void ZysList::mouseDown (const juce::MouseEvent& e)
{
    handleRowsMouseDown (*this, e);
}

void ZysList::mouseDrag (const juce::MouseEvent& e)
{
    handleRowsMouseDrag (*this, e);
}

void ZysList::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    handleRowsMouseWheel (*this, e, wheel);
}

void ZysList::reportAction (int code)
{
    action = code;
    sendListChanged();
}

void ZysList::resized()
{
    setCachedSize (getWidth(), getHeight());
}

//==============================================================================
void ZysList::paintRowBackgrounds (juce::Graphics& g)
{
    const auto width = cachedWidth - scrollBarWidth - rowAreaRightMargin;
    const auto height = getRowHeight();

    if (width <= 0)
        return;

    // Only the alpha of this colour matters: drawImage uses it as its opacity, and 0x40 is 64 of
    // 255, about a quarter.
    g.setColour (juce::Colours::black.withAlpha (rowImageOpacity));

    // The whole 240 x 62 source area is scaled to each row, whatever the row's size.
    for (int i = 0; i < getVisibleRows(); ++i)
        g.drawImage (rowImage, 0, i * height, width, height, 0, 0, rowImageWidth, rowImageHeight);
}

void ZysList::paintRows (juce::Graphics& g)
{
    const auto height = getRowHeight();
    const auto shown = juce::jmin (rowCount, getVisibleRows());
    const auto fillWidth = sumOfColumnWidths (3) + fillExtra;

    for (int i = 0; i < shown; ++i)
    {
        const auto r = firstVisibleRow + i;
        const auto y = i * height;
        // With font 14 the baseline lies 18 pixels below the row's top, within the default height
        // of 26. Index and text share it although the text is 2 larger.
        const auto baseline = y + fontHeight + baselineOffset;
        const auto selected = r == selectedRow;

        const auto fill = selected ? selectionColour : backgroundColour;

        // A colour of 0 means no fill, which leaves the row picture visible behind the texts.
        if (fill != 0)
        {
            g.setColour (juce::Colour (fill));
            // One pixel less than the row height leaves a line of the background between
            // neighbouring fills.
            g.fillRect (0, y, fillWidth, height - 1);
        }

        g.setFont (juce::Font ("Arial", selected ? "Bold" : "Regular", (float) fontHeight));
        g.setColour (juce::Colour (selected ? selectedNumberColour : numberColour));
        g.drawSingleLineText (formatRowIndex (r), indexX, baseline);

        g.setFont (juce::Font ("Arial", "Bold", (float) (fontHeight + 2)));
        g.setColour (juce::Colour (selected ? selectedTextColour : textColour));
        // juce::StringArray returns an empty string for an index past its end, so rowCount may
        // exceed the number of items.
        g.drawSingleLineText (items[r], textX, baseline);
    }
}

void ZysList::paint (juce::Graphics& g)
{
    paintRowBackgrounds (g);
    paintRows (g);
    paintScrollBar (g, juce::Colour (backgroundColour), thumbImage);
}

} // namespace karvex
