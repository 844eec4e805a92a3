// The panels over the window and how they replace each other, the keys, the
// application bar's commands and the reports of the window's widgets and
// pages. Every opening is refused while a bank transfer runs.
#include "ui/editor/MainComp.h"
#include "ui/editor/MidiSyncPanel.h"

#include "librarian/BankComp.h"
#include "librarian/Lib_Manager_Win.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/AboutPanel.h"
#include "ui/editor/ActivePanelId.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/ContainerClass.h"
#include "ui/editor/FocusAfterAWindowGoes.h"
#include "ui/editor/OscSelect.h"
#include "ui/editor/PanelStandIns.h"
#include "ui/editor/WriteSnd.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panels/EditorPanel.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZysResor.h"

#include <memory>

namespace karvex
{

namespace
{
    constexpr int currentProgramRequest = 0x10;
    constexpr int writeDialogMinimumHeight = 500;
    constexpr int keyboardStripHeight = 20;
    constexpr int keyboardSnapDistance = 140;
    const juce::String aboutVersion { "1.0.0" };

    enum DumpReason { plainDump = 0, forLibraryManager = 1, forWriteDialog = 2 };

    enum KeyCode
    {
        keyReturn = 13, keyEscape = 27, keyLeft = 28, keyRight = 29, keyUp = 30, keyDown = 31,
        keyF1 = 200, keyF2, keyF3, keyF4, keyF5, keyF6, keyF7, keyF8, keyF9, keyF10, keyF11, keyF12
    };

    enum MidiSetupEvent
    {
        inquiryAsked = 201, okPressed = 203, clockSwitched = 206, programChangeSwitched = 212,
        inputChosen = 300, setupChanged = 301, outputChosen = 302
    };

    enum WindowZone { minimiseZone = 120, fullScreenZone = 121, hideZone = 122 };

    constexpr int aboutTimerCode = 302;

    /** Why the current program is asked for, then the request. */
    void askForCurrentProgramOf (MidiCntrState& model, int reason)
    {
        model.dumpReason = reason;
        model.sendSysExRequest (currentProgramRequest, 0);
    }

    void bringToFront (juce::Component& c)
    {
        c.setAlwaysOnTop (false);
        c.setAlwaysOnTop (true);
    }

