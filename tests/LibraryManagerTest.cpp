// The library manager window: opening it from the main window, its preset-bank
// and library pages, closing, moving, keys, and its teardown with the main window.
#include "LibraryTestSupport.h"
#include "WidgetTestSupport.h"
#include "support/EditorTestBed.h"
#include "support/MessageLoop.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolderTest.h"

#include "librarian/BankComp.h"
#include "librarian/FileMan.h"
#include "librarian/LibClass.h"
#include "librarian/LibraryManagerLink.h"
#include "librarian/Lib_Manager_Win.h"
#include "librarian/Plugin_Bank.h"
#include "ui/editor/AppBar.h"
#include "ui/keyboard/KeyBrd.h"

#include <gtest/gtest.h>

using namespace karvex;
using widget_test::mouseAt;

namespace
{
// Opens the library manager from a real editor and drives it through its buttons, key strip and
// window tools, then checks the pages, the model and the default library file. SetUp installs the
// scripted file dialogs and silences the synthesizer before the editor opens, so both are in force
// from its first message. The manager window appears with openLibraryManager() and its library
// page only when first shown, so a default library has to be written before that. Hiding the
// window keeps its pages and their state; closing the editor deletes them. TearDown closes the
// editor, which is why tests that close it themselves open it again.
class LibraryManager : public test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The lambda holds its own share of the script, so the script lives as long as the dialog
        // factory that uses it.
        FileMan::setDefaultDialogs ([s = script] { return s->makeDialogs(); });
        // A silent synthesizer: no answer to the window's requests (identity,
        // current program) changes the edit buffer in the middle of a test.
        // A test that wants an answer sends it itself.
        bed.synth.setFaults ({ true });
        bed.openEditor();
        bed.drain();
    }

    void TearDown() override
    {
        // The editor goes before the default dialogs are reset, so no page outlives the script it
        // was opened with.
        bed.closeEditor();
        FileMan::setDefaultDialogs ({});
        TempFolderTest::TearDown();
    }

    MidiCntrState& model()            { return bed.model(); }
    // This and the accessors below dereference without checking. They are valid only once the
    // window has been opened, and again only until the editor is closed.
    Lib_Manager_Win& window()         { return *bed.main().managerWindow; }
    Lib_Manager_Comp& manager()       { return window().getManager(); }
    Plugin_Bank& page()               { return *manager().presetBankPage; }
    Plugin_File& list()               { return *page().presetList; }

    // Null until the LIBRARY button has been pressed for the first time; tests that expect it to
    // be missing compare the pointer itself.
    LibClass& libraryPage()           { return *manager().libraryPage; }

    // A press alone is enough, as the buttons act on mouse down. Calling the handler directly also
    // reaches a button that another component covers.
    void press (LibBut& b)            { b.mouseDown (mouseAt (b, 5, 5)); }

    /** A key pressed while the manager's key strip has the focus. */
    bool pressKey (const juce::KeyPress& key)   { return manager().keyStrip->keyPressed (key); }

    /** Opens the window, leaves its SET CURRENT box and shows the LIBRARY page. */
    void openOnLibraryPage()
    {
        bed.main().openLibraryManager();
        press (*page().setCurrentBox->cancelButton);
        press (*manager().pageButtons[1]);
        // A failed assertion returns from this helper only, and the calling test goes on.
        ASSERT_NE (manager().libraryPage, nullptr);
    }

    /** A default library of these records, for the page to read. */
    static void writeDefaultLibrary (std::initializer_list<juce::MemoryBlock> records)
    {
        // The file is a 13-byte start marker, the records of 316 bytes each and a 13-byte end
        // marker, so one record makes 342 bytes. The page reads it when it is first shown; written
        // later, it would not be seen.
        juce::MemoryBlock image (libraryStartMarker, 13);
        const auto body = library_test::join (records);
        image.append (body.getData(), body.getSize());
        image.append (libraryEndMarker, 13);

        const auto file = getDefaultLibraryFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (image.getData(), image.getSize()));
    }

    bool heardCurrentProgramRequest()
    {
        // The whole message has to match, in length as well as in each of its eight bytes, so
        // longer messages with the same beginning don't count.
        const juce::uint8 request[] = { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x10, 0xF7 };

        for (auto& m : bed.synth.getHeard().sysEx)
            if (m.getSize() == sizeof (request) && std::memcmp (m.getData(), request, sizeof (request)) == 0)
                return true;

        return false;
    }

    // Shared with the dialog factory set in SetUp, and kept by the test to answer the dialogs that
    // the pages open.
    std::shared_ptr<test::FileDialogScript> script = std::make_shared<test::FileDialogScript>();
    EditorTestBed bed;
};

