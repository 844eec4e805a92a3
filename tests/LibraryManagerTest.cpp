// The library manager window: opening it from the main window, its preset-bank
// page, closing, moving, keys, and its teardown with the main window.
#include "WidgetTestSupport.h"
#include "support/EditorTestBed.h"
#include "support/MessageLoop.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolderTest.h"

#include "librarian/FileMan.h"
#include "librarian/LibraryManagerLink.h"
#include "librarian/Lib_Manager_Win.h"
#include "librarian/Plugin_Bank.h"

#include <gtest/gtest.h>

using namespace karvex;
using widget_test::mouseAt;

namespace
{
class LibraryManager : public test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        FileMan::setDefaultDialogs ([s = script] { return s->makeDialogs(); });
        bed.openEditor();
        bed.drain();
    }

    void TearDown() override
    {
        bed.closeEditor();
        FileMan::setDefaultDialogs ({});
        TempFolderTest::TearDown();
    }

    MidiCntrState& model()            { return bed.model(); }
    Lib_Manager_Win& window()         { return *bed.main().managerWindow; }
    Lib_Manager_Comp& manager()       { return window().getManager(); }
    Plugin_Bank& page()               { return *manager().presetBankPage; }
    Plugin_File& list()               { return *page().presetList; }

    void press (LibBut& b)            { b.mouseDown (mouseAt (b, 5, 5)); }

    bool heardCurrentProgramRequest()
    {
        const juce::uint8 request[] = { 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x10, 0xF7 };

        for (auto& m : bed.synth.getHeard().sysEx)
            if (m.getSize() == sizeof (request) && std::memcmp (m.getData(), request, sizeof (request)) == 0)
                return true;

        return false;
    }

    std::shared_ptr<test::FileDialogScript> script = std::make_shared<test::FileDialogScript>();
    EditorTestBed bed;
};

/** The window's bounds as the manager moves them. */
struct FakeOwner : ManagerWindowOwner
{
    juce::Rectangle<int> getWindowBounds() const override   { return bounds; }
    void setWindowBounds (juce::Rectangle<int> b) override  { bounds = b; }
    juce::Rectangle<int> bounds { 100, 100, 1000, 620 };
};
}

TEST_F (LibraryManager, FirstOpeningShowsThePresetBankPageAndAsksForTheCurrentProgram)
{
    model().currentHostProgram = -1;
    bed.synth.clearHeard();
    bed.main().openLibraryManager();

    ASSERT_NE (bed.main().managerWindow, nullptr);
    EXPECT_TRUE (window().isVisible());
    EXPECT_EQ (manager().getBounds().getWidth(), 1000);
    EXPECT_EQ (manager().getBounds().getHeight(), 620);
    EXPECT_EQ (manager().pageTitle, "PRESET BANK");
    EXPECT_TRUE (manager().pageButtons[0]->isVisible());
    EXPECT_FALSE (manager().pageButtons[1]->isVisible()) << "LIBRARY stays hidden";
    EXPECT_EQ (page().getBounds(), juce::Rectangle<int> (0, 50, 1000, 528));
    EXPECT_EQ (model().currentHostProgram.get(), 0);
    EXPECT_EQ (list().selectedRow, 0);
    EXPECT_EQ (model().dumpReason.get(), 1);
    EXPECT_EQ (manager().keyStrip->getBounds(), juce::Rectangle<int> (100, 4, 200, 20));
    EXPECT_EQ (manager().windowTools->getBounds(), juce::Rectangle<int> (980, 6, 18, 22));
    EXPECT_EQ (manager().helpLabel->getBounds(), juce::Rectangle<int> (600, 590, 400, 24));

    ASSERT_NE (page().setCurrentBox, nullptr);
    EXPECT_TRUE (page().setCurrentBox->isVisible());
    EXPECT_EQ (page().setCurrentBox->replaceText, "1    " + model().programBank->getProgramName (0));

    ASSERT_TRUE (runMessageLoopUntil ([this] { return heardCurrentProgramRequest(); }));
    ASSERT_TRUE (runMessageLoopUntil ([this] { bed.drain(); return bed.synth.waitUntilDelivered (10); }));
    bed.drain();

    // An answer to the manager's request opens the SET CURRENT box again.
    press (*page().setCurrentBox->cancelButton);
    EXPECT_FALSE (page().setCurrentBox->isVisible());
    bed.synth.sendCurrentProgramDump();
    ASSERT_TRUE (runMessageLoopUntil ([this] { bed.drain(); return page().setCurrentBox->isVisible(); }));

    const auto strip = widget_test::render (manager());
    EXPECT_TRUE (widget_test::regionIs (strip, { 0, 4, 90, 20 }, juce::Colour (0xff0a0a0a), 1)) << "the dark title strip";
}

