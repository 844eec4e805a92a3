/*
 * Shows the program being edited beside a grid of slots and gathers what a write needs: the target
 * slot and the name. refresh() copies the number, name and category from the parameter table to
 * the display; a grid action then changes only the number, and a rename only the name.
 * startRename() opens a box whose buttons report to buttonClicked(), which takes over the text on
 * OK and closes the box. Nothing is stored here: the name to write is handed out by
 * getNameToWrite().
 */
#include "ui/editor/WriteSnd.h"

#include "plugin/KarvexAudioProcessor.h"

namespace karvex
{

WriteSnd::WriteSnd (KarvexAudioProcessor* p)
    : processor (p),
      slotGrid (p),
      writeDisplay (p, false)
{
    setBufferedToImage (true);

    addAndMakeVisible (writeButton);
    addAndMakeVisible (cancelButton);

    addAndMakeVisible (slotGrid);
    slotGrid.addListener (this);
    slotGrid.setColumnWidths ({ 50, 140, 100, 0 });
    slotGrid.setRowHeight (rowHeight);
    slotGrid.setDefaultColours();
    slotGrid.scrollBarWidth = 32;
    slotGrid.setRowFilter (0, 0);

    addAndMakeVisible (writeDisplay);

    cancelButton.setButtonBounds (0, 0, 70, 18, true);
    writeButton.setButtonBounds (0, 0, 70, 18, true);
    cancelButton.setVisible (true);
    writeButton.setVisible (true);

    refresh();
}

WriteSnd::~WriteSnd()
{
    renameBox.reset();
}

void WriteSnd::setLayout (int width, int height)
{
    constexpr int gridX = 202, gridWidth = 350, displayX = 582, top = 14, buttonGap = 10;

    if (width >= displayX + LCD_Comp::baseWidth + buttonGap)
    {
        writeDisplay.setScaledBounds (displayX, top, 1.0f);

        // Whole rows only: at height 600, 580 / 38 gives 15 rows, or 570 pixels. The buttons are
        // placed from this height, so they stay by the grid's foot.
        const int gridHeight = juce::jmax (0, (height - 20) / rowHeight * rowHeight);
        slotGrid.setBounds (gridX, top, gridWidth, gridHeight);

        cancelButton.setButtonBounds (displayX, gridHeight - 30, 70, 18, true);
        writeButton.setButtonBounds (displayX, gridHeight - 2, 70, 18, true);
    }
    else
    {
        // Too narrow for the grid and the display side by side: the display
        // goes above the grid and the buttons beside the grid's foot, all
        // inside the dialog.
        const int left = juce::jmax (0, (width - (gridWidth + buttonGap + 70)) / 2);
        writeDisplay.setScaledBounds (left, top, 1.0f);

        const int gridTop = writeDisplay.getBottom() + buttonGap;
        const int gridHeight = juce::jmax (0, (height - gridTop - 6) / rowHeight * rowHeight);
        slotGrid.setBounds (left, gridTop, gridWidth, gridHeight);

        const int buttonX = left + gridWidth + buttonGap;
        // At least 48 pixels are reckoned for the grid, so that with no room for a row CANCEL
        // still starts 18 pixels below gridTop, clear of the display.
        const int foot = gridTop + juce::jmax (gridHeight, 48);
        cancelButton.setButtonBounds (buttonX, foot - 30, 70, 18, true);
        writeButton.setButtonBounds (buttonX, foot - 2, 70, 18, true);
    }

    writeDisplay.setVisible (true);
    slotGrid.setVisible (true);
    // resized() is empty, so a new window size reaches the children only through a call of
    // setLayout().
    setBounds (0, 100, width, height);
}

void WriteSnd::refresh()
{
    if (processor == nullptr)
        return;

    const auto& table = processor->model.parameterTable;
    const int category = table.value[ParameterTable::idCategory].get();

    writeDisplay.setDisplay (table.value[ParameterTable::idProgramNumber].get(), category,
                             table.getProgramName(), table.getCategoryName (category),
                             {}, {}, {}, {}, {});
}

void WriteSnd::gridChanged (ZysGrid* grid)
{
    if (grid == &slotGrid)
        writeDisplay.setProgramNumber (slotGrid.selectedProgram);
}

void WriteSnd::startRename()
{
    // A second request must not replace an open box and lose what was typed.
    if (isRenaming)
        return;

    // Trimming the padding for the editor lets a name open as "Bass" and not with eight spaces
    // after it.
    newName = writeDisplay.name.substring (0, nameLength);
    renameBox = std::make_unique<RenameCnt> (writeDisplay.getX(), writeDisplay.getY() + 10,
                                             writeDisplay.getWidth(), newName.trim());
    addAndMakeVisible (*renameBox);
    renameBox->okButton->addListener (this);
    renameBox->cancelButton->addListener (this);
    isRenaming = true;

    // JUCE expects a component to be on screen when it grabs the focus.
    if (renameBox->editor->isShowing())
        renameBox->editor->grabKeyboardFocus();
}

void WriteSnd::buttonClicked (ZysBut* button, int)
{
    if (! isRenaming || renameBox == nullptr)
        return;

    // The text has to be read before closeRenameBox() destroys the editor.
    if (button == renameBox->okButton)
        setProgramName (renameBox->editor->getText());
    else if (button != renameBox->cancelButton)
        return;

    closeRenameBox();
}

void WriteSnd::closeRenameBox()
{
    renameBox->setVisible (false);
    isRenaming = false;

    // The box may be deleted from within its own button's click: the button
    // touches nothing after telling its listeners.
    removeChildComponent (renameBox.get());
    renameBox.reset();
}

void WriteSnd::setProgramName (const juce::String& text)
{
    // What will be stored, never more and never other: a character no name
    // holds shows as the space it is stored as.
    juce::String stored;

    for (auto c : text.substring (0, nameLength))
        stored += juce::String::charToString ((juce::juce_wchar) Bank_Program::nameByteFor (c));

    // "Lead" is kept here with eight spaces after it, while the display gets it unpadded. An empty
    // text gives twelve spaces.
    newName = stored.paddedRight (' ', nameLength);
    renamed = true;

    writeDisplay.name = stored;
    writeDisplay.repaint();
}

juce::String WriteSnd::getNameToWrite() const
{
    return renamed ? newName : writeDisplay.name;
}

void WriteSnd::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

} // namespace karvex
