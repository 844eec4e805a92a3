/*
 * Shows the programs of the working bank as a scrolling, selectable table. The array `rows` links
 * the two sides: its index is a row on screen and its value a program number, and setRowFilter
 * rebuilds it. Selecting stores the row, the program and an action code in public fields, then
 * calls the listeners, which read those fields. Painting keeps no copy of the texts: it draws the
 * row backgrounds, then each row's cells from fresh bank data, then the scroll bar. rowCount has
 * to match the size of `rows` for the range checks to hold.
 */
#include "ui/widgets/ZysGrid.h"

#include "model/ValueNames.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/SkinPictures.h"

#include <vector>

namespace karvex
{

namespace
{
    // Each row background is cut from the LCD picture starting here.
    constexpr int rowImageOriginX = 40;
    constexpr int rowImageOriginY = 40;

    // The row area ends this far left of the scroll-bar column.
    constexpr int rowAreaRightMargin = 21;
    // An unselected row's fill reaches this far past the first three columns.
    constexpr int unselectedFillExtra = 4;

    const juce::Colour rowOutline { 0xff7a7a7a };
    const juce::Colour highlightFill { 0xeeffffff };
    const juce::Colour highlightOutline { 0xee000000 };

    constexpr int secondLineOffset = 14;

    /** One cell of a row: where it is drawn and how, unselected and selected. */
    struct CellStyle
    {
        int x;
        bool secondLine;
        int fontDelta;          // added to fontHeight
        bool boldUnselected;
        juce::uint32 colour;
        juce::uint32 selectedColour;
    };

    // This order is shared by cellStyles and by the cellTexts array in paintRows, which are both
    // indexed by the same counter. A new cell needs an entry at the same place in all three,
    // before cellCount.
    enum Cell { numberCell, nameCell, categoryCell, revDelayCell, modFxCell, preFxCell, arpCell, tempoCell, cellCount };

    constexpr CellStyle cellStyles[cellCount] =
    {
        {   7, false,  2, false, 0xffecb613, 0xff893b08 },   // number
        {  36, false,  2, true,  0xffffffff, 0xff000000 },   // name
        { 210, false,  0, false, 0xff8bb5e2, 0xff002d66 },   // category
        {  40, true,  -4, false, 0xffca9af5, 0xff6a6a6a },   // reverb/delay type
        {  80, true,  -4, false, 0xffe7f39c, 0xff6a6a6a },   // modulation effect type
        { 120, true,  -4, false, 0xffd3a0ef, 0xff6a6a6a },   // pre-effect type
        { 160, true,  -4, false, 0xffe18324, 0xff6a6a6a },   // arpeggiator
        { 220, true,  -4, false, 0xff51c7ff, 0xff6a6a6a },   // tempo
    };

    /** A program's bytes as far as the bank holds them; bytes past the end
        read as 0. One copy per row keeps the row's cells consistent with each
        other even if a dump lands in the bank meanwhile. */
    class ProgramBytes
    {
    public:
        ProgramBytes (const Bank_Program* bank, int program)
        {
            // With no bank or a negative program the vector stays empty, so each offset then reads
            // as 0.
            if (bank != nullptr && program >= 0)
                bytes = bank->getProgram (program);
        }

        int operator[] (int offset) const noexcept
        {
            return offset >= 0 && (size_t) offset < bytes.size() ? bytes[(size_t) offset] : 0;
        }

    private:
        std::vector<juce::uint8> bytes;
    };

