/*
 * Runs a page that shows the program bank as a list and carries out its buttons' commands. A click
 * arrives in libButClicked, which acts at once or opens a menu, prompt, box or file dialog; the
 * answer comes back through a callback or listener method. These change the bank or the
 * processor's state, and where the list is affected they repaint it and call updateButtons. Rename
 * works on the program selected in the list, while saving a preset concerns the host's current
 * program, which follows the selection.
 */
#include "librarian/Plugin_Bank.h"
#include "librarian/PresetFiles.h"

#include "base/SettingsFiles.h"
#include "librarian/FileMan.h"
#include "librarian/Pesk_Program.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/MenuRunner.h"

namespace karvex
{

namespace
{
    struct ButtonSpec
    {
        const char* caption;
        int id;
        const char* help;
    };

    // The rows keep the order of ButtonIndex, because buttons[] is reached through those indices.
    // updateButtons has its flags in the same order, and presetListActivated counts on DONE being
    // last.
    const ButtonSpec buttonSpecs[] = {
        { "LOAD",        Plugin_Bank::loadId,       "Load Preset or preset bank from files." },
        { "SAVE",        Plugin_Bank::saveId,       "Save the current preset or preset bank." },
        { "APPLY",       Plugin_Bank::applyId,      "Apply the current preset from the preset bank." },
        { "RENAME",      Plugin_Bank::renameId,     "Rename the current preset." },
        { "SET CURRENT", Plugin_Bank::setCurrentId, "Import current preset to the preset bank." },
        { "DONE",        Plugin_Bank::doneId,       "" },
    };

    constexpr int recordSize = ParameterTable::programRecordSize;
}

Plugin_Bank::Plugin_Bank (KarvexAudioProcessor* p)
    : processor (p)
{
    presetList = std::make_unique<Plugin_File> (processor, juce::String());
    addChildComponent (*presetList);
    presetList->addListener (this);

    presetList->setColumns ({ 50, 180, 0, 0 });
    presetList->rowHeight = 34;
    presetList->numberFontHeight = 14.0f;
    presetList->nameFontHeight = 15.0f;
    presetList->categoryFontHeight = 12.0f;
    presetList->columnsInUse = 2;
    presetList->background = juce::Colour (0xff373535);
    presetList->setVisible (true);

    for (const auto& spec : buttonSpecs)
    {
        auto* b = buttons.add (new LibBut (spec.caption, spec.id, 12.0f));
        b->helpText = spec.help;
        addChildComponent (b);
        b->addListener (this);
    }

    buttons[applyIndex]->setVisible (false);

    // setSize calls resized(), which places the list and all six buttons, so they must exist by
    // now. The help label is made later, which is why resized() tests for it.
    setSize (500, 600);
    updateButtons();

    helpLabel = makeHelpLabel();
    addAndMakeVisible (*helpLabel);
}

// Defined here, where FileMan is a complete type; the header only declares it, and the unique_ptr
// needs the full class to delete it.
Plugin_Bank::~Plugin_Bank() = default;

//==============================================================================
void Plugin_Bank::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, 4, getWidth(), 2);
}

void Plugin_Bank::resized()
{
    const int w = getWidth(), h = getHeight();

    presetList->listWidth = 302;
    // Fifteen rows of 34 pixels make the list 510 high.
    presetList->setBounds (20, 10, 334, presetList->rowHeight * 15);

    // The buttons stand in a column at the right edge: a width of 500 puts them from 380 to 480.
    // The upper ones keep their distance from the top, the lower ones from the bottom.
    const int x = w - 120;
    buttons[loadIndex]->setBounds (x, 10, 100, 34);
    buttons[saveIndex]->setBounds (x, 50, 100, 34);
    buttons[setCurrentIndex]->setBounds (x, h - 170, 100, 34);
    buttons[renameIndex]->setBounds (x, h - 130, 100, 34);
    buttons[doneIndex]->setBounds (x, h - 40, 100, 34);
    buttons[applyIndex]->setBounds (-x, h - 90, 100, 34);

    updateButtons();

    if (helpLabel != nullptr)
        helpLabel->setBounds (400, h - 30, 400, 24);
}

void Plugin_Bank::updateButtons()
{
    const bool hasEntries = presetList->numRows > 0;
    // One flag for each button, in ButtonIndex order; a new button needs its flag here, since the
    // loop runs to buttons.size(). SAVE needs an entry in the list and RENAME a selected one.
    // APPLY stays hidden, as presetListChanged already applies a selection.
    const bool shown[] = { true, hasEntries, false, hasEntries && presetList->selectedRow >= 0, true, true };

    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isVisible() != shown[i])
            buttons[i]->setVisible (shown[i]);
}