/** The window's bounds as the manager moves them. */
struct FakeOwner : ManagerWindowOwner
{
    // Stands in for a desktop window: the content reads the bounds from here and writes the moved
    // ones back, where a test can compare them.
    juce::Rectangle<int> getWindowBounds() const override   { return bounds; }
    void setWindowBounds (juce::Rectangle<int> b) override  { bounds = b; }
    juce::Rectangle<int> bounds { 100, 100, 1000, 620 };
};
}

TEST_F (LibraryManager, FirstOpeningShowsThePresetBankPageAndAsksForTheCurrentProgram)
{
    // With no program chosen, opening has to pick one itself, and the checks below expect program
    // 0.
    model().currentHostProgram = -1;
    // Drops what the editor's own opening sent, so that a request found later comes from opening
    // the manager.
    bed.synth.clearHeard();
    bed.main().openLibraryManager();

    ASSERT_NE (bed.main().managerWindow, nullptr);
    EXPECT_TRUE (window().isVisible());
    EXPECT_EQ (manager().getBounds().getWidth(), 1000);
    EXPECT_EQ (manager().getBounds().getHeight(), 620);
    EXPECT_EQ (manager().pageTitle, "PRESET BANK");
    EXPECT_TRUE (manager().pageButtons[0]->isVisible());
    EXPECT_TRUE (manager().pageButtons[1]->isVisible()) << "LIBRARY is a press away";
    EXPECT_EQ (manager().pageButtons[1]->getBounds(), juce::Rectangle<int> (130, 20, 100, 34));
    EXPECT_EQ (manager().libraryPage, nullptr) << "made at its first showing";
    // The page ends at 50 + 528 = 578, which leaves 12 pixels above the help line at 590.
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (0, 50, 1000, 528));
    EXPECT_EQ (model().currentHostProgram.get(), 0);
    EXPECT_EQ (list().selectedRow, 0);
    EXPECT_EQ (model().dumpReason.get(), 1);
    EXPECT_EQ (manager().keyStrip->getBounds(), juce::Rectangle<int> (100, 4, 200, 20));
    EXPECT_EQ (manager().windowTools->getBounds(), juce::Rectangle<int> (980, 6, 18, 22));
    EXPECT_EQ (manager().helpLabel->getBounds(), juce::Rectangle<int> (600, 590, 400, 24));

    ASSERT_NE (page().setCurrentBox, nullptr);
    EXPECT_TRUE (page().setCurrentBox->isVisible());
    // The box counts programs from one, so index 0 is shown as 1.
    EXPECT_EQ (page().setCurrentBox->replaceText, "1    " + model().programBank->getProgramName (0));

    // The request reaches the synthesizer while messages are being handled, so the test polls for
    // it with a time limit instead of looking once.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return heardCurrentProgramRequest(); }));
    ASSERT_TRUE (runMessageLoopUntil ([this] { bed.drain(); return bed.synth.waitUntilDelivered (10); }));
    bed.drain();

    // An answer to the manager's request opens the SET CURRENT box again.
    press (*page().setCurrentBox->cancelButton);
    EXPECT_FALSE (page().setCurrentBox->isVisible());
    // The synthesizer is silenced and would not answer by itself, so the dump is sent by hand.
    bed.synth.sendCurrentProgramDump();
    ASSERT_TRUE (runMessageLoopUntil ([this] { bed.drain(); return page().setCurrentBox->isVisible(); }));

    const auto strip = widget_test::render (manager());
    // This area ends at x 90, left of the key strip at 100, so only the title strip's own
    // background is measured.
    EXPECT_TRUE (widget_test::regionIs (strip, { 0, 4, 90, 20 }, juce::Colour (0xff0a0a0a), 1)) << "the dark title strip";
}

