/*
 * Keeps the preset list in step with the Program Bank. setColumns fills the row table that the
 * range checks, the selection and the scrolling work on, and renderRow reads name and category
 * from the bank anew for the row it draws. A press in the list goes through selectRowAndNotify to
 * the listeners, while a drag scrolls. A loaded file passes through a temporary Bank_Program into
 * copyBankToPresets, which overwrites the live bank record by record.
 */
#include "librarian/Plugin_File.h"

#include "librarian/FileMan.h"
#include "plugin/KarvexAudioProcessor.h"

namespace karvex
{

namespace
{
    constexpr int recordSize = ParameterTable::programRecordSize;
    constexpr int programCount = Bank_Program::programCount;
    constexpr int bankBytes = recordSize * programCount;    // 94,800
}

Plugin_File::Plugin_File (KarvexAudioProcessor* p, const juce::String& name)
    : processor (p)
{
    setName (name);
}

Plugin_File::~Plugin_File() = default;

void Plugin_File::setColumns (juce::Array<int> widths)
{
    selectedRow = -1;
    selectedProgram = -1;
    firstVisibleRow = 0;
    scrollPosition = 0;
    columnWidths = std::move (widths);
    columnsInUse = columnWidths.size();

    rows.clearQuick();

    for (int i = 0; i < programCount; ++i)
        rows.add (i);

    numRows = rows.size();
}

void Plugin_File::setSelectedRow (int row)
{
    if (row < 0 || row >= numRows || row == selectedRow)
        return;

    selectedRow = row;
    selectedProgram = rows[row];
    // With 10 visible rows, row 8 shows the list from its top, while row 9 is passed on as the
    // wanted top row.
    firstVisibleRow = row < getVisibleRows() - 1 ? 0 : limitToLastPage (row);
    repaint();
}

void Plugin_File::selectRowAndNotify (int row)
{
    if (row < 0 || row >= numRows)
        return;

    selectedRow = row;
    selectedProgram = rows[row];
    const int visible = getVisibleRows();

    if (row < firstVisibleRow)
        firstVisibleRow = row < visible - 1 ? 0 : limitToLastPage (row);

    // One step past the bottom edge scrolls by one: with 10 visible rows from row 5, row 15
    // follows the last shown, 14, and 6 becomes the wanted top row.
    if (row > firstVisibleRow + visible - 1)
        firstVisibleRow = row < visible - 1 ? 0 : limitToLastPage (firstVisibleRow + 1);

    notifyListChanged (selectedCode);
    repaint();
}

void Plugin_File::scrollToRow (int row, bool keepTop)
{
    if (row < 0)
        return;

    // With keepTop, a selection near the start holds the list at its top whatever row was asked
    // for.
    if (keepTop && selectedRow < getVisibleRows() - 1)
        firstVisibleRow = 0;
    else
        firstVisibleRow = limitToLastPage (row);
}

void Plugin_File::setScrollPosition (int p)
{
    // jmax comes last, so a list shorter than its window gives 0: 5 rows in a window of 10 would
    // otherwise give -5.
    scrollPosition = juce::jmax (0, juce::jmin (p, numRows - getVisibleRows()));

    if (p == lastRequestedPosition)
        return;

    lastRequestedPosition = p;
    firstVisibleRow = limitToLastPage (scrollPosition);
    repaint();
}

void Plugin_File::notifyListChanged (int code)
{
    listeners.callLastFirst ([code] (PlugFileListener& l) { l.presetListChanged (code, 0); });
}

void Plugin_File::copyBankToPresets (const Bank_Program& bank)
{
    auto& target = *processor->model.programBank;

    for (int k = 0; k < programCount; ++k)
    {
        juce::MemoryBlock block ((size_t) recordSize, true);
        const size_t start = (size_t) k * (size_t) recordSize;

        // Tested before the subtraction, which is unsigned and would wrap round for a record
        // beyond the bank's end. Record 2 starts at 2 * 316 = 632.
        if (start < bank.data.size())
            block.copyFrom (bank.data.data() + start, 0, juce::jmin ((size_t) recordSize, bank.data.size() - start));

        target.setProgramBlock (k, block);
    }
}

void Plugin_File::loadRawProgramBank (std::function<void (bool, const FileLoadResult&)> done)
{
    // A new FileMan replaces the earlier one, so a dialog still open from an earlier call no
    // longer answers.
    fileMan = std::make_unique<FileMan>();

    fileMan->loadAllDataFile ([this, done = std::move (done)] (FileLoadResult result)
    {
        // The FileMan answers only while it exists, and this list owns it.
        bool taken = false;

        if (result.taken() && result.bytes.getSize() == (size_t) bankBytes)
        {
            Bank_Program temporary ({}, processor->model.programBank->modelVariant);
            // The import gets a copy, since result still goes to done afterwards.
            juce::MemoryBlock bytes (result.bytes);
            temporary.importBankData (bytes);
            copyBankToPresets (temporary);
            taken = true;
            repaint();
        }

        if (done)
            done (taken, result);
    });
}

juce::Image Plugin_File::renderRow (int row, bool selected)
{
    const int program = rows[row];
    const auto& bank = *processor->model.programBank;
    // Byte 12 of a record holds its category: for program 2 that is 632 + 12 = 644. Past a short
    // bank's end category 0 is used.
    const size_t categoryAt = (size_t) program * (size_t) recordSize + 12;
    const int category = categoryAt < bank.data.size() ? bank.data[categoryAt] : 0;

    return drawRowImage (juce::String (row + 1), bank.getProgramName (program),
                         processor->model.parameterTable.getCategoryName (category), selected);
}

void Plugin_File::mouseDown (const juce::MouseEvent& e)
{
    pressedInList = false;
    pressedOnThumb = false;

    if (isShowing())
        grabKeyboardFocus();

    pressPosition = e.getPosition();
    const int x = e.x, y = e.y;

    if (x > 0 && x < listWidth - trackAreaWidth)
    {
        pressedInList = true;
        // With rows 20 high and row 5 on top, y = 47 gives 47 / 20 + 5 = 7. A press below the last
        // row takes the last row.
        const int row = juce::jlimit (0, juce::jmax (0, numRows - 1), y / juce::jmax (1, rowHeight) + firstVisibleRow);
        selectedRow = row;
        selectRowAndNotify (row);
        repaint();

        // The selection has been reported by now, so listeners get 65 first and then 88 or 90.
        if (e.mods.isRightButtonDown())
            notifyListChanged (x >= thirdColumnX ? rightClickThirdColumnCode : rightClickCode);

        return;
    }

    pressScrollBar (x, y);
}

void Plugin_File::mouseDrag (const juce::MouseEvent& e)
{
    if (pressedOnThumb)
    {
        dragThumb (e.y);
        return;
    }

    if (! pressedInList)
        return;

    if (e.y > listHeight)
    {
        scrollToRow (firstVisibleRow + 1, true);
        repaint();
    }
    else if (e.y < 0)
    {
        if (firstVisibleRow > 0)
            firstVisibleRow = juce::jmin (firstVisibleRow - 1, getLastFullPage());

        repaint();
    }
}

void Plugin_File::mouseDoubleClick (const juce::MouseEvent&)
{
    listeners.callLastFirst ([] (PlugFileListener& l) { l.presetListActivated (0, 0); });
}

} // namespace karvex
