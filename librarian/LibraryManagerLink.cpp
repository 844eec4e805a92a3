#include "librarian/LibraryManagerLink.h"

#include "librarian/Lib_Manager_Win.h"
#include "librarian/Plugin_Bank.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/MainComp.h"
#include "ui/editor/WindowToolActions.h"

namespace karvex
{

bool LibraryManagerLink::keyCommand (int sourceId, int keyCode, bool shift, bool alt, bool ctrl, bool command)
{
    // Behind the main window's progress or message box nothing moves.
    if (mainComp.modalBoxInFront())
        return true;

    // Behind a box of the manager (the set-current box, a question) no list
    // moves and no panel opens; Esc still hides the manager, and letters
    // still play.
    if (sourceId == Lib_Manager_Comp::keySourceId && mainComp.managerWindow != nullptr
        && mainComp.managerWindow->getManager().boxInFront() && keyCode != Lib_Manager_Comp::escapeCode)
        return KeyPlayClass::isCommandCode (keyCode);

    if (sourceId == Lib_Manager_Comp::keySourceId && (keyCode == upCode || keyCode == downCode))
    {
        if (mainComp.managerWindow != nullptr)
            mainComp.managerWindow->stepSelection (keyCode == upCode ? -1 : 1);

        return true;
    }

    // Every other key of the manager's strip is the main window's.
    return mainComp.keyCommand (sourceId, keyCode, shift, alt, ctrl, command);
}

//==============================================================================
void MainComp::openLibraryManager()
{
    showLibraryManager();
}

// The window is made once; its tool strip reports to the main window
// (winToolClicked), its key strip through the link.
void MainComp::openManagerWindow()
{
    if (managerWindow == nullptr)
    {
        const bool hasDisplay = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
        managerWindow = std::make_unique<Lib_Manager_Win> (processor, hasDisplay);
        managerWindow->mainLink = std::make_unique<LibraryManagerLink> (*this);

        auto& manager = managerWindow->getManager();
        managerToolStrip = manager.windowTools.get();
        managerToolStrip->addListener (this);
        managerWindowTools = std::make_unique<DocumentWindowTools> (*managerWindow);
        manager.keyStrip->addListener (managerWindow->mainLink.get());
        manager.setSize (1000, 620);
        managerWindow->centreOnDisplay (1000, 620);
        managerWindow->setAlwaysOnTop (false);
        managerWindow->setAlwaysOnTop (true);
    }

    // A closed manager left the window system (hideManagerWindow).
    managerWindow->returnToDesktop();

    auto& manager = managerWindow->getManager();
    managerWindow->returnToPlaceLeft();
    managerWindow->setVisible (true);
    managerWindow->toFront (true);

    // The window may not take the focus before the window system has shown
    // it: the strip keeps asking for a while, and takes the keys from this
    // window, which the user leaves for it.
    manager.keyStrip->takeFocusSoon (getTopLevelComponent());

    if (manager.presetBankPage != nullptr && manager.presetBankPage->isVisible())
    {
        manager.showPresetBankPage();
        manager.presetBankPage->showSetCurrentBox();
    }
}

void MainComp::moveManagerListSelection (int, int delta)
{
    if (managerWindow != nullptr)
        managerWindow->stepSelection (delta);
}

} // namespace karvex