TEST_F (LibraryManager, ClosingByEscapeAndDoneHidesAndReopeningKeepsThePage)
{
    bed.main().openLibraryManager();
    press (*page().setCurrentBox->cancelButton);
    list().setSelectedRow (42);

    // False tells the caller that the key was not used, while Escape below returns true.
    EXPECT_FALSE (pressKey (juce::KeyPress ('a'))) << "other keys go on";
    EXPECT_TRUE (window().isVisible());
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (window().isVisible()) << "Escape hides";

    // Opening selects the model's current program in the list, so it is set to the row chosen
    // above.
    model().currentHostProgram = 42;
    bed.main().openLibraryManager();
    // The address is kept to show that hiding and opening again reuses the page instead of
    // building a new one.
    auto* firstPage = &page();
    EXPECT_TRUE (window().isVisible());
    press (*page().getButton (Plugin_Bank::doneIndex));
    EXPECT_FALSE (window().isVisible()) << "DONE hides";
    // The code stays on the page after the press, where a listener can read which button was
    // meant.
    EXPECT_EQ (page().changeCode, Plugin_Bank::doneChangeCode);

    bed.main().openLibraryManager();
    EXPECT_EQ (&page(), firstPage) << "the same page";
    EXPECT_EQ (list().selectedRow, 42);

    // A double click on an entry makes it current and hides the window.
    press (*page().setCurrentBox->cancelButton);
    // The double click follows an ordinary press, as it does with a real mouse, and the press
    // selects the row. Which entry lies at y 10 depends on the scrolling, so the expected program
    // is read from the list.
    list().mouseDown (mouseAt (list(), 100, 10));
    list().mouseDoubleClick (mouseAt (list(), 100, 10, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (model().currentHostProgram.get(), list().selectedProgram);
    EXPECT_FALSE (window().isVisible());

    // The close icon reports to the main window the same way; another
    // window's strip does not reach it.
    bed.main().openLibraryManager();
    WinMovCan otherStrip;
    // The main window listens to this strip as well, so it has to tell by the sender whether the
    // manager should close.
    otherStrip.addListener (&bed.main());
    otherStrip.reportZone (WinToolZone::Close);
    EXPECT_TRUE (window().isVisible());
    manager().windowTools->reportZone (WinToolZone::Close);
    EXPECT_FALSE (window().isVisible());
}

TEST_F (LibraryManager, UpAndDownOnTheKeyStripStepTheListAndMakeTheEntryCurrent)
{
    bed.main().openLibraryManager();
    press (*page().setCurrentBox->cancelButton);
    // From row 10 one step down gives 11, and two steps up give 9. The model's current program
    // follows the list at both points.
    list().setSelectedRow (10);

    EXPECT_EQ (manager().keyStrip->getSourceId(), Lib_Manager_Comp::keySourceId);
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (list().selectedRow, 11);
    EXPECT_EQ (model().currentHostProgram.get(), 11);
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (list().selectedRow, 9);
    EXPECT_EQ (model().currentHostProgram.get(), 9);
}

TEST_F (LibraryManager, OpeningIsRefusedWhileABankTransferRuns)
{
    model().bankTransferRunning = true;
    bed.main().openLibraryManager();
    // The fixture opens only the editor, so a null pointer shows that the refusal comes before any
    // window is made.
    EXPECT_EQ (bed.main().managerWindow, nullptr);
    // Cleared again so that closing the editor in TearDown doesn't meet a running transfer.
    model().bankTransferRunning = false;
}

TEST_F (LibraryManager, TheTitleStripMovesTheWindowBelowRowTwenty)
{
    // The content is used without its window; only the owner interface connects it to the bounds
    // it moves.
    Lib_Manager_Comp content (bed.processor.get());
    FakeOwner owner;
    content.ownerWindow = &owner;
    content.setSize (1000, 620);

    content.mouseDown (mouseAt (content, 400, 10));
    content.mouseDrag (mouseAt (content, 430, 25));
    // The mouse went 30 right and 15 down, which is added to the starting corner at 100, 100.
    EXPECT_EQ (owner.bounds, juce::Rectangle<int> (130, 115, 1000, 620));

    // At these two heights the hand cursor is shown but a drag leaves the bounds alone. At y 22
    // the normal cursor is back.
    for (int y : { 20, 21 })
    {
        content.mouseMove (mouseAt (content, 400, y));
        EXPECT_EQ (content.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
        content.mouseDown (mouseAt (content, 400, y));
        content.mouseDrag (mouseAt (content, 450, y + 30));
        EXPECT_EQ (owner.bounds, juce::Rectangle<int> (130, 115, 1000, 620)) << y;
    }

    content.mouseMove (mouseAt (content, 400, 22));
    EXPECT_EQ (content.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));

    // The key strip's presses move it too, in the content's coordinates.
    auto& strip = *content.keyStrip;
    // The strip lies at 100, 4, so the press is at 110, 9 in the content and the drag at 120, 12.
    // That moves the window by 10 and 3, from 130, 115 to 140, 118.
    strip.mouseDown (mouseAt (strip, 10, 5));
    strip.mouseDrag (mouseAt (strip, 20, 8));
    EXPECT_EQ (owner.bounds, juce::Rectangle<int> (140, 118, 1000, 620));
}

TEST_F (LibraryManager, TheRealWindowMovesOnTheDisplay)
{
    bed.main().openLibraryManager();
    ASSERT_TRUE (window().isOnDesktop());
    const auto before = window().getBounds();
    EXPECT_EQ (before.getWidth(), 1000);
    EXPECT_EQ (before.getHeight(), 620);

    // These are the calls for presses on the key strip, given here in the content's coordinates:
    // 10 right and 20 down.
    manager().keyPlayMouseDown (300, 10);
    manager().keyPlayMouseDrag (310, 30);
    EXPECT_EQ (window().getBounds(), before.translated (10, 20));
}

TEST_F (LibraryManager, ClosingTheMainWindowDeletesTheManagerAndAnOpenDialogAnswersNothing)
{
    bed.main().openLibraryManager();
    // A safe pointer turns null when its component is deleted, so the page and the content can
    // still be asked about after the editor has gone.
    juce::Component::SafePointer<Plugin_Bank> pageAlive (&page());
    juce::Component::SafePointer<juce::Component> content (&manager());

    press (*page().setCurrentBox->cancelButton);
    // The menu answer is queued first because the press on the next line is what opens the menu.
    bed.menus->answerNext (Plugin_Bank::loadPresetItem);
    press (*page().getButton (Plugin_Bank::loadIndex));
    ASSERT_EQ (script->dialogsOpen(), 1u) << "the load dialog waits";

    // The window is hidden before the editor closes, so this also shows that a hidden manager is
    // deleted and not left behind.
    bed.main().managerWindow->setVisible (false);
    bed.closeEditor();
    EXPECT_EQ (pageAlive.getComponent(), nullptr);
    EXPECT_EQ (content.getComponent(), nullptr);

    const auto file = write ("late.fxp", std::vector<juce::uint8> (344, 1));
    // The script still holds the dialog and accepts the choice, but the page that asked has been
    // deleted, so the answer must not touch it.
    EXPECT_TRUE (script->choose (file.getFullPathName()));   // runs nothing

    bed.openEditor();   // for TearDown
}

TEST_F (LibraryManager, TheMainWindowsModelEventsReachThePage)
{
    bed.main().openLibraryManager();
    press (*page().setCurrentBox->cancelButton);
    // Handles what opening left in the queue, so that the program change below is the event being
    // tested.
    bed.drain();
    page().setCurrentBox->setVisible (false);

    bed.processor->setCurrentProgram (123);
    bed.drain();
    EXPECT_EQ (list().selectedRow, 123) << "the host's choice is selected in the list";
}

//==============================================================================
// The LIBRARY page in the window.

TEST_F (LibraryManager, F5AndThePresetManagerButtonOpenTheWindowOnThePageLastShown)
{
    struct Opening { const char* name; std::function<void (MainComp&)> open; };
    // Both ways in have to behave alike, so each runs through the same steps. The button case
    // passes the button's address, by which the main window knows the sender.
    const Opening openings[] = {
        { "F5 on the keyboard's strip", [] (MainComp& m) { m.keyboardPanel->keyPlayStrip.keyPressed (juce::KeyPress (juce::KeyPress::F5Key)); } },
        { "the preset-manager button",  [] (MainComp& m) { m.changeListenerCallback (&m.appBar->presetManagerButton); } },
    };

    for (auto& o : openings)
    {
        SCOPED_TRACE (o.name);
        // The page last shown is remembered by the manager, so each round needs a new editor to
        // start on the preset bank again.
        bed.closeEditor();
        bed.openEditor();
        bed.drain();

        o.open (bed.main());
        ASSERT_NE (bed.main().managerWindow, nullptr);
        EXPECT_TRUE (window().isVisible());
        EXPECT_EQ (manager().pageTitle, "PRESET BANK");

        press (*page().setCurrentBox->cancelButton);
        press (*manager().pageButtons[1]);
        // Closed while the library page is shown, which is what the second opening has to restore.
        manager().windowTools->reportZone (WinToolZone::Close);
        ASSERT_FALSE (window().isVisible());

        o.open (bed.main());
        EXPECT_TRUE (window().isVisible());
        EXPECT_EQ (manager().pageTitle, "LIBRARY") << "it opens again where it was left";
        EXPECT_TRUE (manager().isShowingLibraryPage());
        EXPECT_FALSE (page().isVisible());
        EXPECT_FALSE (page().setCurrentBox->isVisible()) << "no SET CURRENT box over the hidden page";
    }
}

TEST_F (LibraryManager, TheLibraryButtonShowsTheLibraryPageWithTheDefaultLibrary)
{
    using library_test::record;
    // Written before the window opens, since the library page reads the file only when it is first
    // shown.
    writeDefaultLibrary ({ record ("Alpha", 1, 1), record ("Beta", 2, 2) });

    openOnLibraryPage();
    auto* first = &libraryPage();
    EXPECT_EQ (manager().pageTitle, "LIBRARY");
    EXPECT_TRUE (libraryPage().isVisible());
    EXPECT_EQ (libraryPage().getParentComponent(), &manager());
    EXPECT_EQ (libraryPage().getBounds(), juce::Rectangle<int> (0, 50, 1000, 528));
    EXPECT_FALSE (page().isVisible());
    // A page that isn't shown is both hidden and moved far outside the window, at a small size.
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (-1000, -1000, 20, 20)) << "the other page is parked";
    EXPECT_EQ (libraryPage().list->getNumPrograms(), 2) << "the default library was read";
    EXPECT_EQ (libraryPage().list->getNumRows(), 2);

    // The page's own help line and the manager's do not meet.
    EXPECT_LE (libraryPage().getBottom(), manager().helpLabel->getY());

    // Hovering a page button shows its help on the manager's line.
    auto& libraryButton = *manager().pageButtons[1];
    // The help text follows the mouse: entering the button sets it and leaving clears it, so the
    // line is empty again at the end.
    libraryButton.mouseEnter (mouseAt (libraryButton, 5, 5));
    EXPECT_EQ (manager().helpLabel->getText(), libraryButton.helpText);
    libraryButton.mouseExit (mouseAt (libraryButton, 5, 5));
    EXPECT_EQ (manager().helpLabel->getText(), "");

    // Back to the preset bank and again: the same pages, with their state.
    libraryPage().moveSelection (1);
    ASSERT_EQ (libraryPage().list->selectedRow, 0);
    // Both pages now hold a selection of their own, so a page built anew or a list read again
    // would show.
    list().setSelectedRow (7);
    press (*manager().pageButtons[0]);
    EXPECT_EQ (manager().pageTitle, "PRESET BANK");
    EXPECT_TRUE (page().isVisible());
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (0, 50, 1000, 528));
    EXPECT_FALSE (libraryPage().isVisible());
    EXPECT_EQ (libraryPage().getBounds(), juce::Rectangle<int> (-1000, -1000, 20, 20));

    press (*manager().pageButtons[1]);
    EXPECT_EQ (&libraryPage(), first) << "made once";
    // The selection made before the switch is still there, so showing the page again doesn't reset
    // its list.
    EXPECT_EQ (libraryPage().list->selectedRow, 0);
    EXPECT_EQ (libraryPage().list->getNumPrograms(), 2) << "not read again";
}

