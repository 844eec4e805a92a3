// Stand-ins for the window's work that other parts bring: the MIDI setup
// the program transmission and the menus
// of the bar and the bank view. Each keeps the contract the panel rules and
// the keys rely on (what opens, under which component a menu shows), so
// those are finished; the real work replaces the stand-in whole.
#include "ui/editor/MainComp.h"

#include "librarian/Lib_Manager_Win.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/MenuRunner.h"
#include "ui/editor/PanelStandIns.h"

namespace karvex
{

namespace
{
    /** A menu of one disabled line naming what it stands for. */
    void showStandInMenu (juce::Component* target, const juce::String& what, juce::Component& fallback)
    {
        juce::PopupMenu menu;
        menu.addItem (1, what, false);
        showMenu (std::move (menu), target != nullptr ? *target : fallback, [] (int) {},
                  target != nullptr ? MenuPlacement::underTarget : MenuPlacement::atMouse);
    }
}

void MainComp::showEditMenu()
{
    showStandInMenu (appBar->menuButtons[appBar->editButtonIndex], "EDIT", *this);
}

void MainComp::showFileMenu()
{
    showStandInMenu (appBar->menuButtons[appBar->fileButtonIndex], "FILE", *this);
}

void MainComp::showSendMenu()
{
    showStandInMenu (appBar->menuButtons[appBar->sendButtonIndex], "SEND", *this);
}

void MainComp::showModelMenu (juce::Component* target)
{
    showStandInMenu (target, "MODEL", *this);
}

void MainComp::showCategoryMenu (int, int)          { showStandInMenu (nullptr, "CATEGORY", *this); }
void MainComp::showProgramSlotMenu (int)            { showStandInMenu (nullptr, "PROGRAM", *this); }

} // namespace karvex