    /** One byte of a program straight from the bank, 0 past the bank's end.
        The bank's size is read once, so a bank that grows or shrinks on
        another thread is never read beyond the size seen. */
    int readBankByte (const Bank_Program* bank, int program, int offset) noexcept
    {
        // Limiting offset to one record keeps a read from running on into the next program's
        // bytes.
        if (bank == nullptr || program < 0 || offset < 0 || offset >= Bank_Program::programSize)
            return 0;

        const auto size = bank->data.size();
        const auto position = (size_t) program * (size_t) Bank_Program::programSize + (size_t) offset;
        return position < size ? bank->data[position] : 0;
    }
}

//==============================================================================
ZysGrid::ZysGrid (KarvexAudioProcessor* processorToUse)
    : ScrollModel (defaultRowHeight), processor (processorToUse)
{
    // The same list as filter mode 0: row n shows program n.
    for (int p = 0; p < programRows; ++p)
        rows.add (p);

    rowCount = rows.size();
    rowImage = SkinPictures::load (SkinPicture::lcdPanel);
    thumbImage = SkinPictures::load (SkinPicture::scrollThumb);
}

ZysGrid::~ZysGrid()
{
    // JUCE deletes each child component here, so a child added to the grid must be on the heap and
    // have no other owner.
    deleteAllChildren();
}

void ZysGrid::addListener (GridListener* listener)
{
    listeners.add (listener);
}

void ZysGrid::setRowHeight (int height)
{
    // This puts the count back to 300 whatever `rows` holds, so call setRowFilter afterwards: it
    // sets rowCount from `rows` again.
    rowCount = programRows;
    rowHeight = juce::jmax (1, height);
    fontHeight = defaultFontHeight;
    columnCount = 2;
    // Runs last so that the scroll limits are worked out from the new row count and height.
    keepScrollWithinRows();
}

void ZysGrid::setDefaultColours()
{
    // In paintRows the value 0 means that no fill is drawn at all.
    backgroundColour = 0x00000000;
    // paintRows only compares this with 0 to switch the highlight box on; the box itself is drawn
    // in highlightFill and highlightOutline, so another non-zero value here does not change its
    // look.
    selectionColour = 0x22038fbe;
}

const Bank_Program* ZysGrid::getWorkingBank() const noexcept
{
    return processor != nullptr ? processor->model.workingBank.get() : nullptr;
}

void ZysGrid::setRowFilter (int mode, int category)
{
    filterMode = mode;
    filterCategory = category;
    firstVisibleRow = 0;
    scrollPosition = 0;
    // The selection is a row index, which would stand for another program once `rows` is rebuilt.
    // selectedProgram keeps its value, and showProgramSelected can find its new row.
    selectedRow = -1;
    rows.clearQuick();

    if (mode == 0)
    {
        for (int p = 0; p < programRows; ++p)
            rows.add (p);
    }
    else if (mode == 1)
    {
        const auto* bank = getWorkingBank();

        // If programs 0, 1 and 2 have categories 5, 2 and 5, category 5 gives rows {0, 2}.
        // Programs past the end of the bank read as 0 and so are listed under category 0.
        for (int p = 0; p < programRows; ++p)
            if (readBankByte (bank, p, categoryOffset) == category)
                rows.add (p);
    }

    rowCount = rows.size();
    repaint();
}

//==============================================================================
void ZysGrid::selectAndReport (int r)
{
    // The fields are set before the listeners are called because gridChanged passes only the grid,
    // and they read the result from it.
    selectedRow = r;
    selectedProgram = rows[r];
    action = GridAction::Selected;
    sendGridChanged();
}

void ZysGrid::selectRow (int row)
{
    if (row >= 0 && row < rowCount)
    {
        // The grid is used again after the listeners return, so they must not delete it from this
        // call.
        selectAndReport (row);
        repaint();
    }
}

void ZysGrid::showProgramSelected (int p)
{
    const int row = rows.indexOf (p);

    // A program without a row gives -1, which can equal a cleared selectedRow. The last test sends
    // that case on to store p and repaint.
    if (row == selectedRow && selectedProgram == p && row >= 0)
        return;

    selectedProgram = p;
    selectedRow = row;

    // The view moves only when it has to. With first row 10 and 8 visible rows, rows 10 to 17
    // leave it in place, while row 18 becomes the position asked for.
    if (row >= 0 && (row < firstVisibleRow || row >= firstVisibleRow + getVisibleRows()))
        applyScrollTo (row);

    repaint();
}

void ZysGrid::moveSelection (int delta)
{
    // The sum is made in 64 bits so that a large delta cannot overflow int before the range test.
    // With no selection, -1 + 1 gives row 0 and -1 - 1 is rejected.
    const auto row = (juce::int64) selectedRow + delta;

    if (row >= 0 && row < rowCount)
    {
        selectAndReport ((int) row);
        repaint();
    }
}

void ZysGrid::scrollTo (int position)
{
    applyScrollTo (position);
    repaint();
}

void ZysGrid::sendGridChanged()
{
    listeners.callLastFirst ([self = this] (GridListener& l) { l.gridChanged (self); });
}

//==============================================================================
void ZysGrid::mouseDown (const juce::MouseEvent& e)
{
    handleRowsMouseDown (*this, e);
}

void ZysGrid::mouseDrag (const juce::MouseEvent& e)
{
    handleRowsMouseDrag (*this, e);
}

void ZysGrid::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    handleRowsMouseWheel (*this, e, wheel);
}

void ZysGrid::reportAction (int code)
{
    action = code;
    sendGridChanged();
}

void ZysGrid::resized()
{
    // Painting measures the row area by the cached width, so it has to follow each change of size.
    setCachedSize (getWidth(), getHeight());
}

//==============================================================================
juce::String ZysGrid::formatRowNumber (int row) const
{
    // With rows {0, 2}, row 1 shows program 2 and gives "003". The range test is what allows the
    // unchecked read.
    const auto n = (row >= 0 && row < rows.size()) ? rows.getUnchecked (row) + 1 : 1;
    return formatThreeDigits (n);
}

