// Scenes of the bar's menus, the write dialog and the program finder.
#include "WindowHarness.h"

#include "librarian/BankComp.h"
#include "librarian/Pesk_Program.h"
#include "support/MessageLoop.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/ContainerClass.h"
#include "ui/editor/WriteSnd.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

void openWideForMenus (WindowHarness& h)
{
    h.bed.model().setSettingInt (SettingsBlock::editorWidth, 1300);
    h.open();
    h.bed.main().closeAboutPanel();
    h.settle();
}

/** A real popup under a bar button, left open for the picture. */
void openBarMenu (WindowHarness& h, int index)
{
    openWideForMenus (h);
    h.showRealMenus();
    auto& bar = *h.bed.main().appBar;
    const auto centre = h.bed.main().getLocalArea (&bar, bar.menuButtons[index]->getBounds()).getCentre();
    h.click (centre.x, centre.y);
    runMessageLoopFor (300);
    h.settle();
}

void fileMenu (WindowHarness& h)
{
    h.bed.model().setSettingInt (SettingsBlock::editorWidth, 1300);
    openBarMenu (h, 1);
}

void editMenuWithClipboard (WindowHarness& h)
{
    openWideForMenus (h);
    h.bed.main().copyProgram();
    h.settle();
    h.showRealMenus();
    auto& bar = *h.bed.main().appBar;
    const auto centre = h.bed.main().getLocalArea (&bar, bar.menuButtons[bar.editButtonIndex]->getBounds()).getCentre();
    h.click (centre.x, centre.y);
    runMessageLoopFor (300);
    h.settle();
}

void viewMenu (WindowHarness& h)
{
    openWideForMenus (h);
    h.showRealMenus();
    auto& bar = *h.bed.main().appBar;
    const auto centre = h.bed.main().getLocalArea (&bar, bar.viewButton.getBounds()).getCentre();
    h.click (centre.x, centre.y);
    runMessageLoopFor (300);
    h.settle();
}

void writeDialogRenaming (WindowHarness& h)
{
    // The synthesizer's current program is the first of the bank.
    const auto first = h.bed.model().workingBank->getProgram (0);
    SimulatedSynth::Record record {};
    std::copy_n (first.begin(), juce::jmin (first.size(), record.size()), record.begin());
    h.bed.synth.setEditBuffer (record);
    openWideForMenus (h);
    h.bed.main().toggleWriteDialog();
    h.settle();

    if (auto* dialog = h.bed.main().writeDialog.get())
    {
        dialog->slotGrid.selectRow (5);
        const auto display = h.bed.main().getLocalArea (dialog, dialog->writeDisplay.getBounds());
        h.click (display.getX() + 40, display.getY() + 30);
        h.settle();

        if (dialog->renameBox != nullptr)
            dialog->renameBox->editor->setText ("Night Pad");
    }

    h.settle();
}

void finderNameSearch (WindowHarness& h)
{
    openWideForMenus (h);
    auto& main = h.bed.main();

    // Ctrl+G opens it over the window.
    main.keyCommand (0, 'G', false, false, true, true);
    auto& finder = main.programFinder;
    finder->keyPressed (juce::KeyPress ('S', juce::ModifierKeys::altModifier, 0));
    finder->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    h.settle();
    runMessageLoopFor (100);
}

/** The transfer menu under the bank view's MIDI button, the pointer resting
    on "Transmit Bank to:" so that its submenu is open. */
void transferMenuTransmit (WindowHarness& h)
{
    openWideForMenus (h);
    h.bed.main().toggleBankList();
    h.settle();
    h.showRealMenus();

    auto& button = h.bed.main().bankListView->midiButton;
    const auto centre = h.bed.main().getLocalArea (&button, button.getLocalBounds()).getCentre();
    h.click (centre.x, centre.y);
    runMessageLoopFor (300);

    // The newest window on the desktop is the menu; its fourth line (after
    // a separator) is the submenu.
    auto& desktop = juce::Desktop::getInstance();
    auto* menu = desktop.getComponent (desktop.getNumComponents() - 1);

    if (menu != nullptr && menu != h.bed.main().getTopLevelComponent())
    {
        const auto area = menu->getScreenBounds();
        const auto submenuRow = area.getY() + (int) (area.getHeight() * 0.62f);

        for (int x : { area.getX() + 20, area.getX() + 40, area.getX() + 60 })
        {
            desktop.setMousePosition ({ x, submenuRow });
            runMessageLoopFor (150);
        }
    }

    runMessageLoopFor (400);
    h.settle();
}

const SceneList::Add menuScenes {
    { "menu-transfer-transmit", transferMenuTransmit },
    { "menu-file", fileMenu },
    { "menu-edit-clipboard", editMenuWithClipboard },
    { "menu-view", viewMenu },
    { "write-dialog-rename", writeDialogRenaming },
    { "finder-name-search", finderNameSearch },
};
}
