// The library page: its children and places, the Load From menu, the
// questions and their answers, and the default library.
#include "librarian/LibClass.h"

#include "librarian/FileMan.h"
#include "model/Bank_Program.h"
#include "model/ParameterTable.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/MenuRunner.h"

#include <cstring>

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

    // Indexed by ButtonIndex, so these rows must keep the order of the enum; updateButtons and
    // resized rely on the same positions. A click reports the id, not the position.
    const ButtonSpec buttonSpecs[LibClass::buttonCount] =
    {
        { "LOAD",        LibClass::loadId,       "Load Library or Bank Files" },
        { "SAVE",        LibClass::saveId,       "Save Library File" },
        { "CLEAR ALL",   LibClass::clearAllId,   "Remove all items from Library" },
        { "APPLY",       LibClass::applyId,      "Apply selected program and set as the current program" },
        { "RENAME",      LibClass::renameId,     "Rename selected program in the Library" },
        { "DELETE",      LibClass::deleteId,     "Delete selected program from the Library" },
        { "ADD CURRENT", LibClass::addCurrentId, "Add the current program to the Library" },
        { "DONE",        LibClass::doneId,       "" },
    };

    // Programs lie back to back in the list's byte array: program n starts at n * recordBytes, and
    // program 3 has its category at 3 * recordBytes + ZysFile::categoryByte.
    constexpr size_t recordBytes = (size_t) ZysFile::recordSize;
}