TEST_F (LibraryManager, KeysOnTheStripActOnThePageShownOrGoToTheMainWindow)
{
    using library_test::record;
    writeDefaultLibrary ({ record ("Alpha", 1, 1), record ("Beta", 2, 2), record ("Gamma", 3, 3) });

    // Before the library page exists Up and Down move the preset list only.
    bed.main().openLibraryManager();
    press (*page().setCurrentBox->cancelButton);
    list().setSelectedRow (5);
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (list().selectedRow, 6);
    EXPECT_EQ (manager().libraryPage, nullptr);

    // On the library page they step its list and apply the program.
    press (*manager().pageButtons[1]);
    auto& libList = *libraryPage().list;
    // The first Down goes from no selection to row 0 and loads that program into the edit buffer.
    // Trailing blanks of the stored name are trimmed before it is compared.
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (libList.selectedRow, 0);
    EXPECT_EQ (model().parameterTable.getProgramName().trimEnd(), "Alpha");
    // Two steps without a check between them reach the last of the three records, and the Up that
    // follows returns to the middle one.
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (libList.selectedRow, 2);
    EXPECT_EQ (model().parameterTable.getProgramName().trimEnd(), "Gamma");
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (libList.selectedRow, 1);
    EXPECT_EQ (model().parameterTable.getProgramName().trimEnd(), "Beta");
    EXPECT_EQ (list().selectedRow, 6) << "the hidden preset list stays";

    // Back on the preset page the library list stays where it was.
    press (*manager().pageButtons[0]);
    press (*page().setCurrentBox->cancelButton);
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (list().selectedRow, 5);
    // Only the page that is shown takes the arrow keys, so the library list keeps its row while
    // the preset list moves.
    EXPECT_EQ (libList.selectedRow, 1);
    press (*manager().pageButtons[1]);

    // Every other key is the main window's: F6 opens its bank list; Ctrl+T
    // from the manager's strip is not the main window's; F5 does nothing more.
    const bool bankListBefore = bed.main().bankListView->isVisible();
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::F6Key)));
    EXPECT_NE (bed.main().bankListView->isVisible(), bankListBefore);
    EXPECT_FALSE (pressKey (juce::KeyPress ('T', juce::ModifierKeys::ctrlModifier, 0)));
    // The key counts as used although the window is already open, and neither the window nor its
    // page changes.
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::F5Key)));
    EXPECT_TRUE (window().isVisible());
    EXPECT_TRUE (manager().isShowingLibraryPage());

    // Escape closes from the library page too.
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (window().isVisible());
}

