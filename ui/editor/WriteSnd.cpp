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
    writeDisplay.setScaledBounds (582, 14, 1.0f);
    writeDisplay.setVisible (true);

    const int gridHeight = juce::jmax (0, (height - 20) / rowHeight * rowHeight);
    slotGrid.setBounds (202, 14, 350, gridHeight);
    slotGrid.setVisible (true);

    cancelButton.setButtonBounds (582, gridHeight - 30, 70, 18, true);
    writeButton.setButtonBounds (582, gridHeight - 2, 70, 18, true);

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
    if (isRenaming)
        return;

    newName = writeDisplay.name.substring (0, nameLength);
    renameBox = std::make_unique<RenameCnt> (writeDisplay.getX(), writeDisplay.getY() + 10,
                                             writeDisplay.getWidth(), newName.trim());
    addAndMakeVisible (*renameBox);
    renameBox->okButton->addListener (this);
    renameBox->cancelButton->addListener (this);
    isRenaming = true;

    if (renameBox->editor->isShowing())
        renameBox->editor->grabKeyboardFocus();
}

void WriteSnd::buttonClicked (ZysBut* button, int)
{
    if (! isRenaming || renameBox == nullptr)
        return;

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
    newName = text.substring (0, nameLength).paddedRight (' ', nameLength);
    renamed = true;

    // What will be stored, never more.
    writeDisplay.name = text.substring (0, nameLength);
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
