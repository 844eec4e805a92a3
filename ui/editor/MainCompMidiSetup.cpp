// The MIDI setup page seen from the window: opening it filled from the ports
// and the model, what its choices do, and closing it.
#include "ui/editor/MainComp.h"
#include "ui/keyboard/ComputerKeys.h"
#include "ui/keyboard/KeyBrd.h"

#include "model/MidiCntrState.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/MidiSyncPanel.h"

namespace karvex
{

namespace
{
/** Where the page's list shows the port a direction has open: the position
    of its name, 0 ("NONE") when none is open or the name is not listed. */
int pageIndexOfOpenPort (const MIDI_PORTS_Control& ports, const juce::StringArray& pageNames, bool isInput)
{
    const int selected = isInput ? ports.selectedInput : ports.selectedOutput;
    const auto& entries = isInput ? ports.inputEntries : ports.outputEntries;

    if (auto* entry = entries[selected].get())
        return juce::jmax (0, pageNames.indexOf (entry->device.name));

    return 0;
}
} // namespace

void MainComp::openMidiSetupPage()
{
    if (midiSetupPage != nullptr)
        return;

    auto page = std::make_unique<MIDI_Setup> (&model, processor->variant);
    page->addListener (this);

    if (auto* ports = model.ports.get())
    {
        // The port object's entries follow the system's list only as of their
        // last rebuild: bring them up to date, so that the selected index
        // names the same device in the page's list as in the port object.
        ports->rebuildDeviceList (true);
        ports->rebuildDeviceList (false);
        ports->refreshInputNames();
        ports->refreshOutputNames();

        page->fillPortLists (ports->inputNames, ports->outputNames);
        page->selectedInput = ports->selectedInput + 1;
        page->selectedOutput = ports->selectedOutput + 1;
        page->inputOpen = ports->inputOpen.load();
        page->outputOpen = ports->outputOpen.load();
    }
    else
    {
        page->fillPortLists ({}, {});
    }

    if (page->clockToggle != nullptr)
        page->clockToggle->setChecked (model.clockEnabled.load());

    page->programChangeToggle->setChecked (model.programChangeWithAutomation.load());

    if (auto* sync = page->midiSync.get())
    {
        juce::Array<int> delays;

        for (const auto& cell : model.latencyTable)
            delays.add (cell.get());

        sync->setLatencyEntries (model.latencyMode.get(), (float) model.rateIndex.get(), delays);
        sync->addChangeListener (this);
    }

    midiSetupPage = std::move (page);
    midiSetupOpen = true;

    addChildComponent (*midiSetupPage);
    midiSetupPage->setAlwaysOnTop (false);
    midiSetupPage->setAlwaysOnTop (true);
    midiSetupPage->fitToWindow (getWidth(), getHeight());
    midiSetupPage->setVisible (true);
    midiSetupPage->toFront (false);

    model.sendDeviceInquiry();
}

void MainComp::closeMidiSetupPage()
{
    if (midiSetupPage == nullptr)
        return;

    midiSetupOpen = false;
    model.loadOrSavePortSettings (MidiCntrState::savePorts);

    midiSetupPage->setVisible (false);
    midiSetupPage.reset();
}

void MainComp::showMidiSetupStatus (const juce::String& text)
{
    if (midiSetupOpen && midiSetupPage != nullptr)
        midiSetupPage->statusLabel->setText (text);
}

void MainComp::endHeldNotesBeforePortChange()
{
    // The keyboard panel's piano keys and the computer keys end their held
    // notes here, while the output that played them is still open.
    if (keyboardPanel != nullptr)
        keyboardPanel->releaseHeldKeys();
    else
        releaseAllComputerKeyNotes (model);
}

void MainComp::midiSetupChanged (int type, int value)
{
    auto saveSettings = [this] { model.loadOrSaveSettings (MidiCntrState::saveSettings); };

    switch (type)
    {
        case setupInquiry:
            model.sendDeviceInquiry();
            break;

        case setupInquiryAndSave:
            model.sendDeviceInquiry();
            saveSettings();
            break;

        case setupOkPressed:
            model.sendDeviceInquiry();
            saveSettings();
            closeMidiSetup();           // deletes the page inside its own click: nothing follows
            break;

        case setupClockChanged:
        case setupProgramChangeChanged:
        {
            const bool on = value == 1;

            if (type == setupClockChanged)
            {
                model.clockEnabled = on;
                model.setSettingByte (SettingsBlock::clockByte, on ? 1 : 0);
            }
            else
            {
                model.programChangeWithAutomation = on;
                model.setSettingByte (SettingsBlock::programChangeByte, on ? 1 : 0);
            }

            model.sendDeviceInquiry();
            saveSettings();
            break;
        }

        case setupInputChosen:
        case setupOutputChosen:
        {
            auto* page = midiSetupPage.get();
            auto* ports = model.ports.get();
            const bool isInput = type == setupInputChosen;

            if (page == nullptr || ports == nullptr)
                break;

            const auto& names = isInput ? page->inputNames : page->outputNames;
            auto& shown = isInput ? page->selectedInput : page->selectedOutput;

            if (! juce::isPositiveAndBelow (value, names.size()))
                break;

            // The page lists the devices as they were when it opened; the
            // system's list may have changed since. Open the device of the
            // chosen name, wherever it sits now.
            int choice = 0;

            if (value > 0)
            {
                const auto devices = ports->getAvailableDevices (isInput);

                for (int i = 0; i < devices.size() && choice == 0; ++i)
                    if (devices.getReference (i).name == names[value])
                        choice = i + 1;

                if (choice == 0)
                {
                    // Gone: nothing opens, closes or is recorded.
                    shown = pageIndexOfOpenPort (*ports, names, isInput);
                    page->repaint (page->frameBounds);
                    break;
                }
            }

            if (isInput)
            {
                model.selectInputPort (choice);
                page->inputOpen = ports->inputOpen.load();
            }
            else
            {
                endHeldNotesBeforePortChange();
                model.selectOutputPort (choice);
                page->outputOpen = ports->outputOpen.load();
            }

            shown = value;
            page->repaint (page->frameBounds);
            model.sendDeviceInquiry();
            saveSettings();
            break;
        }

        default:
            break;
    }
}

} // namespace karvex
