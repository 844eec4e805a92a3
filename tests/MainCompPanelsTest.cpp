// The panels over the window: which opening closes which, the panel in front
// for the keys, refusals during a bank transfer, and the commands and reports
// that open, size and close them.
#include "WindowDriving.h"

#include "librarian/BankComp.h"
#include "midi/PortSettings.h"
#include "librarian/Lib_Manager_Win.h"
#include "ui/editor/AboutPanel.h"
#include "ui/editor/ActivePanelId.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/OscSelect.h"
#include "ui/editor/PanelStandIns.h"
#include "ui/editor/WriteSnd.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panels/EditorPanel.h"

using namespace karvex;
using namespace karvex::windowdriving;

namespace
{
// The values index panelNames and panelIds, so the three lists must keep the same order.
// panelCount comes last because the loops below use it as their bound.
enum Panel { bank, writeDlg, midi, about, osc, panelCount };
const char* panelNames[] = { "bank view", "write dialog", "MIDI setup", "about", "osc dialog" };
// The osc dialog's 0 is also the value for no panel in front, so activePanelId alone can't tell an
// open osc dialog from an empty window.
const int panelIds[] = { 103, 105, 107, 108, 0 };

class MainCompPanelsTest : public OpenWindowTest
{
protected:
    // Takes the same routes as the window's own controls. Four panels go through a toggle, so a
    // second call for an open one closes it. The osc dialog is requested by an event, which takes
    // effect during the drain below.
    void open (Panel p)
    {
        switch (p)
        {
            case bank:  main().toggleBankList(); break;
            case writeDlg: main().toggleWriteDialog(); break;
            case midi:  main().toggleMidiSetup(); break;
            case about: main().toggleAboutPanel (0); break;
            case osc:   bed.model().postEvent (EventCode::make (EventCode::OpenOscSelect, 28)); break;
            default: break;
        }

        bed.drain();
    }

    // Asks for the flag and the component together, so a flag left set without its panel counts as
    // closed. The bank view is tested for visibility, not for null, because it exists even while
    // hidden.
    bool isOpen (Panel p)
    {
        switch (p)
        {
            case bank:  return bed.model().bankListShown && main().bankListView->isVisible();
            case writeDlg: return main().writeDialogOpen && main().writeDialog != nullptr;
            case midi:  return main().midiSetupOpen && main().midiSetupPage != nullptr;
            case about: return main().aboutOpen && main().aboutPanel != nullptr;
            case osc:   return main().oscChooserOpen && main().oscChooser != nullptr;
            default:    return false;
        }
    }

    // Lists names in enum order, whatever order the panels were opened in: MIDI setup opened
    // before the about panel gives "MIDI setup, about". With nothing open the result is an empty
    // string.
    juce::String openPanels()
    {
        juce::StringArray s;
        for (int p = 0; p < panelCount; ++p)
            if (isOpen ((Panel) p))
                s.add (panelNames[p]);
        return s.joinIntoString (", ");
    }

    // Uses the close calls because a toggle would open a panel that happened to be closed. It can
    // therefore run from any mix of open panels.
    void closeAll()
    {
        main().closeBankList();
        main().closeWriteDialog();
        main().closeMidiSetup();
        main().closeAboutPanel();
        main().closeOscSelect();
        bed.drain();
    }
};

/** Records what the manager window's tools were asked to do. */
struct RecordingTools : public WindowToolActions
{
    // Keeps a reference to the caller's list, so that list must still exist whenever a tool is
    // called.
    explicit RecordingTools (juce::StringArray& l) : log (l) {}
    void minimise() override          { log.add ("minimise"); }
    void toggleFullScreen() override  { log.add ("full screen"); }
    void hide() override              { log.add ("hide"); }
    juce::StringArray& log;
};
}