ZysGrid::RowTexts ZysGrid::getRowTexts (int row) const
{
    RowTexts texts;
    texts.number = formatRowNumber (row);

    // juce::Array returns 0 for an index outside it, so such a row gets the texts of program 0.
    const auto program = rows[row];
    const auto* bank = getWorkingBank();
    const ProgramBytes bytes (bank, program);

    if (bank != nullptr)
        texts.name = bank->getProgramName (program);

    if (processor != nullptr)
        texts.category = processor->model.parameterTable.getCategoryName (bytes[categoryOffset]);

    texts.revDelay = ValueNames::revDelayShortNames[bytes[revDelayTypeOffset]];
    texts.modFx = ValueNames::modFxShortNames[bytes[modFxTypeOffset]];
    texts.preFx = ValueNames::preFxShortNames[bytes[preFxTypeOffset]];
    texts.arp = bytes[arpSwitchOffset] != 0 ? "ARP" : "";
    // The tempo is split over two bytes: high 0 and low 120 give "120 BPM", high 1 and low 44 give
    // "300 BPM".
    texts.tempo = juce::String (bytes[tempoHighOffset] * 256 + bytes[tempoLowOffset]) + " BPM";
    return texts;
}

//==============================================================================
void ZysGrid::paintRowBackgrounds (juce::Graphics& g)
{
    const auto width = cachedWidth - scrollBarWidth - rowAreaRightMargin;
    const auto height = getRowHeight();

    if (width <= 0)
        return;

    // drawImage takes its opacity from the current colour, so this opaque one also keeps the row
    // pictures at full strength.
    g.setColour (rowOutline);

    // Covers all visible rows, also those beyond rowCount, so a short filtered list still shows
    // empty row frames below it.
    for (int i = 0; i < getVisibleRows(); ++i)
    {
        const auto y = i * height;
        // Source and target have the same size, so the picture is cropped to the row and not
        // scaled.
        g.drawImage (rowImage, 0, y, width, height, rowImageOriginX, rowImageOriginY, width, height);
        // The extra pixel lays the bottom line over the next row's top line: at height 34, row 0
        // ends with its line at y 34, where row 1 begins.
        g.drawRect ((float) 0, (float) y, (float) width, (float) (height + 1), 1.0f);
    }
}

void ZysGrid::paintRows (juce::Graphics& g)
{
    const auto height = getRowHeight();
    const auto shown = juce::jmin (rowCount, getVisibleRows());
    const auto highlightWidth = cachedWidth - scrollBarWidth - rowAreaRightMargin;
    const auto fillWidth = sumOfColumnWidths (3) + unselectedFillExtra;

    for (int i = 0; i < shown; ++i)
    {
        const auto r = firstVisibleRow + i;
        const auto y = i * height;
        // With font 14 the first row's baseline is at 16 and its second line at 30, which fits the
        // default row height of 34. Another row height does not move these baselines within the
        // row.
        const auto firstBaseline = y + fontHeight + 2;
        const auto selected = r == selectedRow;

        if (selected)
        {
            if (selectionColour != 0)
            {
                const juce::Rectangle<int> box (0, y, highlightWidth, height + 1);
                g.setColour (highlightFill);
                g.fillRect (box);
                g.setColour (highlightOutline);
                g.drawRect (box, 1);
            }
        }
        else if (backgroundColour != 0)
        {
            g.setColour (juce::Colour (backgroundColour));
            g.fillRect (0, y, fillWidth, height - 1);
        }

        const auto texts = getRowTexts (r);
        const juce::String* cellTexts[cellCount] = { &texts.number, &texts.name, &texts.category, &texts.revDelay,
                                                     &texts.modFx, &texts.preFx, &texts.arp, &texts.tempo };

        for (int c = 0; c < cellCount; ++c)
        {
            const auto& style = cellStyles[c];
            // Font height 14 gives 16 for the number and name, 14 for the category and 10 for the
            // second line.
            const auto fontSize = (float) (fontHeight + style.fontDelta);

            if (selected)
            {
                g.setFont (juce::Font ("Arial", "Bold", fontSize));
                g.setColour (juce::Colour (style.selectedColour));
            }
            else
            {
                g.setFont (juce::Font ("Arial", fontSize, style.boldUnselected ? juce::Font::bold : juce::Font::plain));
                g.setColour (juce::Colour (style.colour));
            }

            g.drawSingleLineText (*cellTexts[c], style.x, firstBaseline + (style.secondLine ? secondLineOffset : 0));
        }
    }
}

void ZysGrid::paint (juce::Graphics& g)
{
    paintRowBackgrounds (g);
    paintRows (g);
    paintScrollBar (g, juce::Colour (backgroundColour), thumbImage);
}

} // namespace karvex
