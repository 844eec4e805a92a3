// The bank view's menus: bank and data files, transfers, factory restore.
// Every answer comes later; the continuations run only while the window
// exists.
#include "ui/editor/MainComp.h"

#include "librarian/BankComp.h"
#include "librarian/FileMan.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/MenuRunner.h"

namespace karvex
{

namespace
{
    const char* const bankNames[] = { "FACTORY 001-100", "FACTORY 101-200", "USER 201-300" };

    // The item ids carry the bank index: 100 to 102 save and 1000 to 1002 load the banks at index
    // 0 to 2, and 103 and 1003 stand just past those runs for the whole data. A fourth bank would
    // collide with them.
    enum BankFileItems
    {
        saveBankFirst = 100,
        saveData = 103,
        loadBankFirst = 1000,
        loadData = 1003
    };

    // Numbers its three items consecutively from firstId, so the caller gets the bank index back
    // by subtracting: with 1000, "USER 201-300" has id 1002 and index 2.
    juce::PopupMenu bankSubMenu (int firstId)
    {
        juce::PopupMenu sub;

        for (int k = 0; k < 3; ++k)
            sub.addItem (firstId + k, bankNames[k]);

        return sub;
    }
}

void MainComp::showTransferMenu()
{
    juce::PopupMenu menu;
    menu.addSubMenu ("Receive Program Bank ", bankSubMenu (1000));
    menu.addItem (1003, "Receive All Banks");
    menu.addSeparator();
    menu.addSubMenu ("Transmit Bank to:", bankSubMenu (100));
    menu.addItem (103, "Transmit All Programs");

    juce::Component::SafePointer<MainComp> safeThis (this);
    // The chosen id goes on unchanged, so startBankTransfer has to use the same numbering as the
    // items above; an id of 0, a menu closed without a choice, starts nothing.
    showMenu (std::move (menu), bankListView->midiButton, [safeThis] (int id)
    {
        if (safeThis != nullptr && id > 0)
            safeThis->startBankTransfer (id);
    });
}

void MainComp::showFactoryRestoreMenu()
{
    const auto title = model.modelVariant == 1 ? "Restore Vespiral Talvi Factory Presets from Bank: "
                                               : "Restore Vespiral Factory Presets from Bank: ";
    juce::PopupMenu menu;
    menu.addSubMenu (title, bankSubMenu (1000));

    juce::Component::SafePointer<MainComp> safeThis (this);
    // Just the three bank ids pass, and the index is what remains after 1000: id 1001 restores
    // index 1, "FACTORY 101-200".
    showMenu (std::move (menu), bankListView->midiButton, [safeThis] (int id)
    {
        if (safeThis != nullptr && id >= 1000 && id <= 1002)
            safeThis->restoreFactoryBank (id - 1000);
    });
}

void MainComp::showBankFileMenu()
{
    juce::PopupMenu menu;
    menu.addItem (loadData, "Load Vespiral Data");
    menu.addItem (saveData, "Save Vespiral Data");
    menu.addSeparator();
    menu.addSubMenu ("Load Program Bank to ", bankSubMenu (loadBankFirst));
    menu.addSubMenu ("Save Program Bank", bankSubMenu (saveBankFirst));

    juce::Component::SafePointer<MainComp> safeThis (this);
    showMenu (std::move (menu), bankListView->fileButton, [safeThis] (int id)
    {
        auto* self = safeThis.getComponent();

        if (self == nullptr)
            return;

        // Made at the first use and then kept, since the file and slot menus work with this same
        // member.
        if (self->fileChooser == nullptr)
            self->fileChooser = std::make_unique<FileMan>();

        auto& files = *self->fileChooser;
        auto& bank = *self->model.workingBank;

        // A refusal or a failed save names the file and says why; a cancel says nothing.
        auto tell = [safeThis] (const juce::String& message)
        {
            if (safeThis != nullptr && message.isNotEmpty())
                safeThis->showMessage (message);
        };

        // Sets the grid's present mode and category once more after an import, so the rows are
        // chosen from the new bank contents while the user's filter stays as it was.
        auto refilter = [safeThis]
        {
            if (safeThis != nullptr)
            {
                auto& grid = safeThis->bankListView->grid;
                grid.setRowFilter (grid.filterMode, grid.filterCategory);
            }
        };

        if (id == loadData)
        {
            // A chooser of its own, kept until its dialog has answered.
            self->dataFileChooser = std::make_unique<FileMan>();
            // The helpers are captured by value because the menu's own callback has returned by
            // the time the dialog answers; they hold the window only through a SafePointer.
            self->dataFileChooser->loadAllDataFile ([safeThis, tell, refilter] (FileLoadResult result)
            {
                if (safeThis == nullptr)
                    return;

                // The length must match exactly. A file of any other size leaves the working bank
                // untouched, and whatever message the result carries is still shown below.
                if (result.taken() && result.bytes.getSize() == (size_t) Bank_Program::bankSize)
                {
                    safeThis->model.workingBank->importBankData (result.bytes);
                    refilter();
                }

                tell (result.getMessage());
            });
        }
        else if (id == saveData)
        {
            files.saveAllDataFile (bank, "Vespiral Data", [tell] (FileSaveResult r) { tell (r.getMessage()); });
        }
        else if (id >= loadBankFirst && id < loadBankFirst + 3)
        {
            // The range check leaves k between 0 and 2, so id 1001 gives 1, the second bank.
            const int k = id - loadBankFirst;

            files.loadProgramBankFile ([safeThis, k, tell, refilter] (FileLoadResult result)
            {
                if (safeThis == nullptr)
                    return;

                // One bank's length is expected here, not the whole data's, so a data file of
                // another size is not imported into a single bank.
                if (result.taken() && result.bytes.getSize() == (size_t) Bank_Program::subBankSize)
                {
                    safeThis->model.workingBank->importSubBank (k, result.bytes);
                    refilter();
                }

                tell (result.getMessage());
            });
        }
        else if (id >= saveBankFirst && id < saveBankFirst + 3)
        {
            const int k = id - saveBankFirst;
            // k is also the index into bankNames, which the range check above keeps inside its
            // three entries.
            files.saveProgramBankFile (bank, k, bankNames[k], [tell] (FileSaveResult r) { tell (r.getMessage()); });
        }
    });
}

} // namespace karvex