TEST_F (MainCompPanelsTest, EachOpeningClosesWhatItMustAndSetsThePanelInFront)
{
    // Runs all 25 ordered pairs, since A then B may end differently from B then A, and includes
    // each panel followed by itself.
    for (int a = 0; a < panelCount; ++a)
    {
        for (int b = 0; b < panelCount; ++b)
        {
            // Clears what the previous pair left open; otherwise the first toggle could close a
            // panel instead of opening it.
            closeAll();
            open ((Panel) a);
            ASSERT_EQ (openPanels(), panelNames[a]);
            ASSERT_EQ (main().activePanelId, panelIds[a]);
            open ((Panel) b);

            // The same panel again: the toggles close it, the osc dialog stays.
            // Another: only the about panel leaves the others open, and it is
            // closed by each of them.
            juce::StringArray stillOpen;

            // Worked through: MIDI setup then about keeps both, the first by the second clause and
            // the other by the first. About then MIDI setup keeps just MIDI setup. Bank twice
            // keeps nothing, while osc twice keeps the osc dialog.
            for (int p = 0; p < panelCount; ++p)
                if ((p == b && (a != b || b == osc)) || (p == a && b == about && a != b))
                    stillOpen.add (panelNames[p]);

            const auto expected = stillOpen.joinIntoString (", ");

            EXPECT_EQ (openPanels(), expected) << panelNames[a] << " then " << panelNames[b];

            // Opening the same panel twice gives 0 in either case: a toggled panel has closed, and
            // the osc dialog, though still open, has 0 as its id.
            const int expectedId = a == b ? 0 : panelIds[b];
            EXPECT_EQ (main().activePanelId, expectedId) << panelNames[a] << " then " << panelNames[b];
        }
    }
}

TEST_F (MainCompPanelsTest, NothingOpensWhileABankTransferRuns)
{
    // Setting the flag is enough to bring about the refusals; no transfer is started.
    bed.model().bankTransferRunning = true;

    for (int p = 0; p < panelCount; ++p)
        open ((Panel) p);

    // These two don't pass through open(), so they are tried separately under the same flag.
    main().runAppBarCommand (968, main().appBar.get());
    main().showLibraryManager();
    bed.drain();

    EXPECT_EQ (openPanels(), "");
    EXPECT_EQ (main().activePanelId, 0);
    EXPECT_EQ (main().managerWindow, nullptr);
    EXPECT_TRUE (heardBeforeMarker (bed).sysEx.empty()) << "no request either";

    // An open panel is not closed by a refused opening.
    bed.model().bankTransferRunning = false;
    // The flag has to be down for this opening, or the bank view would be refused as well and
    // there would be nothing to keep open.
    open (bank);
    bed.model().bankTransferRunning = true;
    open (midi);
    EXPECT_EQ (openPanels(), "bank view");
}

TEST_F (MainCompPanelsTest, TheManagerWindowIsIndependentOfThePanels)
{
    open (bank);
    main().showLibraryManager();
    bed.drain();
    ASSERT_NE (main().managerWindow, nullptr);
    EXPECT_EQ (openPanels(), "bank view");
    EXPECT_EQ (main().activePanelId, 103);

    // Holds the address, so the last check fails if a later panel opening replaces the window with
    // a new one.
    auto* manager = main().managerWindow.get();
    open (midi);
    open (osc);
    EXPECT_EQ (main().managerWindow.get(), manager) << "made once, kept";
}

TEST_F (MainCompPanelsTest, BanksShowsTheViewWithTheCurrentProgramAndHidesItAgain)
{
    auto& grid = main().bankListView->grid;
    // Leaves a filter behind on purpose: opening the view must reset it, which the mode of 0 and
    // the full 300 rows below show.
    grid.setRowFilter (1, 3);
    bed.model().parameterTable.value[ParameterTable::idProgramNumber] = 295;

    clickAt (main(), juce::Point<int> (70, 11));
    ASSERT_TRUE (bed.model().bankListShown);
    // The editor panel moves right by 390 while the bank view is shown and returns to 0 when it is
    // hidden.
    EXPECT_EQ (main().editorPanel->getX(), 390);
    EXPECT_EQ (grid.filterMode, 0);
    EXPECT_EQ (grid.rowCount, 300);
    EXPECT_EQ (grid.selectedProgram, 295);
    EXPECT_GT (grid.firstVisibleRow + grid.getVisibleRows(), 295) << "scrolled into view";
    // Row 295 can't be the top row, as just four rows follow it. The scroll position therefore
    // stops at 300 minus the visible rows.
    EXPECT_EQ (grid.firstVisibleRow, 300 - grid.getVisibleRows()) << "the last page stays full";

    // Far from the end the current program is the top row.
    main().toggleBankList();
    // Changed while the view is hidden, so the row and selection checked next must have been read
    // at the new opening.
    bed.model().parameterTable.value[ParameterTable::idProgramNumber] = 120;
    main().toggleBankList();
    EXPECT_EQ (grid.firstVisibleRow, 120);
    EXPECT_EQ (grid.selectedProgram, 120);

    clickAt (main(), juce::Point<int> (70, 11));
    EXPECT_FALSE (bed.model().bankListShown);
    EXPECT_FALSE (main().bankListView->isVisible());
    EXPECT_EQ (main().editorPanel->getX(), 0);
}