//==============================================================================
void Plugin_Bank::libButClicked (LibBut* button, int)
{
    // Only the pointer is compared here, so a button that is not the page's own is turned away
    // before its id is read. The id passed as an argument is ignored.
    if (! buttons.contains (button))
        return;

    switch (button->buttonId)
    {
        case doneId:        notifyDone(); break;
        case renameId:      renameSelected(); break;
        case saveId:        showSaveMenu(); break;
        case loadId:        showLoadMenu(); break;
        case setCurrentId:  showSetCurrentBox(); break;

        case applyId:
            if (presetList->numRows > 0 && presetList->selectedRow >= 0)
                processor->setCurrentProgram (presetList->selectedProgram);
            break;

        default: break;
    }
}

void Plugin_Bank::libButEntered (LibBut* button, int)
{
    helpLabel->setText (button->helpText, juce::dontSendNotification);
}

void Plugin_Bank::libButExited (LibBut*, int)
{
    helpLabel->setText ({}, juce::dontSendNotification);
}

void Plugin_Bank::notifyDone()
{
    // A change message carries no value and is delivered later from the message loop, so the code
    // must be in the field before it is sent.
    changeCode = doneChangeCode;
    sendChangeMessage();
}

//==============================================================================
int Plugin_Bank::currentHostProgramOrZero()
{
    auto& cell = processor->model.currentHostProgram;

    // The 0 is stored as well as returned, so merely opening the SAVE menu can change the model.
    if (cell.get() < 0)
        cell = 0;

    return cell.get();
}

void Plugin_Bank::showLoadMenu()
{
    auto& table = processor->model.parameterTable;
    // Both menus are built in the one item list of the parameter table; without clearing it, the
    // items of the last menu would show up in this one.
    table.clearMenuItems();
    table.addMenuItem (loadPresetItem, "Load Single Preset File");
    table.addMenuItem (loadPresetBankItem, "Load Preset Bank File");
    table.addMenuItem (-1, {});
    table.addMenuItem (loadProgramBankItem, "Load Program Bank from File");
    table.addMenuItem (-1, {});
    table.addMenuItem (loadAllDataItem, "Load All Vespiral Data");

    // The choice may arrive after the page has been deleted; the pointer then reads null and the
    // choice is dropped.
    juce::Component::SafePointer<Plugin_Bank> safeThis (this);

    showMenu (table.buildItemMenu(), *buttons[loadIndex], [safeThis] (int id)
    {
        if (safeThis == nullptr)
            return;

        // The file items may only have opened a dialog when this returns, so the bank loaders
        // refresh the page again in their own callbacks. The load-all item has no repaint of its
        // own and relies on the one below.
        safeThis->runLoadItem (id);
        safeThis->presetList->repaint();
        safeThis->updateButtons();
    });
}

void Plugin_Bank::runLoadItem (int id)
{
    switch (id)
    {
        case loadPresetItem:        loadPreset(); break;
        case loadPresetBankItem:    loadPresetBank(); break;

        case loadProgramBankItem:
        {
            juce::Component::SafePointer<Plugin_Bank> safeThis (this);
            presetList->loadRawProgramBank ([safeThis] (bool done, const FileLoadResult& result)
            {
                if (safeThis == nullptr)
                    return;

                // A load that did not finish is reported only if it has a message; one without
                // text passes silently.
                if (done)
                {
                    safeThis->updateButtons();
                    safeThis->presetList->repaint();
                }
                else if (result.getMessage().isNotEmpty())
                {
                    safeThis->showMessage (result.getMessage());
                }
            });
            break;
        }

        case loadAllDataItem:
            // Works from the working bank already in memory, so no file dialog is opened.
            presetList->copyBankToPresets (*processor->model.workingBank);
            updateButtons();
            break;

        default: break;
    }
}

juce::String Plugin_Bank::getSavePresetItemText()
{
    // Without trimEnd, a name padded with spaces would leave a gap before "Preset as".
    return "Save " + processor->model.programBank->getProgramName (currentHostProgramOrZero()).trimEnd() + " Preset as";
}

void Plugin_Bank::showSaveMenu()
{
    auto& table = processor->model.parameterTable;
    table.clearMenuItems();
    table.addMenuItem (savePresetItem, getSavePresetItemText());
    table.addMenuItem (savePresetBankItem, "Save Preset Bank as");

    juce::Component::SafePointer<Plugin_Bank> safeThis (this);

    showMenu (table.buildItemMenu(), *buttons[saveIndex], [safeThis] (int id)
    {
        if (safeThis == nullptr)
            return;

        if (id == savePresetItem)
            safeThis->savePreset();
        else if (id == savePresetBankItem)
            safeThis->savePresetBank();

        safeThis->updateButtons();
    });
}