//==============================================================================
LibClass::LibClass (KarvexAudioProcessor* owner)
    : processor (owner)
{
    list = std::make_unique<ZysFile> (processor);
    addAndMakeVisible (*list);
    // From here on the list can send notices while the buttons and the filter are still null,
    // which is why fileListChanged tests for both.
    list->addListener (this);
    list->selectedRow = -1;
    list->selectedProgram = -1;
    list->firstVisibleRow = 0;
    list->scrollPosition = 0;
    list->rowHeight = 34;
    list->numberFontHeight = 14.0f;
    list->nameFontHeight = 15.0f;
    list->categoryFontHeight = 12.0f;
    list->backgroundColour = juce::Colour (pageColour);

    titleLabel = std::make_unique<SimpleLabel> (16.0f, juce::Colour (pageColour), juce::Font::bold,
                                                juce::Justification::centredLeft);
    addAndMakeVisible (*titleLabel);

    for (int i = 0; i < buttonCount; ++i)
    {
        const auto& spec = buttonSpecs[i];
        auto& button = buttons[(size_t) i];
        button = std::make_unique<LibBut> (spec.caption, spec.id, 12.0f);
        button->helpText = spec.help;
        button->setSize (100, 34);
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    buttons[applyButton]->setVisible (false);
    // setSize runs resized while helpLabel is still null, and that call returns at once. The
    // constructor therefore calls resized itself at the end, when the children it places exist.
    setSize (500, 600);
    updateButtons();

    filter = std::make_unique<CatContainer> (processor);
    addAndMakeVisible (*filter);
    filter->addListener (this);
    filter->layoutButtons();
    // The filter and the title get their bounds only here; resized does not move them when the
    // owner changes the size of the page.
    filter->setBounds (400, 140, 440, 380);
    titleLabel->setBounds (400, 16, 200, 20);

    helpLabel = makeHelpLabel();
    addAndMakeVisible (*helpLabel);

    resized();
}

LibClass::~LibClass()
{
    // The library outlives the page in the default file, with what other
    // windows put there meanwhile, an emptied one too; when the default file
    // there could not be read, beside it instead.
    list->writeDefaultLibrary();

    // The dialogs go first, since they answer only while fileMan exists: no answer can then reach
    // a page that has lost part of its children. The list goes last, after the widgets that show
    // its state.
    fileMan.reset();
    prompt.reset();
    helpLabel.reset();
    filter.reset();

    for (auto& b : buttons)
        b.reset();

    titleLabel.reset();
    list.reset();
}

//==============================================================================
void LibClass::loadDefaultLibrary()
{
    const auto result = list->readDefaultLibrary();

    // A missing file is the plain case of no library saved yet and passes without a message. For
    // another refusal the text needs keptLibraryFile, so it is put together after the read.
    if (! result.taken() && result.refusal != FileRefusal::missing)
    {
        const auto& kept = list->keptLibraryFile;
        tell (result.getMessage() + " It is kept as it is; the library made here will be saved beside it as \""
              + kept.getFileName() + "\" in " + kept.getParentDirectory().getFullPathName() + ".");
    }

    updateButtons();
}

// Returns at once; the rest runs when the dialog answers. `then` hears true only after a
// successful write, and false after a cancel or a failed one, so textMsgOk can replace or clear
// the library on true alone. If the page is gone by that time, `then` is not called.
void LibClass::saveLibraryAs (std::function<void (bool)> then)
{
    if (fileMan == nullptr)
        fileMan = std::make_unique<FileMan>();

    juce::Component::SafePointer<LibClass> safeThis (this);

    // The answer comes only while fileMan, and so the page, exists.
    fileMan->browseForFile (FileMan::saveDialog, FileMan::librarySaveKind, "Untitled",
                            [safeThis, then = std::move (then)] (bool confirmed)
    {
        if (safeThis == nullptr)
            return;

        auto& page = *safeThis;
        bool saved = false;

        if (confirmed)
        {
            const auto path = page.fileMan->chosenPath;
            // A relative path is resolved against the working directory, while an absolute one
            // stands as it is. An empty path becomes an empty File instead of being resolved at
            // all.
            const auto file = path.isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile (path) : juce::File();
            saved = page.list->saveLibraryTo (file);

            if (saved)
            {
                // The path is kept only after a successful write, so a failed save leaves the
                // earlier one in place.
                page.list->libraryPath = path;
            }
            else
            {
                FileSaveResult failed;
                failed.fileName = file.getFileName();
                page.tell (failed.getMessage());
            }
        }

        page.updateButtons();

        if (then)
            then (saved);
    });
}

void LibClass::importLibraryFile (std::function<void (bool, FileLoadResult)> then)
{
    // Swapping with an empty vector also gives back the memory, where clear() would keep the
    // capacity. It happens before the dialog opens, so programs left from an earlier import cannot
    // be committed by mistake.
    std::vector<juce::uint8>().swap (list->pending);

    if (fileMan == nullptr)
        fileMan = std::make_unique<FileMan>();

    juce::Component::SafePointer<LibClass> safeThis (this);

    fileMan->browseForFile (FileMan::loadDialog, FileMan::libraryKind, {},
                            [safeThis, then = std::move (then)] (bool confirmed)
    {
        if (safeThis == nullptr)
            return;

        if (! confirmed)
        {
            std::vector<juce::uint8>().swap (safeThis->list->pending);

            // A cancel still calls `then`, with a default result that says nothing about a file.
            // Callers must test `chosen` before they look at the result, as loadFromMenu does.
            if (then)
                then (false, {});

            return;
        }

        auto result = safeThis->list->importLibraryFileAt (safeThis->fileMan->chosenPath);

        if (then)
            then (true, std::move (result));
    });
}

void LibClass::importFromProgramBank()
{
    // The parser gets a block of full bank size in every case. jmin ends the copy at the shorter
    // of block and bank, and without a processor or a bank the whole block stays zero.
    std::vector<juce::uint8> block ((size_t) Bank_Program::bankSize, 0);     // past the bank's end: 0

    if (processor != nullptr && processor->model.programBank != nullptr)
    {
        const auto& data = processor->model.programBank->data;
        std::memcpy (block.data(), data.data(), juce::jmin (block.size(), data.size()));
    }

    list->pending.clear();
    list->parsePendingPrograms (block.data(), block.size(), 0);
}

void LibClass::importFromWorkingBank (int part)
{
    // An out-of-range part is clamped, so 7 reads the last sub-bank and -1 the first.
    part = juce::jlimit (0, Bank_Program::subBankCount - 1, part);
    std::vector<juce::uint8> block ((size_t) Bank_Program::subBankSize, 0);   // past the bank's end: 0

    if (processor != nullptr && processor->model.workingBank != nullptr)
    {
        const auto& data = processor->model.workingBank->data;
        const auto start = (size_t) part * (size_t) Bank_Program::subBankSize;

        // This test must come before the subtraction: both sizes are unsigned, and for a bank
        // shorter than `start` the difference would wrap round to a huge count.
        if (start < data.size())
            std::memcpy (block.data(), data.data() + start, juce::jmin (block.size(), data.size() - start));
    }

    list->pending.clear();
    list->parsePendingPrograms (block.data(), block.size(), 0);
}

juce::PopupMenu LibClass::buildLoadMenu()
{
    juce::PopupMenu menu;
    menu.addItem (fromLibraryFile, "From Library File");
    menu.addItem (fromProgramBankFile, "From Program Bank File");
    menu.addSeparator();
    menu.addItem (fromWorkingBank, "Load From FACTORY 001-100");
    menu.addItem (fromWorkingBank + 1, "Load From FACTORY 101-200");
    menu.addItem (fromWorkingBank + 2, "Load From USER 201-300");
    menu.addSeparator();
    menu.addItem (fromProgramBank, "Import from FX Preset Bank");
    return menu;
}

void LibClass::loadFromMenu (int itemId)
{
    juce::Component::SafePointer<LibClass> safeThis (this);

    switch (itemId)
    {
        case fromLibraryFile:
            importLibraryFile ([safeThis] (bool chosen, FileLoadResult result)
            {
                if (safeThis == nullptr)
                    return;

                // A file that was refused is reported, one that was taken is offered to the
                // library, and a cancel only updates the buttons.
                if (chosen && ! result.taken())
                    safeThis->tellRefusal (result);
                else if (chosen)
                    safeThis->offerPending();

                safeThis->updateButtons();
            });
            break;

        case fromProgramBankFile:
            list->importProgramBankFile ([safeThis] (FileLoadResult result)
            {
                if (safeThis == nullptr)
                    return;

                // Here the result itself carries the cancel, where importLibraryFile passes a
                // separate flag. A file that was taken but left no programs pending raises no
                // question.
                if (! result.cancelled && ! result.taken())
                    safeThis->tellRefusal (result);
                else if (result.taken() && safeThis->list->getNumPendingPrograms() > 0)
                    safeThis->offerPending();

                safeThis->updateButtons();
            });
            break;

        case fromWorkingBank:
        case fromWorkingBank + 1:
        case fromWorkingBank + 2:
            // The menu ids run on from fromWorkingBank: 1000, 1001 and 1002 give parts 0, 1 and 2,
            // so the USER 201-300 entry reads the third sub-bank.
            importFromWorkingBank (itemId - fromWorkingBank);
            offerPending();
            updateButtons();
            break;

        case fromProgramBank:
            importFromProgramBank();
            offerPending();
            updateButtons();
            break;

        default:
            break;
    }
}

void LibClass::offerPending()
{
    // With an empty library, appending and replacing come to the same thing, so nothing is asked.
    // Otherwise the programs wait in the pending list: textMsgOk appends them, textMsgNo goes on
    // to ask about saving, and a cancel leaves them uncommitted.
    if (list->getNumPrograms() == 0)
    {
        list->commitPendingPrograms (false);
        updateButtons();
        return;
    }

    askQuestion ("Append Programs?", "CANCEL", "YES", "NO", loadRequest, appendValue);
}

void LibClass::tellRefusal (const FileLoadResult& result)
{
    const auto message = result.getMessage();
    tell (message.isNotEmpty() ? message : juce::String ("The file was not loaded."));
}

//==============================================================================
bool LibClass::hasSelectedProgram() const noexcept
{
    // The selection is a program index, not a row, and it may outlast the rows: with a filter that
    // shows no rows this is false even if selectedProgram is in range. Code that indexes
    // list->programs by the selection must ask here first.
    return list->getNumRows() > 0 && list->selectedProgram >= 0 && list->selectedProgram < list->getNumPrograms();
}

bool LibClass::moveSelection (int step)
{
    if (list->getNumRows() == 0)
        return false;

    // With no row selected, Down starts at the first row and Up does nothing:
    // a key that moves nowhere must not replace the program being edited.
    if (list->selectedRow < 0 && step < 0)
        return false;

    // With row 4 selected, Down asks for row 5. The notice that follows reaches fileListChanged,
    // which loads the program into the processor.
    list->selectRowAndNotify (list->selectedRow < 0 ? 0 : list->selectedRow + step);
    return true;
}

void LibClass::updateButtons()
{
    const bool hasRows = list->getNumRows() > 0;
    const bool selected = hasSelectedProgram();
    // In ButtonIndex order. The fourth entry keeps APPLY hidden in every state, because selecting
    // a row already applies the program. SAVE and CLEAR ALL follow the rows shown, RENAME and
    // DELETE the selection.
    const bool shown[buttonCount] = { true, hasRows, hasRows, false, selected, selected, true, true };

    for (int i = 0; i < buttonCount; ++i)
        if (buttons[(size_t) i]->isVisible() != shown[i])
            buttons[(size_t) i]->setVisible (shown[i]);
}

void LibClass::askRename()
{
    if (! hasSelectedProgram())
        return;

    const auto name = list->getProgramName (list->selectedProgram);
    // Read from the record itself, so the category box opens on the stored value and an OK without
    // a change writes the same byte back.
    const int category = list->programs[(size_t) list->selectedProgram * recordBytes + ZysFile::categoryByte];
    askText ("Rename " + name.trimEnd() + ":", name, category, "CANCEL", "OK", renameRequest);
}

void LibClass::askDelete()
{
    if (! hasSelectedProgram())
        return;

    const auto name = list->getProgramName (list->selectedProgram);
    askQuestion ("Delete " + name.trimEnd() + " ?", "CANCEL", "OK", {}, deleteRequest, 0);
    updateButtons();
}

void LibClass::askAddCurrent()
{
    if (processor == nullptr)
        return;

    const auto& table = processor->model.parameterTable;
    const auto name = table.getProgramName();
    const int category = table.value[12].get();
    const auto block = table.getProgramBlock();

    // findProgram gets a bare pointer with no length, so only a block of exactly one record may be
    // compared. A program already held is reported before a name is asked for; addCurrentProgram
    // compares again once the name and category are known.
    if (block.getSize() == recordBytes)
    {
        if (const auto existing = list->findProgram (static_cast<const juce::uint8*> (block.getData())); existing >= 0)
        {
            showExistingProgram (existing);
            return;
        }
    }

    askText ("Program name:", name.trimEnd(), category, "CANCEL", "OK", addRequest);
}

void LibClass::addCurrentProgram (const juce::String& text, int category)
{
    if (processor == nullptr)
        return;

    auto block = processor->model.parameterTable.getProgramBlock();

    // The category goes in before the record is named and compared, so the same sound under
    // another category does not count as a duplicate. A value outside 0 to 255, such as the -1 of
    // a prompt without a category, leaves the byte as it was.
    if (block.getSize() == recordBytes && category >= 0 && category < 256)
        static_cast<juce::uint8*> (block.getData())[ZysFile::categoryByte] = (juce::uint8) category;

    const auto name = text.isEmpty() ? juce::String ("Untitled") : text;

    // The name typed can make the record equal to one the library holds: the
    // list would add nothing and select its last row, which would then be
    // loaded over the program being edited.
    const auto record = ZysFile::makeNamedRecord (name, block);

    if (const auto existing = list->findProgram (static_cast<const juce::uint8*> (record.getData())); existing >= 0)
    {
        showExistingProgram (existing);
        return;
    }

    list->addProgram (name, block);
    updateButtons();
}

void LibClass::showExistingProgram (int program)
{
    if (list->getRowOfProgram (program) < 0)
        categoryChosen (CatContainer::allPrograms);     // the filter hides it: show it among all

    {
        // Pointed at, not loaded: the edit buffer holds the user's own work.
        const juce::ScopedValueSetter<bool> keep (keepingEditBuffer, true);
        // Looked up after the filter may have been dropped, because a rebuild changes which row a
        // program stands on.
        const auto row = list->getRowOfProgram (program);
        // fileListChanged reads keepingEditBuffer, so the flag covers only notices sent inside
        // this block. Moving the selection out of it would load the program over the user's work.
        list->selectRow (row);

        if (row < list->firstVisibleRow || row >= list->firstVisibleRow + list->getVisibleRows())
            list->setScrollPosition (row);
    }

    updateButtons();
    tell (list->getProgramName (program).trimEnd() + " Program already exists in the library.");
}

void LibClass::reapplyFilter()
{
    // filterMode is 1 while a category is filtered. Other modes show all programs, and going
    // through categoryChosen keeps the title in step with the rows.
    categoryChosen (list->filterMode == 1 ? list->filterCategory : (int) CatContainer::allPrograms);
}

void LibClass::renameSelectedProgram (const juce::String& text, int category)
{
    // An empty name changes nothing, not even the category.
    if (text.isNotEmpty() && hasSelectedProgram())
    {
        const auto program = list->selectedProgram;
        list->renameProgram (program, text);

        if (category >= 0 && category < 256)
            list->programs[(size_t) program * recordBytes + ZysFile::categoryByte] = (juce::uint8) category;

        // The new category may no longer match the filter, so the rows are rebuilt; a program
        // moved from category 2 to 5 leaves a list filtered on 2.
        reapplyFilter();
        list->repaint();
    }

    updateButtons();
}

void LibClass::applySelectedProgram()
{
    if (! hasSelectedProgram() || processor == nullptr)
        return;

    // Points into the list's own bytes and is valid only until that array changes. MemoryBlock
    // copies the record before the processor gets the chunk, which replaces the current program.
    const auto* record = list->programs.data() + (size_t) list->selectedProgram * recordBytes;
    juce::MemoryBlock chunk;
    KarvexAudioProcessor::makeProgramChunk (juce::MemoryBlock (record, recordBytes), chunk);
    processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
    updateButtons();
}

//==============================================================================
void LibClass::askQuestion (const juce::String& message, const juce::String& cancelCaption, const juce::String& okCaption,
                            const juce::String& noCaption, int request, int value)
{
    // One prompt serves all questions, so a new one takes the place of the one before. It is made
    // hidden at the first use and gets its bounds at each showing, since resized skips it while it
    // is hidden.
    if (prompt == nullptr)
    {
        prompt = std::make_unique<TextInputCont> (processor);
        addChildComponent (*prompt);
        prompt->addListener (this);
    }

    prompt->editor->setVisible (false);
    prompt->setBounds (0, 0, getWidth(), getHeight());
    prompt->setVisible (true);
    prompt->toFront (false);
    prompt->setPrompt (message.trimEnd(), {}, cancelCaption, okCaption, noCaption, -1, request, value);
}

void LibClass::askText (const juce::String& message, const juce::String& text, int category,
                        const juce::String& cancelCaption, const juce::String& okCaption, int request)
{
    // askQuestion makes the prompt and brings it up without a text field. The second setPrompt
    // then fills in the text and category that the first call left empty and at -1.
    askQuestion (message, cancelCaption, okCaption, {}, request, 0);
    prompt->editor->setVisible (true);
    prompt->setPrompt (message.trimEnd(), text, cancelCaption, okCaption, {}, category, request, 0);
}

void LibClass::tell (const juce::String& message)
{
    // The single button takes the place of NO, so its press arrives in textMsgNo, where
    // messageRequest matches no branch and the prompt just closes.
    askQuestion (message, {}, {}, "OK", messageRequest, 0);
}

void LibClass::dismissPrompt()
{
    if (prompt != nullptr)
        prompt->dismiss();
}

void LibClass::textMsgOk (int request, int value)
{
    juce::Component::SafePointer<LibClass> safeThis (this);

    if (request == addRequest)
    {
        // Closed first: the answer may be a message on the same prompt.
        const auto name = prompt->editor->getText();
        const auto chosenCategory = prompt->category;
        dismissPrompt();
        addCurrentProgram (name, chosenCategory);
        return;
    }

    // The text and category are taken before the prompt is dismissed, so the branches below work
    // on copies and may open another question on the same prompt.
    const auto text = prompt != nullptr ? prompt->editor->getText() : juce::String();
    const auto category = prompt != nullptr ? prompt->category : -1;
    dismissPrompt();

    // The value tells apart the two questions of a load: 5 is "Append Programs?" and 6 is "Save
    // the Current Library?". YES to the first appends, while YES to the second saves and then
    // replaces.
    if (request == loadRequest && value == appendValue)
    {
        list->commitPendingPrograms (true);
        updateButtons();
    }
    else if (request == loadRequest && value == saveFirstValue)
    {
        // The library is replaced only once it was saved: a cancelled or
        // failed save keeps it and the import waiting.
        saveLibraryAs ([safeThis] (bool saved)
        {
            if (safeThis != nullptr && saved)
            {
                safeThis->list->commitPendingPrograms (false);
                safeThis->updateButtons();
            }
        });
    }
    else if (request == clearRequest && value == saveFirstValue)
    {
        saveLibraryAs ([safeThis] (bool saved)
        {
            if (safeThis != nullptr && saved)
            {
                safeThis->list->clearAll();
                safeThis->updateButtons();
            }
        });
    }
    else if (request == deleteRequest)
    {
        // Acts on the selection as it stands at the answer; the request carries no program index.
        list->deleteSelectedProgram();
        updateButtons();
    }
    else if (request == renameRequest)
    {
        renameSelectedProgram (text, category);
    }
}

void LibClass::textMsgNo (int request, int value)
{
    // Dismissed before anything else, because NO to the append question puts the next question on
    // this same prompt and a later dismissal would close that one.
    dismissPrompt();

    if (request == loadRequest && value == appendValue)
    {
        askQuestion ("Save the Current Library?", "CANCEL", "YES", "NO", loadRequest, saveFirstValue);
    }
    else if (request == loadRequest && value == saveFirstValue)
    {
        // NO to saving replaces the library at once with the pending programs.
        list->commitPendingPrograms (false);
        updateButtons();
    }
    else if (request == clearRequest && value == saveFirstValue)
    {
        list->clearAll();
        updateButtons();
    }
}

void LibClass::textMsgCancel (int, int)
{
    // Only closes the prompt: the library is untouched and the pending programs stay uncommitted.
    // The imports started by this page empty that list before they fill it again.
    dismissPrompt();
}

//==============================================================================
void LibClass::libButClicked (LibBut* button, int id)
{
    switch (id)
    {
        case loadId:
        {
            juce::Component::SafePointer<LibClass> safeThis (this);
            showMenu (buildLoadMenu(), button != nullptr ? static_cast<juce::Component&> (*button) : *this,
                      [safeThis] (int chosen)
                      {
                          // The menu answers later, when the page may be gone, and 0 means it was
                          // closed without a choice.
                          if (safeThis != nullptr && chosen != 0)
                          {
                              safeThis->loadFromMenu (chosen);
                              safeThis->updateButtons();
                          }
                      });
            break;
        }

        case saveId:        saveLibraryAs(); break;
        case clearAllId:
            if (list->getNumPrograms() > 0)
                askQuestion ("Save Current Library?", "CANCEL", "YES", "NO", clearRequest, saveFirstValue);
            break;
        case applyId:       applySelectedProgram(); break;
        case renameId:      askRename(); break;
        case deleteId:      askDelete(); break;
        case addCurrentId:  askAddCurrent(); break;
        default:            break;     // DONE: the manager acts on it
    }
}

void LibClass::libButEntered (LibBut* button, int)
{
    if (button != nullptr)
        helpLabel->setText (button->helpText, juce::dontSendNotification);
}

void LibClass::libButExited (LibBut*, int)
{
    helpLabel->setText ({}, juce::dontSendNotification);
}

void LibClass::fileListChanged (int code, int)
{
    // Counts can arrive before the filter is built. Labels 0 to 7 take the category counts, and
    // the one at allPrograms shows the size of the whole library, whatever the filter.
    if (code == ZysFile::countsChanged && filter != nullptr)
    {
        for (int i = 0; i < 8; ++i)
            filter->getCountLabel (i).setNumber (list->categoryCounts[(size_t) i]);

        filter->getCountLabel (CatContainer::allPrograms).setText ("Size: " + juce::String (list->getNumPrograms()));
    }

    if (buttons[doneButton] == nullptr)
        return;         // still being built

    updateButtons();

    // Each notice that gets here loads the selected program into the processor, not just one about
    // a selection. showExistingProgram sets the flag to prevent this.
    if (! keepingEditBuffer)
        applySelectedProgram();
}

void LibClass::fileListActivated (int, int)
{
    // Activating a row acts as a press on DONE: the button's listeners are called with its id.
    // This page is one of them and ignores doneId; the manager acts on it.
    auto* done = buttons[doneButton].get();
    done->getListeners().callLastFirst ([done] (LibButListener& l) { l.libButClicked (done, doneId); });
}

void LibClass::categoryChosen (int category)
{
    if (category == CatContainer::allPrograms)
    {
        titleLabel->setText ({});
        // Mode 0 shows all programs. filterCategory keeps its old value, which is harmless since
        // reapplyFilter reads it only in mode 1.
        list->rebuildVisibleRows (0);
        return;
    }

    titleLabel->setText (processor != nullptr ? processor->model.parameterTable.getCategoryName (category) : juce::String());
    // Set before the rebuild, which is told only the mode and not the category.
    list->filterCategory = category;
    list->rebuildVisibleRows (1);
}

void LibClass::mouseDown (const juce::MouseEvent&)
{
    // A press on the bare page, outside its children, builds the rows again under the present
    // filter.
    reapplyFilter();
}

void LibClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (pageColour));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, 4, getWidth(), 2);
}