TEST_F (MainCompPanelsTest, F6WithTheMidiSetupPageOpenClosesItAndShowsTheView)
{
    open (midi);
    // 107 is the MIDI setup's id in panelIds, so the key arrives as it would with that page in
    // front. The true result means the window used the key.
    EXPECT_TRUE (main().keyCommand (107, 205, false, false, false, false));
    EXPECT_EQ (openPanels(), "bank view");
    EXPECT_EQ (main().activePanelId, 103);
}

TEST_F (MainCompPanelsTest, KeysShowsAndHidesTheKeyboardExceptBehindAPanel)
{
    ASSERT_EQ (main().getHeight(), 750);
    main().runAppBarCommand (AppBar::keysId, main().appBar.get());
    bed.drain();
    // The keyboard, 172 high, takes the place of its 20 high strip: 100 for the bar, 630 for the
    // panel and 172 make 902, against 750 when hidden.
    EXPECT_EQ (main().getHeight(), 902);
    EXPECT_EQ (bed.getEditor().getHeight(), 902);
    main().runAppBarCommand (AppBar::keysId, main().appBar.get());
    EXPECT_EQ (main().getHeight(), 750);

    for (auto p : { bank, writeDlg, midi })
    {
        closeAll();
        open (p);
        // Measured after the panel has opened, because opening one may itself change the height.
        // The command must leave that height as it is.
        const int h = main().getHeight();
        main().runAppBarCommand (AppBar::keysId, main().appBar.get());
        EXPECT_EQ (main().getHeight(), h) << panelNames[p];
        EXPECT_FALSE (bed.model().keyboardShown);
    }
}

TEST_F (MainCompPanelsTest, TheWriteDialogNeedsAWindowOf500AndGivesTheHeightBack)
{
    // Makes the content shorter than the dialog needs, so that opening has to raise it to 500.
    main().setContentSize (main().getWidth(), 300);
    // Cleared first, so the 2 found below must have been set by this opening.
    bed.model().dumpReason = 0;
    main().runAppBarCommand (AppBar::writeId, main().appBar.get());
    bed.drain();
    EXPECT_EQ (main().getHeight(), 500);
    EXPECT_EQ (bed.getEditor().getHeight(), 500);
    // The dialog reaches down to the hidden keyboard's strip.
    EXPECT_EQ (main().writeDialog->getBounds(), juce::Rectangle<int> (0, 100, main().getWidth(), 380));
    // The strip is 20 high, so it starts at 500 - 20 = 480. The dialog fills the space between the
    // 100 high bar and the strip, which is 380.
    EXPECT_EQ (main().keyboardPanel->getY(), 480);
    EXPECT_EQ (bed.model().dumpReason.get(), 2);
    EXPECT_EQ (heardBeforeMarker (bed).sysEx, std::vector<juce::MemoryBlock> { currentProgramRequest });

    // Esc with the write dialog's id, 105. The window then goes back to its regular 750, not to
    // the 300 set above.
    EXPECT_TRUE (main().keyCommand (105, 27, false, false, false, false));
    bed.drain();
    EXPECT_FALSE (main().writeDialogOpen);
    EXPECT_EQ (main().getHeight(), 750);
}

