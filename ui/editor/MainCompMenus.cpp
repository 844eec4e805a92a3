// The menus of the application bar and of the program grids, the program
// clipboard, and the write dialog's WRITE. Every menu is built when asked for
// and handed to the menu runner; its answer comes later, and is carried out
// only while the window (and, for the write dialog, the dialog) still exists.
#include "ui/editor/MainComp.h"

#include "librarian/BankComp.h"
#include "librarian/FileMan.h"
#include "librarian/Pesk_Program.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/ContainerClass.h"
#include "ui/editor/MenuRunner.h"
#include "ui/editor/WriteSnd.h"

namespace karvex
{

namespace
{
    // Both codes go to sendSysExRequest: this one with 0 when the edit menu opens, the write
    // request with the slot number when the write dialog stores a program.
    constexpr int currentProgramRequest = 0x10;
    constexpr int writeRequest = 0x11;
    // The same number that handleStateEvent tests as reason 4: such a load refreshes the sections
    // but leaves the bank list's highlight alone.
    constexpr int dumpReasonForEditMenu = 4;

    // Tells showCategoryMenu where the answer goes: into the bank program whose index is passed
    // along, or into the write dialog's display, where that index is not used.
    enum CategoryMenuAction { forBankProgram = 'X', forWriteDisplay = 'Y' };

    // Ids need to differ only within one menu. They start at 1 because a JUCE menu reports 0 when
    // it is closed without a choice.
    enum FileItems { loadSingleProgram = 1, saveSingleProgram = 2, about = 3 };
    // The edit menu and the slot menu both use the copy and paste ids. The finder's id, 10, shares
    // the edit menu with them and so has to stay different from these.
    enum ClipboardItems { copyItem = 1, pasteItem = 2, saveSlotItem = 3, loadSlotItem = 4 };
    enum EditItems { findProgramItem = 10 };
    enum SendItems { sendCurrent = 1, sendHostProgram = 2 };
    enum ModelItems { firstModelItem = 100, secondModelItem = 200 };

    const char* const restartMessage = "Please restart the Karvex";

    /** The bar's menu button at index, or null when the bar has none there. */
    juce::Component* barButton (AppBar* bar, int index)
    {
        // Callers without a bar pass -1 as the index; the range check also turns away a negative
        // index from a bar that does not have the button.
        if (bar == nullptr || ! juce::isPositiveAndBelow (index, bar->menuButtons.size()))
            return nullptr;

        return bar->menuButtons[index];
    }

    // The program's name is added only when the clipboard is marked full and the object exists;
    // otherwise the item reads just "Paste ". The cast lets getName be called through the const
    // pointer, so the object itself must not be const, and programClipboard creates a plain one.
    juce::String pasteText (const Pesk_Program* clipboard, bool full)
    {
        return full && clipboard != nullptr ? "Paste " + const_cast<Pesk_Program*> (clipboard)->getName()
                                            : juce::String ("Paste ");
    }