void LibClass::resized()
{
    if (helpLabel == nullptr)
        return;         // still being built: the constructor lays the page out at its end

    const int w = getWidth(), h = getHeight();
    // The button column is 100 wide and starts 120 from the right edge, which leaves a margin of
    // 20: a width of 500 puts it at 380.
    const int x = w - 120;

    list->listWidth = 302;
    // Room for 15 rows: 15 * 34 = 510 pixels, whatever the height of the page.
    list->setBounds (20, 10, 334, list->rowHeight * 15);

    // In ButtonIndex order: three buttons hang from the top, and the others count up from the
    // bottom edge, with DONE lowest. APPLY gets a negative x, which puts it outside a page of
    // normal width as well as hidden.
    const juce::Point<int> places[buttonCount] =
    {
        { x, 10 }, { x, 50 }, { x, 90 }, { -x, h - 90 }, { x, h - 130 }, { x, h - 170 }, { x, h - 210 }, { x, h - 40 }
    };

    for (int i = 0; i < buttonCount; ++i)
        buttons[(size_t) i]->setBounds (places[i].x, places[i].y, 100, 34);

    helpLabel->setBounds (400, h - 30, 400, 24);

    if (prompt != nullptr && prompt->isVisible())
        prompt->setBounds (0, 0, w, h);

    updateButtons();
}

} // namespace karvex