TEST_F (MainCompPanelsTest, ARowChosenInTheBankViewSelectsOrOnlyLoadsTheProgram)
{
    // Listens as a host would and keeps the values reported for parameter 0, ignoring other
    // indexes. It is a local object, so it must be removed from the processor before the test
    // ends.
    struct HostRecorder : public juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            if (index == 0)
                values.push_back (value);
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::vector<float> values;
    } host;

    bed.processor->addListener (&host);
    open (bank);
    auto& grid = main().bankListView->grid;

    bed.model().useLoadedData = false;
    grid.selectRow (212);
    bed.drain();
    bed.processor->removeListener (&host);

    const auto heard = heardBeforeMarker (bed);
    // The order matters: controllers 0 and 32 select the bank, and the program change that follows
    // applies within it. Row 212 is expected as bank byte 2 and program byte 13.
    const std::vector<juce::MemoryBlock> selecting { bytes ({ 0xB0, 0, 0 }), bytes ({ 0xB0, 32, 2 }), bytes ({ 0xC0, 13 }) };
    EXPECT_EQ (heard.channelMessages, selecting);
    EXPECT_EQ (bed.model().parameterTable.value[ParameterTable::idProgramNumber].get(), 212);
    ASSERT_FALSE (host.values.empty());
    // The host gets a fraction of the range, so it is multiplied by the maximum and rounded to get
    // the program number back. The last value counts, as several may be reported.
    EXPECT_EQ (juce::roundToInt (host.values.back() * bed.model().parameterTable.maximum[1000].get()), 212);

    // With Use Loaded Data the bank's program becomes the edit buffer, and nothing is sent.
    bed.synth.clearHeard();
    bed.model().useLoadedData = true;
    // The new name exists just in the working bank, so finding it in the edit buffer proves where
    // the data came from. The program number stays at 212 because nothing was selected.
    bed.model().workingBank->renameProgram (57, "LOADED ONLY");
    grid.selectRow (57);
    bed.drain();
    EXPECT_TRUE (bed.model().parameterTable.getProgramName().startsWith ("LOADED ONLY"));
    EXPECT_EQ (bed.model().parameterTable.value[ParameterTable::idProgramNumber].get(), 212);
    EXPECT_TRUE (heardBeforeMarker (bed).channelMessages.empty());
}

TEST_F (MainCompPanelsTest, MidiSetupEventsSetTheOptionsAskAndSave)
{
    auto& model = bed.model();
    const auto settingsFile = getSettingsFile();

    for (int type : { 206, 212 })
    {
        // 2 stands for a value that is neither off nor on: just 1 sets the option, and both the
        // saved byte and the live flag must agree.
        for (int value : { 0, 1, 2 })
        {
            // Deleted before every change, so a file found afterwards was written by that change
            // and not by an earlier one.
            settingsFile.deleteFile();
            bed.synth.clearHeard();
            main().midiSetupChanged (type, value);

            const int byte = type == 206 ? 7 : 11;
            const bool flag = type == 206 ? model.clockEnabled.load() : model.programChangeWithAutomation.load();
            EXPECT_EQ (model.getSettingByte (byte), value == 1 ? 1 : 0) << type << " " << value;
            EXPECT_EQ (flag, value == 1) << type << " " << value;
            EXPECT_TRUE (settingsFile.existsAsFile());
            // The standard MIDI identity request, expected exactly once for each change.
            EXPECT_EQ (heardBeforeMarker (bed).sysEx, std::vector<juce::MemoryBlock> { bytes ({ 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 }) });
        }
    }

    // Both types send one request, but 301 also saves the settings and 201 doesn't.
    for (int type : { 201, 301 })
    {
        settingsFile.deleteFile();
        bed.synth.clearHeard();
        main().midiSetupChanged (type, 0);
        EXPECT_EQ (settingsFile.existsAsFile(), type == 301);
        EXPECT_EQ (heardBeforeMarker (bed).sysEx.size(), 1u) << type;
    }

    open (midi);
    const auto portFile = getPortSettingsFile();
    portFile.deleteFile();
    settingsFile.deleteFile();
    // 203 closes the page and writes both files, which is why both were deleted first.
    main().midiSetupChanged (203, 0);
    bed.drain();
    EXPECT_FALSE (main().midiSetupOpen);
    EXPECT_EQ (main().activePanelId, 0);
    EXPECT_TRUE (settingsFile.existsAsFile());
    EXPECT_TRUE (portFile.existsAsFile());

    // The ports: the simulated synthesizer's port is entry 1 of each list.
    open (midi);
    for (int type : { 300, 302 })
    {
        // The port is opened before NONE is chosen, so that the second pass has an open port to
        // close.
        for (int value : { 1, 0 })
        {
            settingsFile.deleteFile();
            main().midiSetupChanged (type, value);
            auto& page = *main().midiSetupPage;
            const bool input = type == 300;
            EXPECT_EQ (input ? page.selectedInput : page.selectedOutput, value);
            const bool open = input ? model.ports->inputOpen.load() : model.ports->outputOpen.load();
            EXPECT_EQ (input ? page.inputOpen : page.outputOpen, open);
            EXPECT_EQ (open, value == 1) << "choice " << value << ": NONE closes the port";
            EXPECT_TRUE (settingsFile.existsAsFile());
        }
    }
}