//==============================================================================
void Plugin_Bank::renameSelected()
{
    // The same condition that shows the RENAME button, tested again because this method is public
    // and can be called without a click.
    if (presetList->numRows <= 0 || presetList->selectedRow < 0)
        return;

    const int n = presetList->selectedProgram;
    const auto& bank = *processor->model.programBank;
    const auto name = bank.getProgramName (n);
    // The category byte follows the 12 name bytes of a record. With records of 316 bytes, entry 2
    // has it at 2 * 316 + 12 = 644. If the bank ends before that, the category counts as 0.
    const size_t at = (size_t) n * recordSize + 12;
    const int category = at < bank.data.size() ? bank.data[at] : 0;

    // The entry number travels with the prompt and comes back as the value in textMsgOk, so the
    // rename does not depend on what is selected by then.
    showPrompt ("Rename " + name.trimEnd() + ":", name, category, "CANCEL", "OK", n);
}

template <typename Box>
void Plugin_Bank::showOverPage (std::unique_ptr<Box>& box)
{
    if (box == nullptr)
    {
        box = std::make_unique<Box> (processor);
        addChildComponent (*box);
        box->addListener (this);
    }

    // The prompt is kept between uses and showMessage hides its text field, so the field has to be
    // shown again each time.
    box->editor->setVisible (true);
    // Set at every showing, because the page may have been resized since, and the set-current box
    // is moved outside the page when it closes.
    box->setBounds (0, 0, getWidth(), getHeight());
    box->setVisible (true);
    box->toFront (false);
}

void Plugin_Bank::showPrompt (const juce::String& title, const juce::String& text, int category,
                              const juce::String& cancelCaption, const juce::String& okCaption, int value)
{
    showOverPage (prompt);
    prompt->setPrompt (title.trimEnd(), text, cancelCaption, okCaption, {}, category, renameId, value);
}

void Plugin_Bank::showMessage (const juce::String& message)
{
    // Borrows the rename prompt. The field is hidden and the request id replaced only after
    // showPrompt, which shows the one and passes renameId for the other. The value of -1 also
    // fails the test in textMsgOk, so OK does no more than dismiss the message.
    showPrompt (message, {}, -1, {}, "OK", -1);
    prompt->editor->setVisible (false);
    prompt->requestId = messageRequestId;
}

void Plugin_Bank::textMsgOk (int requestId, int value)
{
    prompt->dismiss();

    if (requestId == renameId && value >= 0)
    {
        auto& bank = *processor->model.programBank;
        const auto text = prompt->editor->getText();

        // An empty field keeps the old name, but the category is still stored below.
        if (text.isNotEmpty())
            bank.renameProgram (value, text);

        const size_t at = (size_t) value * recordSize + 12;

        // The same offset as in renameSelected; a bank too short to hold the byte is left as it
        // is.
        if (at < bank.data.size())
            bank.data[at] = (juce::uint8) prompt->category;

        presetList->repaint();
    }

    updateButtons();
}

void Plugin_Bank::textMsgNo (int, int)        { prompt->dismiss(); }
void Plugin_Bank::textMsgCancel (int, int)    { prompt->dismiss(); }

//==============================================================================
void Plugin_Bank::showSetCurrentBox()
{
    showOverPage (setCurrentBox);
    // The box outlives its closing, so its contents are brought up to date at each opening.
    // MainComp also opens it when it brings up the manager with this page visible.
    setCurrentBox->refresh();
}

void Plugin_Bank::setCurrentOk (int n)
{
    const auto text = setCurrentBox->editor->getText();
    setCurrentBox->setVisible (false);
    setCurrentBox->setBounds (-100, -100, 50, 50);

    // An entry number outside the bank closes the box and stores nothing.
    if (n < 0 || n >= Bank_Program::programCount)
        return;

    Pesk_Program holder;
    // The data must go in before the name, since setData replaces the whole record and would wipe
    // a name stamped earlier. Only the holder's copy gets the new name.
    holder.setData (processor->model.parameterTable.getProgramBlock());
    holder.setName (text);

    // Stored before the entry is made current, so that the switch meets the new record and not the
    // one it replaces.
    processor->model.programBank->setProgramBlock (n, holder.getProgramBlock());
    processor->setCurrentProgram (n);

    presetList->repaint();
    updateButtons();
}

