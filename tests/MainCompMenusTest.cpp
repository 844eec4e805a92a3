// The menus of the application bar and the bank view's grid, answered through
// the scripted menu runner, with files chosen through scripted dialogs: what
// each menu shows, and that each item does what its text says.
#include "WindowDriving.h"

#include "librarian/BankComp.h"
#include "librarian/FileMan.h"
#include "librarian/Pesk_Program.h"
#include "model/Bank_Program.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolderTest.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/MsgCont.h"
#include "ui/editor/WriteSnd.h"

using namespace karvex;
using namespace karvex::windowdriving;

namespace
{
// Fixture for the menu tests: an open window whose menus and file dialogs are answered from
// scripts, and a folder of its own for the files. An answer is queued first, then the menu is
// shown, so a test sets up the dialog and the item before the call that uses them.
class MainCompMenusTest : public OpenWindowTest
{
protected:
    void SetUp() override
    {
        // A failure here ends SetUp at once, and googletest then skips the test body, so no test
        // runs without its folder.
        ASSERT_TRUE (folder.createDirectory());
        OpenWindowTest::SetUp();
        // The script belongs to this one FileMan, so the chooser is replaced first and the script
        // taken from the new object.
        main().fileChooser = std::make_unique<FileMan>();
        dialogs = test::scriptDialogsOf (*main().fileChooser);
    }

    void TearDown() override   { folder.deleteRecursively(); }

    /** Runs a menu with the given answer and delivers what it posted. */
    template <typename Show>
    juce::String choose (int id, Show&& show)
    {
        // The answer has to be waiting before show() runs, because the menu is answered while it
        // is being shown. An id of 0 chooses nothing and serves to look at a menu only.
        bed.menus->answerNext (id);
        show();
        // Delivers the model events the chosen item posted. A test that wants to examine those
        // events itself must call the menu directly, since nothing is left to take after this.
        bed.drain();
        return bed.menus->lastMenu();
    }

    juce::File write (const juce::String& name, size_t size, juce::uint8 fill)
    {
        juce::MemoryBlock b (size);
        b.fillWith (fill);
        auto f = folder.getChildFile (name);
        // EXPECT, since the ASSERT macros return without a value and cannot be used in a function
        // that returns the file.
        EXPECT_TRUE (f.replaceWithData (b.getData(), b.getSize()));
        return f;
    }

    juce::String editName()           { return bed.model().parameterTable.getProgramName(); }
    juce::MemoryBlock editBuffer()    { return bed.model().parameterTable.getProgramBlock(); }
    // Returned by value, so a result kept from before a menu is a snapshot to compare with the
    // slot afterwards.
    std::vector<juce::uint8> slot (int p)   { return bed.model().workingBank->getProgram (p); }
    // Empty when there is no message box, so comparing with "" checks that nothing was reported.
    juce::String message()
    {
        return main().messageBox != nullptr ? main().messageBox->messageLabel->getText() : juce::String();
    }

    // Answers the box as a click on OK would, passing the box's own kind; without a box it does
    // nothing.
    void dismissMessage()
    {
        if (main().messageBox != nullptr)
            main().msgButtonClicked (main().messageBox->messageKind, MsgCont::okButtonId);
    }

    // Converted to a MemoryBlock so that it compares directly with editBuffer().
    juce::MemoryBlock synthEditBuffer()
    {
        const auto r = bed.synth.getEditBuffer();
        return juce::MemoryBlock (r.data(), r.size());
    }

    /** A program unlike the factory's: every byte of its record from a seed. */
    juce::MemoryBlock testRecord (int seed, const char* name)
    {
        // Starts from the program now in the edit buffer. Only bytes 0 to 12 are replaced below,
        // so everything after the category carries over from that program.
        auto record = editBuffer();
        auto* d = static_cast<juce::uint8*> (record.getData());
        // The name fills exactly 12 bytes: "Copied" gets six blanks, and anything past the twelfth
        // character is dropped.
        for (int i = 0; i < 12; ++i)
            d[i] = (juce::uint8) juce::String (name).paddedRight (' ', 12)[i];
        // Keeps the category in 0 to 7; seed 5 gives 5, seed 8 would give 0.
        d[12] = (juce::uint8) (seed % 8);
        bed.model().parameterTable.decodeProgram (record);
        // The result is read back from the table rather than taken from the bytes built above, so
        // it is what editBuffer() gives for this program. The program also stays in the edit
        // buffer, which the tests rely on.
        auto back = bed.model().parameterTable.getProgramBlock();
        bed.model().parameterTable.decodeProgram (record);
        return back;
    }