    /** Selects program p in a grid showing all programs and puts it at the
        top as far as the last full page allows. */
    void selectCurrentProgram (ZysGrid& grid, int p)
    {
        grid.selectedProgram = p;
        grid.setSelectedRow (p);

        if (p >= 0)
        {
            grid.firstVisibleRow = juce::jmax (0, juce::jmin (p, grid.rowCount - 1,
                                                             grid.rowCount - grid.getVisibleRows()));
            grid.scrollPosition = grid.firstVisibleRow;
        }

        grid.repaint();
    }
}

//==============================================================================
void MainComp::setActivePanelId (int id)
{
    activePanelId = id;

    // The key-play strip of the keyboard panel takes it as its source id.
    if (keyboardPanel != nullptr)
        keyboardPanel->keyPlayStrip.setSourceId (id);
}

//==============================================================================
void MainComp::toggleBankList()
{
    if (model.bankTransferRunning)
        return;

    closeAboutPanel();
    closeMidiSetup();
    closeWriteDialog();
    closeOscSelect();

    if (model.bankListShown)
    {
        closeBankList();
        return;
    }

    model.bankListShown = true;
    // The view's Use Loaded Data switch shows model.useLoadedData.
    bankListView->grid.setRowFilter (0, 0);
    selectCurrentProgram (bankListView->grid, model.parameterTable.value[ParameterTable::idProgramNumber].get());
    bankListView->setVisible (true);
    setActivePanelId (ActivePanelId::bankList);
    layoutChildren();
}

void MainComp::closeBankList()
{
    if (! model.bankListShown)
        return;

    setActivePanelId (ActivePanelId::none);
    model.bankListShown = false;
    bankListView->setBounds (-2000, 100, 10, 10);
    bankListView->setVisible (false);
    layoutChildren();
}

void MainComp::toggleWriteDialog()
{
    if (model.bankTransferRunning)
        return;

    // The dialog shows the synthesizer's current program: ask for it.
    askForCurrentProgramOf (model, forWriteDialog);

    closeAboutPanel();
    closeMidiSetup();
    closeBankList();
    closeOscSelect();

    if (writeDialogOpen)
    {
        closeWriteDialog();
        return;
    }

    writeDialogOpen = true;
    writeDialog = std::make_unique<WriteSnd> (processor);
    addChildComponent (*writeDialog);
    auto& grid = writeDialog->slotGrid;
    grid.setRowFilter (grid.filterMode, grid.filterCategory);
    setActivePanelId (ActivePanelId::writeDialog);
    writeDialog->writeDisplay.addChangeListener (this);
    writeDialog->writeButton.addListener (this);
    writeDialog->cancelButton.addListener (this);
    selectCurrentProgram (grid, model.parameterTable.value[ParameterTable::idProgramNumber].get());
    bringToFront (*writeDialog);
    writeDialog->setVisible (true);

    if (getHeight() < writeDialogRoom())
        setContentSize (getWidth(), writeDialogRoom());

    layoutChildren();
}

int MainComp::writeDialogRoom() const
{
    // A small window grows until the dialog is 380 high above the keyboard's
    // shown part (500 with the keyboard hidden); layoutChildren places it.
    return writeDialogMinimumHeight - keyboardStripHeight
           + (model.keyboardShown ? keyboardPanel->getHeight() : keyboardStripHeight);
}

void MainComp::closeWriteDialog()
{
    if (! writeDialogOpen)
        return;

    writeDialogOpen = false;
    setActivePanelId (ActivePanelId::none);

    if (writeDialog != nullptr)
        writeDialog->writeDisplay.removeChangeListener (this);

    retirePanel (writeDialog);

    // Gives the window its content height again.
    applyEditorScale (zoomResizeEnded, (float) editorPanel->getHeight());
}

void MainComp::toggleMidiSetup()
{
    if (model.bankTransferRunning)
        return;

    closeAboutPanel();
    closeBankList();
    closeWriteDialog();
    closeOscSelect();

    if (midiSetupOpen)
    {
        closeMidiSetup();
        return;
    }

    // The page asks the synthesizer who it is as it opens.
    openMidiSetupPage();
    setActivePanelId (ActivePanelId::midiSetup);
}

void MainComp::closeMidiSetup()
{
    if (! midiSetupOpen)
        return;

    // The page saves the port settings and goes at once.
    setActivePanelId (ActivePanelId::none);
    closeMidiSetupPage();
}

void MainComp::toggleAboutPanel (int closeAfterMs)
{
    if (model.bankTransferRunning)
        return;

    if (aboutOpen)
    {
        closeAboutPanel();
        return;
    }

    // Kept by the skin store, so a window opened again decodes nothing.
    if (auto& skin = model.getSkin(); skin.aboutArtwork.isNull())
        skin.aboutArtwork = SkinPictures::load (SkinPicture::aboutArtwork);

    aboutOpen = true;
    aboutPanel = std::make_unique<AboutPanel> (aboutVersion, closeAfterMs);
    addAndMakeVisible (*aboutPanel);
    aboutPanel->fitToParent (getWidth(), getHeight());
    setActivePanelId (ActivePanelId::about);
    aboutPanel->addChangeListener (this);

    // Modal without a loop: it takes the keys (keyPressed passes them on
    // here) and keeps the mouse from the window.
    aboutPanel->enterModalState (true, nullptr, false);
}

void MainComp::closeAboutPanel()
{
    if (! aboutOpen)
        return;

    setActivePanelId (ActivePanelId::none);
    aboutOpen = false;

    if (aboutPanel != nullptr)
    {
        if (aboutPanel->closeTimerRunning)
        {
            aboutPanel->stopTimer();
            aboutPanel->closeTimerRunning = false;
        }

        aboutPanel->removeChangeListener (this);
        aboutPanel->setVisible (false);

        if (aboutPanel->isCurrentlyModal (false))
            aboutPanel->exitModalState (0);

        retirePanel (aboutPanel);
    }
}

void MainComp::showOscSelect (int parameterId)
{
    if (oscChooserOpen || model.bankTransferRunning)
        return;

    closeAboutPanel();
    closeMidiSetup();
    closeWriteDialog();
    closeBankList();

    oscChooserOpen = true;
    oscChooserParameter = parameterId;
    oscChooser = std::make_unique<OscSelect> (processor, parameterId);
    addChildComponent (*oscChooser);
    oscChooser->setBounds (0, 0, getWidth(), getHeight());
    oscChooser->setLayout (0, 0, getWidth(), getHeight());
    bringToFront (*oscChooser);
    oscChooser->setVisible (true);
    oscChooser->addChangeListener (this);
}

void MainComp::closeOscSelect()
{
    if (! oscChooserOpen)
        return;

    oscChooserOpen = false;

    if (oscChooser != nullptr)
        oscChooser->removeChangeListener (this);

    retirePanel (oscChooser);
}

void MainComp::showLibraryManager()
{
    if (model.bankTransferRunning)
        return;

    // The manager offers the synthesizer's current program: ask for it.
    askForCurrentProgramOf (model, forLibraryManager);

    openManagerWindow();
}

//==============================================================================
int MainComp::keyCodeFor (const juce::KeyPress& key)
{
    const int k = key.getKeyCode();

    static const std::pair<int, int> named[] = {
        { juce::KeyPress::F1Key, keyF1 },   { juce::KeyPress::F2Key, keyF2 },   { juce::KeyPress::F3Key, keyF3 },
        { juce::KeyPress::F4Key, keyF4 },   { juce::KeyPress::F5Key, keyF5 },   { juce::KeyPress::F6Key, keyF6 },
        { juce::KeyPress::F7Key, keyF7 },   { juce::KeyPress::F8Key, keyF8 },   { juce::KeyPress::F9Key, keyF9 },
        { juce::KeyPress::F10Key, keyF10 }, { juce::KeyPress::F11Key, keyF11 }, { juce::KeyPress::F12Key, keyF12 },
        { juce::KeyPress::leftKey, keyLeft }, { juce::KeyPress::rightKey, keyRight },
        { juce::KeyPress::upKey, keyUp },     { juce::KeyPress::downKey, keyDown },
        { juce::KeyPress::escapeKey, keyEscape }, { juce::KeyPress::returnKey, keyReturn },
    };

    for (auto [juceKey, code] : named)
        if (k == juceKey)
            return code;

    const auto c = (int) key.getTextCharacter();

    if (c >= 32 && c < 127)
        return c;

    return k >= 32 && k < 127 ? k : -1;
}

bool MainComp::modalBoxInFront() const noexcept
{
    return model.bankTransferRunning || progressBox != nullptr || (messageBox != nullptr && messageBox->isModal);
}

void MainComp::giveKeysBack()
{
    // The finder, while open, holds the window's keys itself.
    if (programFinder != nullptr)
    {
        if (programFinder->isShowing())
            programFinder->grabKeyboardFocus();

        return;
    }

    if (keyboardPanel != nullptr)
        keyboardPanel->keyPlayStrip.takeFocusSoon (nullptr, true);
}

bool MainComp::boxInFrontTakesKey (int code)
{
    if (! modalBoxInFront())
        return false;

    // Esc answers the message box as its only button does; a transfer's box
    // ends only by its CANCEL.
    if (code == keyEscape && messageBox != nullptr)
        msgButtonClicked (messageBox->messageKind, MsgCont::okButtonId);

    return true;
}

void MainComp::hideManagerWindow()
{
    if (managerWindow == nullptr || managerWindowTools == nullptr)
        return;

    // The keys come back here while the manager's window is still on the
    // screen. Left with it, the window system's focus would fall back to the
    // window manager's frame of it, which the window manager destroys when it
    // gets to it; a focus query then (JUCE makes one for every focus change
    // and grab) asks about a window that is gone, and a GTK host ends at
    // that X error. The strip goes on asking for the keys for a while: a
    // window manager may still hand them to the window under the pointer.
    // Where the user turned to another application's window before the
    // closing was handled, the keys stay there.
    juce::Component* keys = nullptr;
    std::unique_ptr<FocusAfterAWindowGoes> focusReturn;

    if (managerWindow->isVisible())
    {
        keys = programFinder.get();

        if (keys == nullptr && keyboardPanel != nullptr)
            keys = &keyboardPanel->keyPlayStrip;

        if (keys != nullptr && keys->isShowing())
        {
            focusReturn = std::make_unique<FocusAfterAWindowGoes> (*keys);

            if (! focusReturn->userTurnedElsewhere())
                keys->grabKeyboardFocus();
        }
    }

    managerWindowTools->hide();

    // twm hands the focus on when the manager's window goes, stamped with
    // the last event it read: on a busy machine its request can come after
    // the grab above, in the same millisecond, and then left this window
    // without the keys for good.
    if (focusReturn != nullptr)
    {
        focusReturn->windowWent();
        focusReturn->takeFocus();
    }

    // The window leaves the window system too, to be made anew at the next
    // opening. A reparenting window manager that is slow to take a hidden
    // window out of its frame can destroy the frame with the window still in
    // it (seen with twm on a busy machine when the manager is opened again
    // soon); every request about that window, JUCE's own included, is then
    // an X error, which a GTK host ends at. A window we destroyed ourselves
    // is one JUCE no longer asks about. Not from here: this may run inside
    // the window's own key or mouse event, which goes on using its peer.
    juce::Component::SafePointer<juce::Component> closed (managerWindow.get());
    juce::MessageManager::callAsync ([closed]
    {
        if (closed != nullptr && ! closed->isVisible() && closed->isOnDesktop())
            closed->removeFromDesktop();
    });

    if (focusReturn == nullptr || ! focusReturn->userTurnedElsewhere())
        giveKeysBack();
}

bool MainComp::keyPressed (const juce::KeyPress& key)
{
    const int code = keyCodeFor (key);

    // What the box in front leaves unused goes no further: a transfer can
    // only be cancelled, and the finder's keys are its own.
    if (boxInFrontTakesKey (code) || programFinder != nullptr)
        return true;

    if (code < 0)
        return false;

    const auto mods = key.getModifiers();
    return keyCommand (activePanelId, code, mods.isShiftDown(), mods.isAltDown(), mods.isCtrlDown(),
                       mods.isCommandDown());
}

bool MainComp::keyCommand (int sourceId, int code, bool /*shift*/, bool /*alt*/, bool ctrl, bool command)
{
    // A key-play strip that still had the keys when a box came up (the
    // manager window's, say) acts on nothing behind the box either.
    if (boxInFrontTakesKey (ctrl || command ? -1 : code))
        return true;

    const bool fromManager = sourceId == ActivePanelId::managerKeys || sourceId == ActivePanelId::presetBankList;

    // Nor behind the finder, which holds this window's keys while it is open
    // (the manager's own keys still act on the manager).
    if (programFinder != nullptr && ! fromManager)
        return true;

    // The oscillator chooser covers the window; Esc closes it as it closes
    // every other box.
    if (oscChooserOpen && code == keyEscape && ! ctrl && ! command && ! fromManager)
    {
        closeOscSelect();
        giveKeysBack();
        return true;
    }

    if (ctrl || command)
    {
        if (sourceId != ActivePanelId::none)
            return false;

        switch (code)
        {
            case 'T': case 't':
                transmitCurrentProgram();
                return true;

            case 'R': case 'r':
                askForCurrentProgramOf (model, plainDump);
                return true;

            case 'W': case 'w':
                toggleWriteDialog();
                return true;

            case 'H': case 'h':
                return true;

            case 'F': case 'f': case 'N': case 'n':
                toggleBankList();
                return true;

            case 'G': case 'g':
                showProgramFinder();
                return true;

            default:
                return false;
        }
    }

    auto scrollTo = [this] (double share)
    {
        auto& bar = editorPanel->scrollBar;
        bar.value = (int) (bar.maximum * share);
        bar.notifyValueChanged();
    };

    switch (code)
    {
        case keyF1: if (sourceId == ActivePanelId::none) scrollTo (0.0);  return true;
        case keyF2: if (sourceId == ActivePanelId::none) scrollTo (0.33); return true;
        case keyF3: if (sourceId == ActivePanelId::none) scrollTo (0.66); return true;
        case keyF4: if (sourceId == ActivePanelId::none) scrollTo (1.0);  return true;

        case keyF5:
            if (sourceId == ActivePanelId::none)
                showLibraryManager();
            return true;

        case keyF6: toggleBankList();  return true;
        case keyF7: toggleMidiSetup(); return true;
        case keyF8: return true;

        case keyLeft:
        case keyRight:
            return true;

        case keyUp:
        case keyDown:
        {
            const int delta = code == keyUp ? -1 : 1;

            if (sourceId == ActivePanelId::bankList)
                bankListView->grid.moveSelection (delta);
            else if (sourceId == ActivePanelId::writeDialog)
            {
                if (writeDialog != nullptr)
                    writeDialog->slotGrid.moveSelection (delta);
            }
            else if (sourceId == ActivePanelId::managerKeys || sourceId == ActivePanelId::presetBankList)
                moveManagerListSelection (sourceId, delta);

            return true;
        }

        case keyEscape:
            switch (sourceId)
            {
                case ActivePanelId::bankList:    closeBankList();    break;
                case ActivePanelId::writeDialog: closeWriteDialog(); break;
                case ActivePanelId::midiSetup:   closeMidiSetup();   break;
                case ActivePanelId::about:       closeAboutPanel();  break;

                case ActivePanelId::managerKeys:
                case ActivePanelId::presetBankList:
                    hideManagerWindow();
                    break;

                default:
                    break;
            }
            return true;

        case keyReturn:
            if (sourceId == ActivePanelId::bankList)
                closeBankList();
            return true;

        default:
            return false;
    }
}

//==============================================================================
void MainComp::runAppBarCommand (int id, AppBar* bar)
{
    switch (id)
    {
        case AppBar::recvId:
            askForCurrentProgramOf (model, plainDump);
            break;

        case AppBar::editId:  showEditMenu();     break;
        case AppBar::fileId:  showFileMenu();     break;
        case AppBar::midiId:  toggleMidiSetup();  break;
        case AppBar::banksId: toggleBankList();   break;
        case AppBar::sendId:  showSendMenu();     break;

        case AppBar::keysId:
            if (! writeDialogOpen && ! model.bankListShown && ! midiSetupOpen)
            {
                model.keyboardShown = ! model.keyboardShown;
                setContentSize (getWidth(), editorPanel->getBottom()
                                              + (model.keyboardShown ? keyboardPanel->getHeight() : keyboardStripHeight));
            }
            break;

        case AppBar::writeId: toggleWriteDialog(); break;

        case AppBar::modelId:
        {
            juce::Component* target = nullptr;

            if (bar != nullptr && juce::isPositiveAndBelow (bar->modelButtonIndex, bar->menuButtons.size()))
                target = bar->menuButtons[bar->modelButtonIndex];

            showModelMenu (target);
            break;
        }

        case 70:  transmitCurrentProgram(); break;
        case 968: toggleAboutPanel (0);     break;
        default:  break;
    }
}

void MainComp::buttonClicked (ZysBut* button, int buttonId)
{
    if (appBar != nullptr && appBar->menuButtons.contains (button))
    {
        runAppBarCommand (buttonId, appBar.get());
        return;
    }

    if (appBar != nullptr && appBar->sectionButtons.contains (button))
    {
        editorPanel->scrollToSection (buttonId - AppBar::firstSectionButtonId);
        return;
    }

    if (appBar != nullptr && button == &appBar->viewButton)
    {
        closeBankList();

        juce::Component::SafePointer<MainComp> safeThis (this);
        showZoomMenu (appBar->viewButton, [safeThis] (float h)
        {
            if (safeThis != nullptr && h >= 10.0f)
                safeThis->applyEditorScale (zoomChosen, h);
        });
        return;
    }

    // While the write dialog is open: its WRITE and CANCEL buttons.
    if (writeDialogOpen && writeDialog != nullptr)
    {
        if (button == &writeDialog->writeButton)
        {
            writeProgramToSlot();
            return;
        }

        if (button == &writeDialog->cancelButton)
        {
            closeWriteDialog();
            return;
        }
    }

    // The progress box's CANCEL and the bank view's OK (MainCompTransfers.cpp).
    transferButtonClicked (button);
}

void MainComp::gridChanged (ZysGrid* grid)
{
    if (bankListView == nullptr || grid != &bankListView->grid)
        return;

    const int p = grid->selectedProgram;

    switch (grid->action)
    {
        case GridAction::RightClickThirdColumn:
            showCategoryMenu ('X', p);
            break;

        case GridAction::RightClick:
            showProgramSlotMenu (p);
            break;

        case GridAction::Selected:
            if (model.useLoadedData)
            {
                if (model.workingBank != nullptr)
                {
                    const auto record = model.workingBank->getProgram (p);
                    model.parameterTable.decodeProgram (record.data(), record.size());
                }

                model.postEvent (EventCode::make (EventCode::ProgramLoaded));
            }
            else
            {
                model.selectProgram (p, true, true);
            }
            break;

        default:
            break;
    }
}

void MainComp::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (appBar != nullptr && source == &appBar->channelLabel)
    {
        juce::Component::SafePointer<MainComp> safeThis (this);
        model.showChannelMenu (appBar->channelLabel, [safeThis]
        {
            if (safeThis != nullptr)
                safeThis->updateChannelLabel();
        });
        return;
    }