TEST_F (MainCompPanelsTest, WindowToolsActOnlyForTheManagerStrip)
{
    juce::StringArray log;
    WinMovCan otherStrip;

    // The manager hasn't been opened yet in this test, so the call has to return without a strip
    // to compare against.
    main().winToolClicked (&otherStrip, 122);
    main().showLibraryManager();
    bed.drain();
    ASSERT_NE (main().managerToolStrip, nullptr);
    // Put in once the window exists, so the clicks below are logged instead of acting on the real
    // window.
    main().managerWindowTools = std::make_unique<RecordingTools> (log);

    // Of the twelve clicks three leave an entry: 120, 121 and 122 from the manager's own strip.
    // Zone 123 does nothing, and neither does another strip or null.
    for (int zone : { 120, 121, 122, 123 })
    {
        main().winToolClicked (&otherStrip, zone);
        main().winToolClicked (nullptr, zone);
        main().winToolClicked (main().managerToolStrip, zone);
    }

    EXPECT_EQ (log.joinIntoString (", "), "minimise, full screen, hide");

    // The strip's own report reaches the window too; Esc from the manager hides it.
    log.clear();
    // Zone 122 and Esc under the ids 110 and 111 each lead to one hide.
    main().managerToolStrip->reportZone (122);
    EXPECT_TRUE (main().keyCommand (110, 27, false, false, false, false));
    EXPECT_TRUE (main().keyCommand (111, 27, false, false, false, false));
    EXPECT_EQ (log.joinIntoString (", "), "hide, hide, hide");
}

TEST_F (MainCompPanelsTest, TheAboutPanelsTimerClosesItThroughTheWindow)
{
    open (about);
    ASSERT_TRUE (isOpen (about));

    struct Source : juce::ChangeBroadcaster {} source;
    source.addChangeListener (&main());
    // Report 301 must leave the panel open; 302 closes it within the call, with no drain needed.
    main().timerListenerCallback (&source, 301);
    EXPECT_TRUE (isOpen (about));
    main().timerListenerCallback (&source, 302);
    EXPECT_FALSE (isOpen (about));
    EXPECT_EQ (main().activePanelId, 0);
}

TEST_F (MainCompPanelsTest, TheKeyboardSnapsBackBelowThePanelUnlessDraggedFarUp)
{
    auto& kb = *main().keyboardPanel;
    const int bottom = main().editorPanel->getBottom();

    // With the panel's bottom at 730, a keyboard dropped at 630 returns to 730, while one dropped
    // at 589 stays. The limit lies between 100 and 141 pixels above the bottom.
    for (auto [top, expected] : { std::pair { bottom - 100, bottom }, { bottom - 141, bottom - 141 } })
    {
        kb.setTopLeftPosition (0, top);
        main().changeListenerCallback (&kb);
        EXPECT_EQ (kb.getY(), expected) << top;
    }
}

TEST_F (MainCompPanelsTest, TheBankViewsButtonsReachTheirMenusWhileItIsShown)
{
    auto& view = *main().bankListView;
    // The window reads the code from the view, so it must be set before the callback runs.
    auto report = [&] (int code)
    {
        view.changeCode = code;
        main().changeListenerCallback (&view);
    };

    // Sent before the view is opened, so the option must stay off; the same code toggles it once
    // the view is shown.
    report (206);
    EXPECT_FALSE (bed.model().useLoadedData) << "the view is not shown";

    open (bank);
    report (206);
    EXPECT_TRUE (bed.model().useLoadedData);
    report (206);
    EXPECT_FALSE (bed.model().useLoadedData);

    for (int code : { 201, 890, 891 })
    {
        // Counted anew for each code, so each one must bring up exactly one menu of its own.
        const auto shown = bed.menus->shown.size();
        report (code);
        EXPECT_EQ (bed.menus->shown.size(), shown + 1) << code;
    }

    // A code outside those above must not close the view.
    report (5);
    EXPECT_EQ (openPanels(), "bank view");
}
