#include "librarian/LibraryManagerLink.h"

#include "librarian/Lib_Manager_Win.h"
#include "librarian/Plugin_Bank.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/MainComp.h"

namespace karvex
{

void LibraryManagerLink::winToolClicked (WinMovCan* source, int zone)
{
    auto* window = mainComp.managerWindow.get();

    if (window == nullptr || source != window->getManager().windowTools.get())
        return;

    if (zone == minimiseZone)
        window->setMinimised (true);
    else if (zone == fullScreenZone)
        window->setFullScreen (! window->isFullScreen());
    else if (zone == WinToolZone::Close)
        window->setVisible (false);
}

bool LibraryManagerLink::keyCommand (int sourceId, int keyCode, bool, bool, bool, bool)
{
    if (sourceId == Lib_Manager_Comp::keySourceId && (keyCode == upCode || keyCode == downCode))
    {
        if (mainComp.managerWindow != nullptr)
            mainComp.managerWindow->stepSelection (keyCode == upCode ? -1 : 1);

        return true;
    }

    // Seam: the main window's key commands (MainComp::keyCommand) take every
    // other key of the manager's strip once they exist.
    return false;
}

//==============================================================================
void MainComp::openLibraryManager()
{
    if (model.bankTransferRunning.load())
        return;

    if (managerWindow == nullptr)
    {
        const bool hasDisplay = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
        managerWindow = std::make_unique<Lib_Manager_Win> (processor, hasDisplay);
        managerWindow->mainLink = std::make_unique<LibraryManagerLink> (*this);

        auto& manager = managerWindow->getManager();
        manager.windowTools->addListener (managerWindow->mainLink.get());
        manager.keyStrip->addListener (managerWindow->mainLink.get());
        manager.setSize (1000, 620);
        managerWindow->centreOnDisplay (1000, 620);
        managerWindow->setAlwaysOnTop (false);
        managerWindow->setAlwaysOnTop (true);
    }

    model.dumpReason = 1;
    model.sendSysExRequest (0x10, 0);

    auto& manager = managerWindow->getManager();
    managerWindow->setVisible (true);
    managerWindow->toFront (true);

    if (manager.keyStrip->isShowing())
        manager.keyStrip->grabKeyboardFocus();

    if (manager.presetBankPage != nullptr && manager.presetBankPage->isVisible())
    {
        manager.showPresetBankPage();
        manager.presetBankPage->showSetCurrentBox();
    }
}

} // namespace karvex