void Plugin_Bank::setCurrentCancel()
{
    setCurrentBox->setVisible (false);
    setCurrentBox->setBounds (-100, -100, 50, 50);
}

//==============================================================================
void Plugin_Bank::presetListChanged (int, int)
{
    updateButtons();

    // selectedRow only tells whether something is selected; the number handed to the processor is
    // selectedProgram.
    if (presetList->numRows > 0 && presetList->selectedRow >= 0)
        processor->setCurrentProgram (presetList->selectedProgram);
}

void Plugin_Bank::presetListActivated (int, int)
{
    // Activating an entry acts as a click on DONE, the last button. Going through the button's
    // listeners, and not straight to notifyDone, lets others that listen to DONE hear it too.
    auto* done = buttons.getLast();
    const int id = done->buttonId;
    done->getListeners().callLastFirst ([done, id] (LibButListener& l) { l.libButClicked (done, id); });
}

//==============================================================================
void Plugin_Bank::savePreset()
{
    const int current = currentHostProgramOrZero();
    saveChunk (FileMan::presetSaveKind, processor->model.programBank->getProgramName (current).trimEnd(), false);
}

void Plugin_Bank::savePresetBank()
{
    saveChunk (FileMan::presetBankSaveKind, "Vespiral Preset Bank", true);
}

void Plugin_Bank::saveChunk (int kind, const juce::String& defaultName, bool wholeBank)
{
    // Replacing the FileMan destroys the one before it, so an earlier dialog can no longer answer.
    // The raw pointer taken next is valid for as long as this one is held.
    fileMan = std::make_unique<FileMan>();
    auto* chooser = fileMan.get();

    chooser->browseForFile (FileMan::saveDialog, kind, defaultName, [this, chooser, wholeBank] (bool confirmed)
    {
        // FileMan answers only while it exists, and this page owns it.
        if (! confirmed || chooser->chosenPath.isEmpty())
            return;

        juce::MemoryBlock chunk;

        if (wholeBank)
        {
            // A preset-bank file is the bank chunk alone: the host's values
            // that follow it in a host's state are not part of the file.
            processor->getStateInformation (chunk);
            // The smaller size is taken so that setSize can only cut; growing a short chunk would
            // add uninitialised bytes to the file.
            chunk.setSize (juce::jmin (chunk.getSize(), (size_t) PresetFiles::readLimit (PresetFiles::Kind::presetBank)));
        }
        else
            processor->getCurrentProgramStateInformation (chunk);

        FileSaveResult result;
        const juce::File file (chooser->chosenPath);
        result.fileName = file.getFileName();
        // The folder test comes first, so a path that names a folder counts as a failed save and
        // no write is tried.
        result.saved = ! file.isDirectory() && replaceFileContents (file, chunk);

        if (! result.saved)
            showMessage (result.getMessage());
    });
}

void Plugin_Bank::loadPreset()
{
    loadChunk (FileMan::presetKind, PresetFiles::Kind::preset);
}

void Plugin_Bank::loadPresetBank()
{
    loadChunk (FileMan::presetBankKind, PresetFiles::Kind::presetBank);
}

void Plugin_Bank::loadChunk (int kind, PresetFiles::Kind fileKind)
{
    fileMan = std::make_unique<FileMan>();
    auto* chooser = fileMan.get();

    chooser->browseForFile (FileMan::loadDialog, kind, {}, [this, chooser, fileKind] (bool confirmed)
    {
        if (! confirmed || chooser->chosenPath.isEmpty())
            return;

        // The file is read and checked before the processor is touched, so a rejected file shows
        // its problem and leaves the current state alone.
        const auto read = PresetFiles::read (fileKind, juce::File (chooser->chosenPath));

        if (! read.taken())
        {
            showMessage (read.problem);
            return;
        }

        if (fileKind == PresetFiles::Kind::preset)
        {
            processor->setCurrentProgramStateInformation (read.bytes.getData(), (int) read.bytes.getSize());
        }
        else
        {
            // The state is loaded first because the row to light is taken from the host program
            // number as it stands afterwards. A number of -1 lights row 0 without being changed in
            // the model, unlike in currentHostProgramOrZero.
            processor->setStateInformation (read.bytes.getData(), (int) read.bytes.getSize());

            // The bank's own current entry is lit, so that SAVE and APPLY act on it.
            presetList->setSelectedRow (juce::jmax (0, processor->model.currentHostProgram.get()));
            presetList->repaint();
            updateButtons();
        }
    });
}

} // namespace karvex