    if (appBar != nullptr && source == &appBar->presetManagerButton)
    {
        showLibraryManager();
        return;
    }

    // The display posts its bank-list toggle itself.
    if (appBar != nullptr && source == &appBar->display)
        return;

    if (editorPanel != nullptr && source == &editorPanel->zoomGrip)
    {
        applyEditorScale ((int) editorPanel->zoomGrip.action, (float) editorPanel->zoomGrip.proposedHeight);
        return;
    }

    if (aboutOpen && aboutPanel != nullptr && source == aboutPanel.get())
    {
        closeAboutPanel();
        return;
    }

    // While the MIDI setup page is open: its MIDI sync panel's delays go to the model.
    if (midiSetupPage != nullptr && midiSetupPage->midiSync != nullptr && source == midiSetupPage->midiSync.get())
    {
        model.setLatencyTable (midiSetupPage->midiSync->mode, midiSetupPage->midiSync->delays);
        return;
    }

    // While the write dialog is open: a click on its display.
    if (writeDialogOpen && writeDialog != nullptr && source == &writeDialog->writeDisplay)
    {
        writeDisplayClicked();
        return;
    }

    // The bank view's menu buttons (MainCompTransfers.cpp).
    if (bankViewChanged (source))
        return;

    if (keyboardPanel != nullptr && source == keyboardPanel.get())
    {
        // A keyboard dragged up over the panel by more than 140 stays there;
        // one left closer to its place goes back below the panel.
        const int bottom = model.bankListShown ? bankListView->getBottom() : editorPanel->getBottom();

        if ((float) keyboardPanel->getY() > (float) bottom - model.keyboardScale * (float) keyboardSnapDistance)
            keyboardPanel->setBounds (0, bottom, keyboardPanel->getWidth(), keyboardPanel->getHeight());

        bringToFront (*keyboardPanel);
        return;
    }

    if (oscChooserOpen && oscChooser != nullptr && source == oscChooser.get())
        closeOscSelect();

    // The program finder asks to be closed.
    if (programFinder != nullptr && source == programFinder.get())
        closeProgramFinder();
}

//==============================================================================
void MainComp::winToolClicked (WinMovCan* source, int zone)
{
    if (managerWindow == nullptr || source == nullptr || source != managerToolStrip || managerWindowTools == nullptr)
        return;

    switch (zone)
    {
        case minimiseZone:   managerWindowTools->minimise();         break;
        case fullScreenZone: managerWindowTools->toggleFullScreen(); break;
        case hideZone:       hideManagerWindow(); break;
        default: break;
    }
}

void MainComp::timerListenerCallback (juce::ChangeBroadcaster* source, int code)
{
    if (source != nullptr)
        source->removeChangeListener (this);

    if (code == aboutTimerCode)
        closeAboutPanel();
}

} // namespace karvex