    // MemoryBlock copies the bytes, so the block stays valid after the vector, often a temporary
    // here, is gone.
    juce::MemoryBlock toBlock (const std::vector<juce::uint8>& bytes)
    {
        return juce::MemoryBlock (bytes.data(), bytes.size());
    }
}

//==============================================================================
void MainComp::showFileMenu()
{
    auto* target = barButton (appBar.get(), appBar != nullptr ? appBar->fileButtonIndex : -1);

    juce::PopupMenu menu;
    menu.addItem (loadSingleProgram, "Load Single Program");
    menu.addItem (saveSingleProgram, "Save " + model.parameterTable.getProgramName());
    menu.addSeparator();
    menu.addItem (about, "About");

    juce::Component::SafePointer<MainComp> safeThis (this);
    // Without a button the menu is attached to the window itself, so a missing bar does not keep
    // it from opening.
    showMenu (std::move (menu), target != nullptr ? *target : *this, [safeThis] (int id)
    {
        auto* self = safeThis.getComponent();

        if (self == nullptr)
            return;

        if (id == about)
        {
            self->toggleAboutPanel (0);
            return;
        }

        // A menu closed without a choice ends here with id 0, before a file chooser is made for
        // nothing.
        if (id != loadSingleProgram && id != saveSingleProgram)
            return;

        if (self->fileChooser == nullptr)
            self->fileChooser = std::make_unique<FileMan>();

        if (id == loadSingleProgram)
        {
            self->fileChooser->loadSingleProgramFile ([safeThis] (FileLoadResult result)
            {
                if (safeThis == nullptr)
                    return;

                auto& m = safeThis->model;

                // Only a block of exactly programSize bytes is decoded, so a file of the wrong
                // length cannot overwrite part of the edit buffer. The posted ProgramLoaded event
                // then has the window's event handler refresh the sections.
                if (result.taken() && result.bytes.getSize() == (size_t) Bank_Program::programSize)
                {
                    m.parameterTable.decodeProgram (result.bytes);
                    m.postEvent (EventCode::make (EventCode::ProgramLoaded));
                }
                else if (result.getMessage().isNotEmpty())
                {
                    safeThis->showMessage (result.getMessage());
                }
            });
            return;
        }

        auto& m = self->model;
        // Encoded when the item is chosen, not when the menu was built, so edits that arrive in
        // between are in the saved file.
        const auto dump = m.makeCurrentProgramDump (toBlock (m.parameterTable.encodeProgram()));

        self->fileChooser->saveProgramFile (dump, m.parameterTable.getProgramName(), [safeThis] (FileSaveResult r)
        {
            if (safeThis != nullptr && r.getMessage().isNotEmpty())
                safeThis->showMessage (r.getMessage());
        });
    });
}

//==============================================================================
void MainComp::showEditMenu()
{
    // The synthesizer's current program comes into the edit buffer, also
    // while the menu is open.
    model.dumpReason = dumpReasonForEditMenu;
    // The reason is set before the request goes out, so it is already in place whenever the answer
    // comes in.
    model.sendSysExRequest (currentProgramRequest, 0);

    auto* target = barButton (appBar.get(), appBar != nullptr ? appBar->editButtonIndex : -1);

    juce::PopupMenu menu;
    menu.addItem (copyItem, "Copy Program: " + model.parameterTable.getProgramName());
    menu.addItem (pasteItem, pasteText (programClipboard.get(), clipboardFull));
    menu.addSeparator();
    menu.addItem (findProgramItem, "Find Program  ( Ctrl+G )");

    juce::Component::SafePointer<MainComp> safeThis (this);
    showMenu (std::move (menu), target != nullptr ? *target : *this, [safeThis] (int id)
    {
        if (safeThis == nullptr)
            return;

        if (id == copyItem)
            safeThis->copyProgram();
        else if (id == pasteItem)
            safeThis->pasteProgram (false, 0);
        else if (id == findProgramItem)
            safeThis->showProgramFinder();
    });
}

//==============================================================================
void MainComp::showSendMenu()
{
    // A negative number is written back to the model as 0, as the ProgramSelected event does too,
    // so that entry is a usable index for the name and for the later send.
    if (model.currentHostProgram.get() < 0)
        model.currentHostProgram = 0;

    const int entry = model.currentHostProgram.get();
    const auto entryName = model.programBank != nullptr ? model.programBank->getProgramName (entry) : juce::String();
    auto* target = barButton (appBar.get(), appBar != nullptr ? appBar->sendButtonIndex : -1);

    juce::PopupMenu menu;
    menu.addItem (sendCurrent, "Current Preset: " + model.parameterTable.getProgramName());
    menu.addItem (sendHostProgram, "FX Bank Preset: " + entryName);

    juce::Component::SafePointer<MainComp> safeThis (this);
    // entry is captured by value: if the host changes its program while the menu is open, the
    // program named in the menu is still the one sent.
    showMenu (std::move (menu), target != nullptr ? *target : *this, [safeThis, entry] (int id)
    {
        if (safeThis == nullptr)
            return;

        if (id == sendCurrent)
        {
            safeThis->transmitCurrentProgram();
        }
        else if (id == sendHostProgram)
        {
            // The entry the item names: into the edit buffer, onto the screen
            // and to the synthesizer.
            auto& m = safeThis->model;

            // The bank is tested again at the time of the answer. With 128 programs, for example,
            // entry 127 passes and 128 is refused.
            if (m.programBank == nullptr || entry >= m.programBank->getNumPrograms())
                return;

            // The record is decoded into the parameter table before the event and the
            // transmission, since both work on the current program and are given no record of
            // their own.
            const auto record = m.programBank->getProgram (entry);
            m.parameterTable.decodeProgram (record.data(), record.size());
            m.postEvent (EventCode::make (EventCode::ProgramLoaded, 0));
            safeThis->transmitCurrentProgram();
        }
    });
}

//==============================================================================
void MainComp::showModelMenu (juce::Component* target)
{
    const int variant = model.parameterTable.modelVariant.get();

    juce::PopupMenu menu;
    menu.addItem (firstModelItem, "Vespiral", true, variant == 0);
    menu.addItem (secondModelItem, "Vespiral Talvi", true, variant == 1);

    juce::Component::SafePointer<MainComp> safeThis (this);
    // With a button the menu opens beneath it; without one it opens at the mouse, with the window
    // as its target.
    showMenu (std::move (menu), target != nullptr ? *target : *this, [safeThis] (int id)
    {
        if (safeThis == nullptr || (id != firstModelItem && id != secondModelItem))
            return;

        auto& m = safeThis->model;
        const int chosen = id == secondModelItem ? 1 : 0;

        // Choosing the model that is already ticked changes no setting and shows no restart
        // message.
        if (chosen == (int) m.parameterTable.modelVariant.get())
            return;

        // The table's flag has to change before the refresh below, which draws its texts from it;
        // the settings byte records the same choice, 0 or 1.
        m.parameterTable.modelVariant = (juce::uint8) chosen;
        m.setSettingByte (SettingsBlock::modelVariantByte, chosen);

        // The value texts and category names read the table's flag, as the
        // oscillator-type dialog's list does: drawn again now, the window
        // names every value as that list will, not as the other model did.
        safeThis->refreshAllSections();

        // The bank list is not among the sections refreshAllSections goes through, so it is
        // repainted separately, and only while it is shown.
        if (m.bankListShown && safeThis->bankListView != nullptr)
            safeThis->bankListView->grid.repaint();

        safeThis->showMessage (restartMessage);
    }, target != nullptr ? MenuPlacement::underTarget : MenuPlacement::atMouse);
}

//==============================================================================
void MainComp::showCategoryMenu (int kind, int program)
{
    juce::Component::SafePointer<MainComp> safeThis (this);
    // Menu ids 1 to 8 stand for categories 0 to 7, so id 3 gives category 2. A closed menu's 0
    // falls outside the range and changes nothing.
    showMenu (model.parameterTable.buildCategoryMenu(), *this, [safeThis, kind, program] (int id)
    {
        if (safeThis == nullptr || id < 1 || id > 8)
            return;

        auto* self = safeThis.getComponent();
        auto& m = self->model;
        const int category = id - 1;

        if (kind == forBankProgram)
        {
            // program was given when the menu opened, so it is checked against the bank as it is
            // now.
            if (m.workingBank == nullptr || ! juce::isPositiveAndBelow (program, m.workingBank->getNumPrograms()))
                return;

            // This is a copy of the program's bytes: the new category reaches the bank only
            // through setProgram below.
            auto record = m.workingBank->getProgram (program);

            // A record too short to hold the category byte is left alone, which keeps the write
            // below inside the vector.
            if (record.size() <= (size_t) Pesk_Program::categoryByte)
                return;

            record[(size_t) Pesk_Program::categoryByte] = (juce::uint8) category;
            m.workingBank->setProgram (program, record);

            if (m.bankListShown && self->bankListView != nullptr)
                self->bankListView->grid.repaint();
        }
        else if (kind == forWriteDisplay)
        {
            if (! self->writeDialogOpen || self->writeDialog == nullptr)
                return;

            // Only the display changes here. The category enters the program when
            // writeProgramToSlot reads categoryIndex, so closing the dialog without writing leaves
            // the program's own category as it was.
            auto& display = self->writeDialog->writeDisplay;
            display.categoryIndex = category;
            display.infoLine = m.parameterTable.getCategoryName (category);
            display.repaint();
        }
    }, MenuPlacement::atMouse);
}

//==============================================================================
void MainComp::showProgramSlotMenu (int p)
{
    // The check comes first because p is used as an index for the name here and again in the
    // callback for the chosen item.
    if (model.workingBank == nullptr || ! juce::isPositiveAndBelow (p, Bank_Program::programCount))
        return;

    const auto name = model.workingBank->getProgramName (p);

    juce::PopupMenu menu;
    menu.addItem (copyItem, "Copy Program: " + name);
    menu.addItem (pasteItem, pasteText (programClipboard.get(), clipboardFull));
    menu.addSeparator();
    menu.addItem (saveSlotItem, "Save " + name);
    menu.addItem (loadSlotItem, "Load Program ");

    juce::Component& target = bankListView != nullptr ? static_cast<juce::Component&> (bankListView->grid) : *this;

    juce::Component::SafePointer<MainComp> safeThis (this);
    // p and name are captured by value. A save therefore suggests the name the menu showed, while
    // the program's bytes are read from the slot at the time of the choice.
    showMenu (std::move (menu), target, [safeThis, p, name] (int id)
    {
        auto* self = safeThis.getComponent();

        if (self == nullptr)
            return;

        auto& m = self->model;

        switch (id)
        {
            case copyItem:
                self->copyProgram();
                break;

            case pasteItem:
                self->pasteProgram (true, p);
                break;

            case saveSlotItem:
            {
                // This dump is made for slot p, whereas the file menu's save uses the dump form of
                // the current program, which takes no slot.
                const auto dump = m.makeProgramDump (toBlock (m.workingBank->getProgram (p)), p);

                if (self->fileChooser == nullptr)
                    self->fileChooser = std::make_unique<FileMan>();

                self->fileChooser->saveProgramFile (dump, name, [safeThis] (FileSaveResult r)
                {
                    if (safeThis != nullptr && r.getMessage().isNotEmpty())
                        safeThis->showMessage (r.getMessage());
                });
                break;
            }

            case loadSlotItem:
            {
                if (self->fileChooser == nullptr)
                    self->fileChooser = std::make_unique<FileMan>();

                self->fileChooser->loadSingleProgramFile ([safeThis, p] (FileLoadResult result)
                {
                    if (safeThis == nullptr)
                        return;

                    // As in the file menu, the length must be exact. The program then goes into
                    // slot p by the same storeReceivedProgram call that pasting uses.
                    if (result.taken() && result.bytes.getSize() == (size_t) Bank_Program::programSize)
                        safeThis->model.storeReceivedProgram (true, p, result.bytes);
                    else if (result.getMessage().isNotEmpty())
                        safeThis->showMessage (result.getMessage());
                });
                break;
            }

            default:
                break;
        }
    }, MenuPlacement::atMouse);
}

//==============================================================================
void MainComp::copyProgram()
{
    // Each copy replaces the clipboard object with a snapshot of the edit buffer's encoded bytes,
    // so later edits do not alter what will be pasted. The flag is set once the bytes are in, and
    // the current program is transmitted as well.
    programClipboard = std::make_unique<Pesk_Program>();
    auto bytes = model.parameterTable.encodeProgram();
    programClipboard->takeBytes (bytes);
    clipboardFull = true;
    transmitCurrentProgram();
}

// The slot menu passes true with its slot, the edit menu false with 0. An empty clipboard makes
// this a no-op, so the menus can offer the item at any time.
void MainComp::pasteProgram (bool toBank, int slot)
{
    if (! clipboardFull || programClipboard == nullptr)
        return;

    // A local copy is handed over, so the clipboard keeps its program and can be pasted again.
    auto copy = programClipboard->getProgramBlock();
    model.storeReceivedProgram (toBank, slot, copy);
}

//==============================================================================
void MainComp::showProgramFinder()
{
    // One finder at a time, and none while a modal box is in front, since the finder becomes modal
    // itself.
    if (programFinder != nullptr || modalBoxInFront())
        return;

    // The finder is added hidden and shown only after it has its size and its place on top, so it
    // does not appear first with wrong bounds.
    programFinder = std::make_unique<ContainerClass> (processor, true);
    addChildComponent (*programFinder);
    programFinder->fitToWindow (getWidth(), getHeight());
    programFinder->setAlwaysOnTop (true);
    programFinder->setVisible (true);
    programFinder->addChangeListener (this);

    // Modal without a loop, like the about panel: its keys reach it wherever
    // the focus was, and nothing behind it takes the mouse. The library
    // manager's window is not behind it (ContainerClass lets it be).
    programFinder->enterModalState (true, nullptr, false);
    // Begun after the modal state, because enterModalState is told to take the keyboard focus and
    // could otherwise draw it away from the search.
    programFinder->startNameSearch();
}

void MainComp::closeProgramFinder()
{
    if (programFinder == nullptr)
        return;

    // The listener goes first, so that nothing the finder does while it is being closed calls back
    // into this window.
    programFinder->removeChangeListener (this);

    // The argument false asks whether the finder is modal at all, not whether it is the foremost
    // modal component, so its modal state also ends when another one lies above it.
    if (programFinder->isCurrentlyModal (false))
        programFinder->exitModalState (0);

    retirePanel (programFinder);
    giveKeysBack();
}

//==============================================================================
void MainComp::writeDisplayClicked()
{
    if (! writeDialogOpen || writeDialog == nullptr)
        return;

    // The zone of the display decides: left starts renaming, right opens the category menu, and
    // any other value does nothing. The 0 passed with forWriteDisplay is not used.
    const int zone = writeDialog->writeDisplay.zone;

    if (zone == LCD_Comp::leftZone)
        writeDialog->startRename();
    else if (zone == LCD_Comp::rightZone)
        showCategoryMenu (forWriteDisplay, 0);
}

void MainComp::writeProgramToSlot()
{
    if (! writeDialogOpen || writeDialog == nullptr)
        return;

    auto& display = writeDialog->writeDisplay;
    // Slots count from 0, so a displayed number below 0 writes to the first slot and one at or
    // above programCount to the last.
    const int slot = juce::jlimit (0, Bank_Program::programCount - 1, display.programNumber);
    // Cut and then padded to exactly nameLength characters, so the loop below has a character for
    // each position and the spaces overwrite the rest of a longer old name.
    const auto name = writeDialog->getNameToWrite().substring (0, Bank_Program::nameLength)
                                                   .paddedRight (' ', Bank_Program::nameLength);

    // The program as the dialog shows it: the edit buffer with its name and
    // category.
    auto record = model.parameterTable.encodeProgram();

    // The name occupies the first nameLength bytes of the record, one byte per character.
    for (int i = 0; i < Bank_Program::nameLength; ++i)
        record[(size_t) i] = Bank_Program::nameByteFor (name[i]);

    // Held within the eight categories, 0 to 7: an index of -1 is stored as 0, and 9 as 7.
    record[(size_t) Pesk_Program::categoryByte] = (juce::uint8) juce::jlimit (0, 7, display.categoryIndex);
    const auto block = toBlock (record);
    // The edit buffer takes on the new name and category too, so it matches what is sent and
    // stored below.
    model.parameterTable.decodeProgram (block);

    // The synthesizer takes it into its edit buffer, then stores that into the slot.
    if (model.isOutputOpen())
    {
        model.ports->sendSysEx (model.makeCurrentProgramDump (block));
        model.sendSysExRequest (writeRequest, slot);
    }

    // The working bank is updated even when no output is open. The BankChanged event makes the
    // list filter again, as the new name or category may alter which rows belong in it.
    if (model.workingBank != nullptr)
    {
        model.workingBank->setProgramBlock (slot, block);
        model.postEvent (EventCode::make (EventCode::BankChanged));
    }

    // Set before ProgramLoaded is posted, because with reason 0 its handler reads this number to
    // choose the row to highlight. That event follows BankChanged, whose filtering clears the
    // selection, so the highlight ends on the slot just written.
    model.parameterTable.value[ParameterTable::idProgramNumber] = slot;
    model.postEvent (EventCode::make (EventCode::ProgramLoaded, 0));

    if (model.bankListShown && bankListView != nullptr)
        bankListView->grid.repaint();

    // Closing comes last, since display refers to a part of the dialog and must not be used once
    // the dialog is gone.
    closeWriteDialog();
}

} // namespace karvex