TEST_F (LibraryManager, ClosingByEscapeAndDoneHidesAndReopeningKeepsThePage)
{
    bed.main().openLibraryManager();
    press (*page().setCurrentBox->cancelButton);
    list().setSelectedRow (42);

    EXPECT_FALSE (manager().keyStrip->sendKeyCommand ('a')) << "other keys go on";
    EXPECT_TRUE (window().isVisible());
    EXPECT_TRUE (manager().keyStrip->sendKeyCommand (27));
    EXPECT_FALSE (window().isVisible()) << "Escape hides";

    model().currentHostProgram = 42;
    bed.main().openLibraryManager();
    auto* firstPage = &page();
    EXPECT_TRUE (window().isVisible());
    press (*page().getButton (Plugin_Bank::doneIndex));
    EXPECT_FALSE (window().isVisible()) << "DONE hides";
    EXPECT_EQ (page().changeCode, Plugin_Bank::doneChangeCode);

    bed.main().openLibraryManager();
    EXPECT_EQ (&page(), firstPage) << "the same page";
    EXPECT_EQ (list().selectedRow, 42);

    // A double click on an entry makes it current and hides the window.
    press (*page().setCurrentBox->cancelButton);
    list().mouseDown (mouseAt (list(), 100, 10));
    list().mouseDoubleClick (mouseAt (list(), 100, 10, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (model().currentHostProgram.get(), list().selectedProgram);
    EXPECT_FALSE (window().isVisible());

    // The close icon reports to the main window the same way; another
    // window's strip does not reach it.
    bed.main().openLibraryManager();
    WinMovCan otherStrip;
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
    list().setSelectedRow (10);

    EXPECT_TRUE (manager().keyStrip->sendKeyCommand (LibraryManagerLink::downCode));
    EXPECT_EQ (list().selectedRow, 11);
    EXPECT_EQ (model().currentHostProgram.get(), 11);
    EXPECT_TRUE (manager().keyStrip->sendKeyCommand (LibraryManagerLink::upCode));
    EXPECT_TRUE (manager().keyStrip->sendKeyCommand (LibraryManagerLink::upCode));
    EXPECT_EQ (list().selectedRow, 9);
    EXPECT_EQ (model().currentHostProgram.get(), 9);

    EXPECT_EQ (ManagerKeyStrip::commandCodeOf (juce::KeyPress (juce::KeyPress::upKey)), 30);
    EXPECT_EQ (ManagerKeyStrip::commandCodeOf (juce::KeyPress (juce::KeyPress::escapeKey)), 27);
    EXPECT_EQ (ManagerKeyStrip::commandCodeOf (juce::KeyPress (juce::KeyPress::F5Key)), 204);
}

TEST_F (LibraryManager, OpeningIsRefusedWhileABankTransferRuns)
{
    model().bankTransferRunning = true;
    bed.main().openLibraryManager();
    EXPECT_EQ (bed.main().managerWindow, nullptr);
    model().bankTransferRunning = false;
}

TEST_F (LibraryManager, TheTitleStripMovesTheWindowBelowRowTwenty)
{
    Lib_Manager_Comp content (bed.processor.get());
    FakeOwner owner;
    content.ownerWindow = &owner;
    content.setSize (1000, 620);

    content.mouseDown (mouseAt (content, 400, 10));
    content.mouseDrag (mouseAt (content, 430, 25));
    EXPECT_EQ (owner.bounds, juce::Rectangle<int> (130, 115, 1000, 620));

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

    manager().keyPlayMouseDown (300, 10);
    manager().keyPlayMouseDrag (310, 30);
    EXPECT_EQ (window().getBounds(), before.translated (10, 20));
}

TEST_F (LibraryManager, ClosingTheMainWindowDeletesTheManagerAndAnOpenDialogAnswersNothing)
{
    bed.main().openLibraryManager();
    juce::Component::SafePointer<Plugin_Bank> pageAlive (&page());
    juce::Component::SafePointer<juce::Component> content (&manager());

    press (*page().setCurrentBox->cancelButton);
    bed.menus->answerNext (Plugin_Bank::loadPresetItem);
    press (*page().getButton (Plugin_Bank::loadIndex));
    ASSERT_EQ (script->dialogsOpen(), 1u) << "the load dialog waits";

    bed.main().managerWindow->setVisible (false);
    bed.closeEditor();
    EXPECT_EQ (pageAlive.getComponent(), nullptr);
    EXPECT_EQ (content.getComponent(), nullptr);

    const auto file = write ("late.fxp", std::vector<juce::uint8> (344, 1));
    EXPECT_TRUE (script->choose (file.getFullPathName()));   // runs nothing

    bed.openEditor();   // for TearDown
}

TEST_F (LibraryManager, TheMainWindowsModelEventsReachThePage)
{
    bed.main().openLibraryManager();
    press (*page().setCurrentBox->cancelButton);
    bed.drain();
    page().setCurrentBox->setVisible (false);

    bed.processor->setCurrentProgram (123);
    bed.drain();
    EXPECT_EQ (list().selectedRow, 123) << "the host's choice is selected in the list";
}
