// Stand-ins for the window's work that other parts bring: the MIDI setup
// page, the library manager window, the program transmission and the menus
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
    /** The manager stand-in's tools: it has no desktop window to act on. */
    class StandInWindowTools : public WindowToolActions
    {
    public:
        void minimise() override {}
        void toggleFullScreen() override {}
        void hide() override {}
    };

    /** A menu of one disabled line naming what it stands for. */
    void showStandInMenu (juce::Component* target, const juce::String& what, juce::Component& fallback)
    {
        juce::PopupMenu menu;
        menu.addItem (1, what, false);
        showMenu (std::move (menu), target != nullptr ? *target : fallback, [] (int) {},
                  target != nullptr ? MenuPlacement::underTarget : MenuPlacement::atMouse);
    }
}

void MainComp::openMidiSetupPage()
{
    midiSetupPage = std::make_unique<MidiSetupStandIn>();
    addChildComponent (*midiSetupPage);
}

void MainComp::openManagerWindow()
{
    if (managerWindow == nullptr)
    {
        managerWindow = std::make_unique<Lib_Manager_Win>();
        managerStripStandIn = std::make_unique<WinMovCan>();
        managerStripStandIn->addListener (this);
        managerToolStrip = managerStripStandIn.get();
        managerWindowTools = std::make_unique<StandInWindowTools>();
    }

    managerWindow->calls.add ("shown");
}

void MainComp::moveManagerListSelection (int, int) {}

void MainComp::transmitCurrentProgram()
{
    if (model.ports != nullptr)
        model.ports->sendSysEx (model.makeCurrentProgramDump (model.parameterTable.getProgramBlock()));
}

void MainComp::showMessage (const juce::String& text)   { lastMessageStandIn = text; }

void MainComp::showFactoryRestoreMenu()             { showStandInMenu (nullptr, "FACTORY", *this); }
void MainComp::showBankFileMenu()                   { showStandInMenu (nullptr, "BANK FILE", *this); }
void MainComp::showTransferMenu()                   { showStandInMenu (nullptr, "TRANSFER", *this); }

} // namespace karvex