TEST_F (LibraryManager, UpAndDownOnAnEmptyLibraryDoNothing)
{
    // No default library is written in this test, so the page starts with an empty list.
    openOnLibraryPage();
    ASSERT_EQ (libraryPage().list->getNumRows(), 0);
    const auto before = model().parameterTable.getProgramName();

    // The keys are still reported as used when there is no row to step to.
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::upKey)));
    // An empty list must not end up with row 0 selected, as there is no record behind it.
    EXPECT_EQ (libraryPage().list->selectedRow, -1);
    EXPECT_EQ (model().parameterTable.getProgramName(), before);
    EXPECT_TRUE (window().isVisible());
}

TEST_F (LibraryManager, TheLibraryPagesDoneAndDoubleClickHideTheWindow)
{
    using library_test::record;
    writeDefaultLibrary ({ record ("Alpha", 1, 1), record ("Beta", 2, 2) });

    openOnLibraryPage();
    press (libraryPage().getButton (LibClass::doneButton));
    EXPECT_FALSE (window().isVisible()) << "DONE hides";

    // Opening after DONE comes back to the library page, the same as after the close icon.
    bed.main().openLibraryManager();
    EXPECT_TRUE (manager().isShowingLibraryPage());

    // A double click on a row applies that program, then the page presses DONE.
    auto& libList = *libraryPage().list;
    // y 44 / 34 gives row 1, the second record.
    libList.mouseDown (mouseAt (libList, 100, 34 + 10));
    libList.mouseDoubleClick (mouseAt (libList, 100, 34 + 10, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (libList.selectedRow, 1);
    EXPECT_EQ (model().parameterTable.getProgramName().trimEnd(), "Beta");
    EXPECT_FALSE (window().isVisible());
}

TEST_F (LibraryManager, TheDefaultLibraryIsWrittenWhenTheWindowGoes)
{
    using library_test::record;
    writeDefaultLibrary ({ record ("Alpha", 1, 1) });
    const auto file = getDefaultLibraryFile();

    openOnLibraryPage();
    // The program is added to the list in memory only; the file keeps its 342 bytes while the
    // window is merely hidden.
    ASSERT_TRUE (libraryPage().list->addProgram ("Delta", record ("Delta", 4, 4)));
    manager().windowTools->reportZone (WinToolZone::Close);
    EXPECT_EQ (file.getSize(), 13 + 316 + 13) << "hiding the window writes nothing";

    bed.closeEditor();
    // Two records make 13 + 632 + 13 = 658 bytes. The file is written when the editor closes and
    // takes the manager with it.
    EXPECT_EQ (file.getSize(), 13 + 2 * 316 + 13) << "the library went into the default file";

    // The next window reads it back.
    bed.openEditor();
    bed.drain();
    // The new manager builds a new library page, which has to read the file to find both programs.
    openOnLibraryPage();
    EXPECT_EQ (libraryPage().list->getNumPrograms(), 2);
}

TEST_F (LibraryManager, AWindowWithoutLibraryPageLeavesTheDefaultLibraryAlone)
{
    using library_test::record;
    writeDefaultLibrary ({ record ("Alpha", 1, 1) });
    const auto file = getDefaultLibraryFile();
    const auto written = file.getLastModificationTime();
    // Set back by an hour so that even a rewrite within the same tick of the file system's clock
    // would change the time.
    ASSERT_TRUE (file.setLastModificationTime (written - juce::RelativeTime::hours (1)));

    // Only the preset page is made here, so no library has been read that could be written back.
    bed.main().openLibraryManager();
    bed.closeEditor();
    // The time is the telling check: writing the same single record again would leave the size
    // unchanged.
    EXPECT_EQ (file.getLastModificationTime(), written - juce::RelativeTime::hours (1));
    EXPECT_EQ (file.getSize(), 13 + 316 + 13);
    bed.openEditor();   // for TearDown
}
