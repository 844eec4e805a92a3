// The model's events on screen. Other threads only wake the window
// (eventsQueued); everything else happens here, on the message thread, with
// the model's lock held only while the queue is taken.
#include "ui/editor/MainComp.h"

#include "librarian/BankComp.h"
#include "librarian/Lib_Manager_Win.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/WriteSnd.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panels/EditorPanel.h"

namespace karvex
{

namespace
{
    constexpr int modWheelController = 1;
    constexpr int controlChangeType = 0xB;
    constexpr int pitchBendType = 0xE;
    constexpr juce::uint32 engineEventKind = 0x300;

    enum DumpReason { plainDump = 0, forLibraryManager = 1, forWriteDialog = 2 };
}

void MainComp::eventsQueued()
{
    // Any thread, under the model's lock: only a flag and at most one message.
    triggerAsyncUpdate();
}

void MainComp::handleAsyncUpdate()
{
    const auto codes = model.takeEvents();

    for (auto code : codes)
        handleEvent (code);
}

void MainComp::handleEvent (EventCode::Code c)
{
    if (EventCode::isKindCode (c))
    {
        const auto kind = EventCode::kindOf (c);

        if (kind == EventCode::ParameterChanged)
        {
            const int id = int (c & 0xFFF);

            if (id < ParameterTable::numProgramParameters)
            {
                const int section = model.parameterTable.section[(size_t) id];

                if (section == 0)
                    appBar->sectionPanel.refreshParameter (id);
                else if (auto* panel = editorPanel->getSection (section))
                    panel->refreshParameter (id);

                // The bar's display repeats the name, the category, the effect
                // types, the arpeggiator switch and the tempo.
                if (AppBar::displayShows (id))
                    appBar->refreshDisplay();
            }
            else if (id == ParameterTable::idVolume)
            {
                appBar->repaintVolume();
            }
            else if (id == ParameterTable::idPan)
            {
                appBar->repaintPan();
            }

            return;
        }

        if (kind != engineEventKind)
            handleStateEvent (c);

        return;
    }

    const int type = EventCode::midiTypeOf (c);

    if (type == controlChangeType && EventCode::midiData1Of (c) == modWheelController)
        keyboardPanel->modWheel.setValue (EventCode::midiData2Of (c), false);
    else if (type == pitchBendType)
        keyboardPanel->pitchWheel.setValue (EventCode::midiData2Of (c), false);
}

void MainComp::handleStateEvent (EventCode::Code c)
{
    const auto group = EventCode::groupOf (c);
    const auto sub = EventCode::subCodeOf (c);

    switch (group)
    {
        case EventCode::ProgramLoaded:
        {
            refreshAllSections();
            const int reason = int (c & 0xFF);

            if (reason == forLibraryManager)
            {
                if (managerWindow != nullptr && managerWindow->hasPresetBankPage)
                    managerWindow->showSetCurrentBox();
            }
            else if (reason == forWriteDialog || reason == 3 || reason == 4)
            {
                // The write dialog and the EDIT menu take their program themselves.
                if (reason == forWriteDialog && writeDialogOpen && writeDialog != nullptr)
                    writeDialog->refresh();
            }
            else
            {
                // The highlight is the selected row: moving the number alone
                // would leave the old row lit and the keys stepping from it.
                bankListView->grid.showProgramSelected (model.parameterTable.value[ParameterTable::idProgramNumber].get());
            }
            break;
        }

        case EventCode::InquirySent:
            keyboardPanel->setStatusText (sub == 1 ? "Vespiral ON-LINE" : "OFF-LINE");
            showMidiSetupStatus (sub == 1 ? "Vespiral ON-LINE" : "OFF-LINE");   // the MIDI setup page's status line
            break;

        case 0x420:
            if (sub == 1)
                keyboardPanel->setVelocity ((juce::int8) model.getSettingByte (SettingsBlock::keyboardVelocityByte));
            else if (sub == 2)
                keyboardPanel->setBaseNote ((juce::int8) model.getSettingByte (SettingsBlock::keyboardOctaveByte));
            else if (sub == 3 || sub == 4)
                toggleBankList();
            break;

        case EventCode::BankChanged:
        {
            // Filtering again clears the selection; a highlighted program keeps its highlight.
            auto& grid = bankListView->grid;
            const bool highlighted = grid.selectedRow >= 0;
            const int selected = grid.selectedProgram;
            grid.setRowFilter (grid.filterMode, grid.filterCategory);

            if (highlighted)
                grid.showProgramSelected (selected);
            break;
        }

        case EventCode::ProgramSelected:
            if (managerWindow != nullptr && managerWindow->hasPresetBankPage)
            {
                if (model.currentHostProgram.get() < 0)
                    model.currentHostProgram = 0;

                managerWindow->setSelectedRow (model.currentHostProgram.get());
            }
            break;

        case EventCode::ChannelChanged:
            // The synthesizer's global channel, taken as the plug-in's own.
            updateChannelLabel();
            break;

        case EventCode::OpenOscSelect:
            showOscSelect (int (c & 0xFF));
            break;

        // The transfers' progress box; without one they change nothing.
        case EventCode::ProgramReceived:
            showReceivedProgram (int (EventCode::payloadOf (c)));
            break;

        case EventCode::BankReceiveDone:
            if (progressBox != nullptr)
                stopBankTransfer();
            break;

        default:
            break;
    }
}

void MainComp::refreshAllSections()
{
    for (int s = EditorPanel::firstSection; s <= EditorPanel::lastSection; ++s)
        if (auto* panel = editorPanel->getSection (s))
            panel->refreshAllControls();

    appBar->showEffectTypes();
}

} // namespace karvex