    // Each test gets a name not yet in use, so TearDown, which deletes the whole folder, cannot
    // remove one that was there before.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                  .getNonexistentChildFile ("karvex-menus", {}, false);
    std::shared_ptr<test::FileDialogScript> dialogs;
};

//==============================================================================
TEST_F (MainCompMenusTest, TheBarMenusShowTheirItemsUnderTheirButtons)
{
    const auto name = editName();
    auto& bar = *main().appBar;

    // One menu: the call that shows it, the button it must hang under, and its text with ids,
    // separators and the tick.
    struct Case { std::function<void()> show; juce::Component* under; juce::String menu; };
    const Case cases[] = {
        { [&] { main().showFileMenu(); }, bar.menuButtons[bar.fileButtonIndex],
          "1 Load Single Program\n2 Save " + name + "\n-----\n3 About" },
        { [&] { main().showEditMenu(); }, bar.menuButtons[bar.editButtonIndex],
          "1 Copy Program: " + name + "\n2 Paste \n-----\n10 Find Program  ( Ctrl+G )" },
        { [&] { main().showModelMenu (bar.menuButtons[bar.modelButtonIndex]); }, bar.menuButtons[bar.modelButtonIndex],
          "100 Vespiral\n200 Vespiral Talvi [x]" },
    };

    for (const auto& c : cases)
    {
        // Nothing is chosen, so no case changes the program name or the model that the other cases
        // expect.
        choose (0, c.show);
        SCOPED_TRACE (c.menu);
        EXPECT_EQ (bed.menus->lastMenu(), c.menu);
        EXPECT_EQ (bed.menus->placements.back(), MenuPlacement::underTarget);
        EXPECT_EQ (bed.menus->targets.back().getComponent(), c.under);
    }
}

TEST_F (MainCompMenusTest, EditAsksForTheCurrentProgramFirstAndPasteNamesTheClipboard)
{
    // Opening the menu is enough to send the request with dump reason 4, even when no item is
    // chosen.
    choose (0, [&] { main().showEditMenu(); });
    EXPECT_EQ (bed.model().dumpReason.get(), 4);
    auto heard = heardBeforeMarker (bed);
    ASSERT_EQ (heard.sysEx.size(), 1u);
    EXPECT_EQ (heard.sysEx[0], currentProgramRequest);

    // Copy: the clipboard is full and the program is sent as the current one.
    bed.synth.clearHeard();
    const auto original = editBuffer();
    const auto name = editName();
    choose (1, [&] { main().showEditMenu(); });
    EXPECT_TRUE (main().clipboardFull);
    heard = heardBeforeMarker (bed);
    // Opening the menu again sends its request first, so the copied program is the second message.
    ASSERT_EQ (heard.sysEx.size(), 2u);
    EXPECT_EQ (heard.sysEx[1].getSize(), 374u);
    EXPECT_EQ (synthEditBuffer(), original);

    // Another program in the edit buffer; Paste brings the copy back.
    testRecord (3, "Other");
    // Without a real difference here the check after Paste would pass even if Paste did nothing.
    ASSERT_NE (editBuffer(), original);
    EXPECT_EQ (choose (2, [&] { main().showEditMenu(); }), "1 Copy Program: " + juce::String ("Other").paddedRight (' ', 12)
                                                           + "\n2 Paste " + name + "\n-----\n10 Find Program  ( Ctrl+G )");
    EXPECT_EQ (editBuffer(), original);
}

TEST_F (MainCompMenusTest, PasteWithAnEmptyClipboardDoesNothing)
{
    // Item 2 is Paste in both menus; one would write to the edit buffer, the other to slot 12, so
    // both are kept for comparison.
    const auto before = editBuffer();
    const auto slot12 = slot (12);
    choose (2, [&] { main().showEditMenu(); });
    choose (2, [&] { main().showProgramSlotMenu (12); });
    EXPECT_FALSE (main().clipboardFull);
    EXPECT_EQ (editBuffer(), before);
    EXPECT_EQ (slot (12), slot12);
}

TEST_F (MainCompMenusTest, TheSlotMenuCopiesAndPastesIntoItsSlot)
{
    main().toggleBankList();
    bed.drain();
    // Slot 40 keeps its own program while the edit buffer holds this one, so the paste below shows
    // which of the two was copied.
    const auto copied = testRecord (5, "Copied");

    // The slot menu copies the edit buffer (the right click loaded the program).
    EXPECT_EQ (choose (1, [&] { main().showProgramSlotMenu (40); }),
               "1 Copy Program: " + bed.model().workingBank->getProgramName (40) + "\n2 Paste \n-----\n3 Save "
                   + bed.model().workingBank->getProgramName (40) + "\n4 Load Program ");
    EXPECT_EQ (bed.menus->placements.back(), MenuPlacement::atMouse);

    choose (2, [&] { main().showProgramSlotMenu (12); });
    const auto s = slot (12);
    EXPECT_EQ (juce::MemoryBlock (s.data(), s.size()), copied);
    EXPECT_EQ (main().bankListView->grid.getRowTexts (12).name.trimEnd(), "Copied");
}

TEST_F (MainCompMenusTest, SendNamesTheHostProgramAndItsSecondItemSendsThatEntry)
{
    // Showing the menu turns -1 into entry 0, which is why entry 0 is read as the expected
    // program.
    bed.model().currentHostProgram = -1;
    const auto entry = bed.model().programBank->getProgram (0);
    const auto entryName = bed.model().programBank->getProgramName (0);

    EXPECT_EQ (choose (0, [&] { main().showSendMenu(); }),
               "1 Current Preset: " + editName() + "\n2 FX Bank Preset: " + entryName);
    EXPECT_EQ (bed.model().currentHostProgram.get(), 0);

    // Makes the edit buffer differ from the entry by name, so the match below must come from the
    // second item.
    testRecord (2, "Elsewhere");
    choose (2, [&] { main().showSendMenu(); });
    const auto edit = editBuffer();
    EXPECT_EQ (std::vector<juce::uint8> ((const juce::uint8*) edit.getData(), (const juce::uint8*) edit.getData() + 316),
               entry);
    heardBeforeMarker (bed);
    EXPECT_EQ (synthEditBuffer(), juce::MemoryBlock (entry.data(), entry.size()));
}

TEST_F (MainCompMenusTest, TheModelMenuChangesTheModelOnlyWhenAnotherIsChosen)
{
    auto& table = bed.model().parameterTable;
    table.modelVariant = 0;

    // The expected state after one answer; a byte211 of -1 means the setting must keep the value
    // it had before the menu.
    struct Case { int answer; int variant; int byte211; bool message; };
    const Case cases[] = { { 0, 0, -1, false }, { 100, 0, -1, false }, { 200, 1, 1, true }, { 200, 1, 1, false },
                           { 100, 0, 0, true } };

    // Neither choice writes 7, so an unwanted write in the first two cases would show.
    bed.model().setSettingByte (SettingsBlock::modelVariantByte, 7);

    // The cases build on each other. From variant 0, answer 100 changes nothing; the first 200
    // gives variant 1, byte 1 and the message; the second 200 finds variant 1 already set and
    // stays silent; 100 then goes back to 0 and reports again.
    for (const auto& c : cases)
    {
        // Clears the previous case's message, which would otherwise be read as this one's.
        dismissMessage();
        const int before = bed.model().getSettingByte (SettingsBlock::modelVariantByte);
        choose (c.answer, [&] { main().showModelMenu (nullptr); });
        SCOPED_TRACE (c.answer);
        EXPECT_EQ ((int) table.modelVariant.get(), c.variant);
        EXPECT_EQ (bed.model().getSettingByte (SettingsBlock::modelVariantByte), c.byte211 < 0 ? before : c.byte211);
        EXPECT_EQ (message(), c.message ? "Please restart the Karvex" : "");
    }
}

TEST_F (MainCompMenusTest, TheCategoryMenuNamesTheModelsCategoriesAndSetsThem)
{
    auto& table = bed.model().parameterTable;

    table.modelVariant = 0;
    choose (2, [&] { main().showCategoryMenu ('X', 5); });
    EXPECT_TRUE (bed.menus->lastMenu().contains ("2 LEAD\n")) << bed.menus->lastMenu();
    EXPECT_EQ (bed.menus->lastMenu().upToFirstOccurrenceOf ("\n", false, false), "1 " + table.getCategoryName (0));
    // Menu ids count from 1 and stored categories from 0, so item 2 is stored as 1 in byte 12 of
    // the record.
    EXPECT_EQ (slot (5)[12], 1);

    table.modelVariant = 1;
    choose (0, [&] { main().showCategoryMenu ('X', 5); });
    EXPECT_TRUE (bed.menus->lastMenu().contains ("4 PAD/AIRY\n")) << bed.menus->lastMenu();
    // Answer 0 leaves the category set under the other model as it was.
    EXPECT_EQ (slot (5)[12], 1);
}

//==============================================================================
TEST_F (MainCompMenusTest, FileLoadsAndSavesASingleProgram)
{
    // Save, then load the file back into a changed edit buffer.
    const auto saved = testRecord (1, "Round Trip");
    const auto path = folder.getChildFile ("one.syx");
    dialogs->willChoose (path.getFullPathName());
    choose (2, [&] { main().showFileMenu(); });
    ASSERT_TRUE (path.existsAsFile());

    testRecord (4, "Changed");
    dialogs->willChoose (path.getFullPathName());
    int loaded = 0;
    // Not through choose(), whose drain would hand the events to the window before they could be
    // counted.
    bed.menus->answerNext (1);
    main().showFileMenu();
    for (auto e : bed.model().takeEvents())
        loaded += EventCode::kindOf (e) == EventCode::ProgramLoaded ? 1 : 0;
    EXPECT_EQ (loaded, 1);
    EXPECT_EQ (editBuffer(), saved);

    // A cancelled save writes nothing, a refused load shows why.
    dialogs->willCancel();
    choose (2, [&] { main().showFileMenu(); });
    // Still only one.syx; this has to be checked before the short file is added to the same
    // folder.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_EQ (message(), "");

    const auto wrong = write ("short.syx", 100, 0x20);
    dialogs->willChoose (wrong.getFullPathName());
    choose (1, [&] { main().showFileMenu(); });
    EXPECT_EQ (editBuffer(), saved);
    EXPECT_TRUE (message().contains ("short.syx")) << message();
}

TEST_F (MainCompMenusTest, TheSlotMenuSavesAProgramAndLoadsItIntoAnotherSlot)
{
    main().toggleBankList();
    bed.drain();
    const auto path = folder.getChildFile ("forty.syx");
    // The two slots must differ at the start, or the comparison at the end would prove nothing.
    ASSERT_NE (slot (40), slot (41));

    dialogs->willChoose (path.getFullPathName());
    choose (3, [&] { main().showProgramSlotMenu (40); });
    ASSERT_TRUE (path.existsAsFile());
    EXPECT_EQ (path.getSize(), 376);

    dialogs->willChoose (path.getFullPathName());
    // Shown directly, as the posted events must still be in the queue for takeEvents().
    bed.menus->answerNext (4);
    main().showProgramSlotMenu (41);
    const auto events = bed.model().takeEvents();
    EXPECT_TRUE (events.contains (EventCode::make (EventCode::BankChanged)));
    EXPECT_TRUE (events.contains (EventCode::make (EventCode::ProgramLoaded, 0)));
    EXPECT_EQ (slot (41), slot (40));
}

TEST_F (MainCompMenusTest, ALoadCancelledShowsNothingAndChangesNothing)
{
    const auto before = editBuffer();
    // Each cancel answers one dialog, so it is queued again for the slot menu's load.
    dialogs->willCancel();
    choose (1, [&] { main().showFileMenu(); });
    dialogs->willCancel();
    choose (4, [&] { main().showProgramSlotMenu (3); });
    EXPECT_EQ (editBuffer(), before);
    // A cancelled load stays silent, unlike a refused file, which is reported by name.
    EXPECT_EQ (message(), "");
    EXPECT_TRUE (bed.model().takeEvents().isEmpty());
}
} // namespace
