// The PRESET BANK page: its buttons and menus, renaming and storing entries,
// and the preset and preset-bank files it saves and loads.
#include "WidgetTestSupport.h"
#include "support/EditorTestBed.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolderTest.h"

#include "librarian/FileMan.h"
#include "librarian/Plugin_Bank.h"
#include "librarian/PresetFiles.h"
#include "plugin/StateChunks.h"

#include <gtest/gtest.h>

using namespace karvex;
using widget_test::mouseAt;

namespace
{
// These tests press a Plugin_Bank page's buttons through made-up mouse events and compare the
// Program Bank's bytes, the edit buffer, the current program and the queued events before and
// after. The fixture replaces the file dialogs with a script, and the menus answer from a queue,
// so a test sets up both replies first and then presses a button. The outcome is checked straight
// after the press, so everything a press starts has to finish within it. Files are written to and
// read from a temporary folder, which the base fixture sets up before the page is used.
struct PresetBankPageDone : LibButListener
{
    void libButClicked (LibBut*, int id) override   { clicks.add (id); }
    juce::Array<int> clicks;
};

class PresetBankPage : public test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The lambda holds its own copy of the shared pointer, so dialogs made later use the same
        // script object that the test fills in.
        FileMan::setDefaultDialogs ([s = script] { return s->makeDialogs(); });
        page.setBounds (0, 50, 1000, 528);
        // Both banks start from the factory contents, so an entry that a test renames in one of
        // them is known to differ from the other.
        model().programBank->restoreFactoryBank();
        model().workingBank->restoreFactoryBank();
    }

    void TearDown() override
    {
        // The dialog factory belongs to FileMan as a whole and not to this fixture, so it has to
        // be cleared or the next test would inherit this script.
        FileMan::setDefaultDialogs ({});
        TempFolderTest::TearDown();
    }

    MidiCntrState& model()                  { return bed.model(); }
    LibBut& button (int index)              { return *page.getButton (index); }
    // Only a mouse-down is sent, so the buttons have to act on the press and not on the release.
    void press (int index)                  { button (index).mouseDown (mouseAt (button (index), 5, 5)); }
    // Returns a copy, so a snapshot taken before an action stays as it was while the bank changes.
    std::vector<juce::uint8> bankBytes()    { return model().programBank->data; }

    juce::MemoryBlock editBuffer()          { return model().parameterTable.getProgramBlock(); }

    /** The prompt's message when it shows one with OK alone. */
    juce::String shownMessage()
    {
        // The renaming prompt and the message share one prompt object, and a visible editor marks
        // the renaming. An empty result therefore means that no message is up, which is what the
        // tests for silent success rely on.
        if (page.prompt == nullptr || ! page.prompt->isVisible() || page.prompt->editor->isVisible())
            return {};

        return page.prompt->messageLabel->getText();
    }

    // The answer is queued before the press because the menu asks for it while the press is being
    // handled. Item 0 stands for a menu that was dismissed.
    void chooseFromMenu (int buttonIndex, int item)
    {
        bed.menus->answerNext (item);
        press (buttonIndex);
    }

    // Decodes one 316-byte bank entry into the parameter table. The current program stays as it
    // was, so a test can make the edit buffer differ from the current entry.
    void putProgramIntoEditBuffer (int entry)
    {
        model().parameterTable.decodeProgram (juce::MemoryBlock (model().programBank->getProgram (entry).data(), 316));
    }

    std::shared_ptr<test::FileDialogScript> script = std::make_shared<test::FileDialogScript>();
    EditorTestBed bed;
    // Declared after the test bed because it is built from the bed's processor; members are
    // destroyed in reverse order, so the page also goes before the processor does.
    Plugin_Bank page { bed.processor.get() };
};
}

TEST_F (PresetBankPage, ButtonsAndHelpTextInTheManagersPageArea)
{
    struct Row { int index; int y; bool shown; };
    const Row rows[] = {
        { Plugin_Bank::loadIndex, 10, true }, { Plugin_Bank::saveIndex, 50, true },
        { Plugin_Bank::setCurrentIndex, 358, true }, { Plugin_Bank::renameIndex, 398, false },
        { Plugin_Bank::doneIndex, 488, true }, { Plugin_Bank::applyIndex, 438, false },
    };

    for (auto r : rows)
    {
        // APPLY is the one button parked outside the page, at x -880 instead of 880, besides being
        // hidden.
        EXPECT_EQ (button (r.index).getBounds(),
                   juce::Rectangle<int> (r.index == Plugin_Bank::applyIndex ? -880 : 880, r.y, 100, 34)) << r.index;
        EXPECT_EQ (button (r.index).isVisible(), r.shown) << r.index;
    }

    EXPECT_EQ (page.helpLabel->getBounds(), juce::Rectangle<int> (400, 498, 400, 24));
    EXPECT_EQ (page.presetList->getBounds(), juce::Rectangle<int> (20, 10, 334, 510));

    page.presetList->setSelectedRow (4);
    // The selection was set from code and not by a press, so the buttons are brought up to date by
    // hand before RENAME is checked.
    page.updateButtons();
    EXPECT_TRUE (button (Plugin_Bank::renameIndex).isVisible()) << "RENAME with a selected entry";
    EXPECT_FALSE (button (Plugin_Bank::applyIndex).isVisible());

    button (Plugin_Bank::loadIndex).mouseEnter (mouseAt (button (0), 5, 5));
    EXPECT_EQ (page.helpLabel->getText(), "Load Preset or preset bank from files.");
    button (Plugin_Bank::loadIndex).mouseExit (mouseAt (button (0), 5, 5));
    EXPECT_EQ (page.helpLabel->getText(), "");
    // DONE has no help text, so entering it leaves the line empty.
    button (Plugin_Bank::doneIndex).mouseEnter (mouseAt (button (5), 5, 5));
    EXPECT_EQ (page.helpLabel->getText(), "");
}

TEST_F (PresetBankPage, SaveMenuNamesTheHostsEntryAndStoresZeroWhenThereIsNone)
{
    // -1 stands for no current program. Opening the SAVE menu is enough to turn it into 0, even
    // though the menu is then dismissed, and entry 0 gives the menu its name.
    model().currentHostProgram = -1;
    // The three trailing spaces must not show up in the menu's text, which reads "Save Warm Pad
    // Preset as".
    model().programBank->renameProgram (0, "Warm Pad   ");
    chooseFromMenu (Plugin_Bank::saveIndex, 0);

    EXPECT_EQ (model().currentHostProgram.get(), 0);
    EXPECT_EQ (bed.menus->lastMenu(), "21 Save Warm Pad Preset as\n20 Save Preset Bank as");
    // The menu is attached to the button that opened it.
    EXPECT_EQ (bed.menus->targets.back().getComponent(), &button (Plugin_Bank::saveIndex));

    chooseFromMenu (Plugin_Bank::loadIndex, 0);
    EXPECT_EQ (bed.menus->lastMenu(), "11 Load Single Preset File\n10 Load Preset Bank File\n-----\n"
                                      "14 Load Program Bank from File\n-----\n1000 Load All Vespiral Data");
    EXPECT_TRUE (script->requests.empty()) << "a dismissed menu runs nothing";
}

TEST_F (PresetBankPage, LoadAllDataCopiesTheWorkingBankAtOnce)
{
    model().workingBank->renameProgram (5, "FROM SYNTH");
    // Makes sure the banks differ first; otherwise the comparison after the load would pass
    // without any copying.
    ASSERT_NE (model().programBank->getProgramName (5), "FROM SYNTH");

    chooseFromMenu (Plugin_Bank::loadIndex, Plugin_Bank::loadAllDataItem);
    EXPECT_EQ (model().programBank->data, model().workingBank->data);
    EXPECT_TRUE (page.presetList->renderRow (5, false).isValid());
}

TEST_F (PresetBankPage, RenameKeepsOrCutsTheNameAndAlwaysStoresTheCategory)
{
    // A null name means that the entry keeps the name it had. The category is expected to be
    // stored in every case, also when the typed name is empty.
    struct Case { const char* typed; int category; const char* name; };
    // The second name has 13 characters and loses its last one, since a name holds 12. In the
    // third the euro sign becomes a space, which with the typed space gives two in a row.
    const Case cases[] = {
        { "", 6, nullptr },                        // the name stays
        { "Thirteen Char", 2, "Thirteen Cha" },
        { "Bell\xe2\x82\xac Tone", 1, "Bell  Tone" },  // the euro sign has no code 20-159
    };

    page.presetList->setSelectedRow (3);

    for (const auto& c : cases)
    {
        // Read again on each pass because all cases rename the same entry: the third pass starts
        // from "Thirteen Cha", not from the factory name.
        const auto before = model().programBank->getProgramName (3);
        press (Plugin_Bank::renameIndex);
        ASSERT_NE (page.prompt, nullptr);
        EXPECT_TRUE (page.prompt->isVisible());
        EXPECT_EQ (page.prompt->getBounds(), juce::Rectangle<int> (0, 0, 1000, 528));
        EXPECT_EQ (page.prompt->messageLabel->getText(), "Rename " + before + ":");
        // The text is compared without its trailing spaces, so padding of a short name in the
        // editor does not matter.
        EXPECT_EQ (page.prompt->editor->getText().trimEnd(), before);

        page.prompt->editor->setText (juce::String::fromUTF8 (c.typed));
        page.prompt->category = c.category;
        page.prompt->okButton->mouseDown (mouseAt (*page.prompt->okButton, 5, 5));

        EXPECT_FALSE (page.prompt->isVisible());
        EXPECT_EQ (model().programBank->getProgramName (3), c.name != nullptr ? juce::String (c.name) : before) << c.typed;
        // The category is the byte right after the 12 name characters. For entry 3 that is byte 3
        // * 316 + 12 = 960 of the bank.
        EXPECT_EQ (model().programBank->data[3 * 316 + 12], c.category);
    }

    // Taken after the renames above, so it holds the last stored name and category, and Cancel
    // must leave both alone.
    const auto kept = bankBytes();
    press (Plugin_Bank::renameIndex);
    page.prompt->editor->setText ("Other");
    page.prompt->cancelButton->mouseDown (mouseAt (*page.prompt->cancelButton, 5, 5));
    EXPECT_EQ (bankBytes(), kept) << "Cancel changes nothing";
}

TEST_F (PresetBankPage, SetCurrentStoresTheEditBufferUnderTheTypedNameAndMakesItCurrent)
{
    // Entry 40's sound goes to entry 17, so the stored bytes can't be right merely because entry
    // 17 already held them.
    putProgramIntoEditBuffer (40);
    const auto edited = editBuffer();

    press (Plugin_Bank::setCurrentIndex);
    ASSERT_NE (page.setCurrentBox, nullptr);
    EXPECT_TRUE (page.setCurrentBox->isVisible());
    page.setCurrentBox->chooseEntry (17);
    page.setCurrentBox->editor->setText ("My Sound");
    // Empties the event queue, so the exact comparison below sees only what OK causes.
    model().takeEvents();

    page.setCurrentBox->okButton->mouseDown (mouseAt (*page.setCurrentBox->okButton, 5, 5));

    EXPECT_FALSE (page.setCurrentBox->isVisible());
    // Closing the box also moves it off the page, to negative coordinates.
    EXPECT_EQ (page.setCurrentBox->getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
    EXPECT_EQ (model().programBank->getProgramName (17), "My Sound");
    const auto stored = model().programBank->getProgram (17);
    // The first 12 bytes are the name, which was typed and so differs from the edit buffer's. The
    // other 304 bytes have to match exactly.
    EXPECT_TRUE (std::equal (stored.begin() + 12, stored.end(), static_cast<const juce::uint8*> (edited.getData()) + 12));
    EXPECT_EQ (model().currentHostProgram.get(), 17);
    EXPECT_EQ (model().takeEvents(), juce::Array<EventCode::Code> ({ EventCode::make (EventCode::ProgramLoaded, 0),
                                                                      EventCode::make (EventCode::ProgramSelected) }));
}

TEST_F (PresetBankPage, ChoosingAnEntryMakesItTheHostsProgramAndADoubleClickPressesDone)
{
    PresetBankPageDone manager;
    button (Plugin_Bank::doneIndex).addListener (&manager);
    model().takeEvents();

    auto& list = *page.presetList;
    // Rows are 34 pixels high, so y = 2 * 34 + 10 = 78 falls 10 pixels into row 2. The single
    // press already loads the entry.
    list.mouseDown (mouseAt (list, 100, 2 * 34 + 10));
    EXPECT_EQ (model().currentHostProgram.get(), 2);
    EXPECT_EQ (editBuffer(), juce::MemoryBlock (model().programBank->getProgram (2).data(), 316));
    EXPECT_EQ (model().takeEvents(), juce::Array<EventCode::Code> ({ EventCode::make (EventCode::ProgramLoaded, 0),
                                                                      EventCode::make (EventCode::ProgramSelected) }));

    // The listener sits on the DONE button, so the click it records shows that the double click
    // takes the same path as pressing DONE.
    list.mouseDoubleClick (mouseAt (list, 100, 2 * 34 + 10, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (manager.clicks, juce::Array<int> ({ 1201 }));
    EXPECT_EQ (page.changeCode, Plugin_Bank::doneChangeCode);
}

//==============================================================================
TEST_F (PresetBankPage, PresetRoundTripGivesTheSameEditBuffer)
{
    model().currentHostProgram = 9;
    model().programBank->renameProgram (9, "Trailing");
    // The current entry is 9 but the edit buffer holds entry 120, so the file shows which of the
    // two is saved: the current entry only suggests the file name.
    putProgramIntoEditBuffer (120);
    const auto saved = editBuffer();

    const auto path = folder.getChildFile ("sound").getFullPathName();
    script->willChoose (path);
    chooseFromMenu (Plugin_Bank::saveIndex, Plugin_Bank::savePresetItem);

    ASSERT_EQ (script->requests.size(), 1u);
    EXPECT_EQ (script->requests[0].initialFile.getFileName(), "Trailing") << "offered without trailing spaces";
    const auto file = folder.getChildFile ("sound.fxp");
    ASSERT_TRUE (file.existsAsFile()) << "the typed name gets .fxp";
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // 28 bytes of header and the 316 bytes of one program make 344.
    ASSERT_EQ (bytes.getSize(), (size_t) 344);
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), 28), "ZEB3KarvexSettingsVersion100");

    // Puts another sound in the edit buffer, so the comparison after the load can only pass if the
    // file brought the first one back.
    putProgramIntoEditBuffer (3);
    const auto bankBefore = bankBytes();
    model().takeEvents();
    script->willChoose (file.getFullPathName());
    chooseFromMenu (Plugin_Bank::loadIndex, Plugin_Bank::loadPresetItem);

    EXPECT_EQ (editBuffer(), saved);
    EXPECT_EQ (bankBytes(), bankBefore) << "a preset changes no entry";
    EXPECT_TRUE (model().takeEvents().contains (EventCode::make (EventCode::ProgramLoaded, 0))) << "the panels show it";
    EXPECT_EQ (shownMessage(), "");
}

TEST_F (PresetBankPage, PresetBankRoundTripGivesTheSameEntriesEditBufferAndCurrentProgram)
{
    // 260 does not fit into one byte, so the pair covers a current program on each side of that
    // limit.
    for (int current : { 7, 260 })
    {
        SCOPED_TRACE (current);
        bed.processor->setCurrentProgram (current);
        // Makes the bank differ from the factory one in an entry that is not current, so that
        // restoring the factory bank below really loses something.
        model().programBank->renameProgram (current + 1, "Other");
        const auto bank = bankBytes();
        const auto edit = editBuffer();

        const auto file = folder.getChildFile ("bank" + juce::String (current) + ".fxb");
        script->willChoose (file.getFullPathName());
        chooseFromMenu (Plugin_Bank::saveIndex, Plugin_Bank::savePresetBankItem);
        EXPECT_EQ (script->requests.back().initialFile.getFileName(), "Vespiral Preset Bank");
        ASSERT_EQ (file.getSize(), 95141);

        // Undoes all three things the file has to bring back. The edit buffer comes last and gets
        // entry 1 while program 0 is current, so no two of them agree by chance.
        model().programBank->restoreFactoryBank();
        bed.processor->setCurrentProgram (0);
        putProgramIntoEditBuffer (1);

        script->willChoose (file.getFullPathName());
        chooseFromMenu (Plugin_Bank::loadIndex, Plugin_Bank::loadPresetBankItem);

        EXPECT_EQ (bankBytes(), bank);
        EXPECT_EQ (editBuffer(), edit);
        EXPECT_EQ (model().currentHostProgram.get(), current);
    }
}

TEST_F (PresetBankPage, SavingReplacesAWholeFileOrKeepsTheOldOneAndSaysSo)
{
    // The old file is longer than the new one, so leftover bytes at its end would show in the
    // size.
    const auto file = write ("long.fxp", std::vector<juce::uint8> (5000, 0xAA));
    script->willChoose (file.getFullPathName());
    chooseFromMenu (Plugin_Bank::saveIndex, Plugin_Bank::savePresetItem);
    EXPECT_EQ (file.getSize(), 344) << "exactly the chunk's length";

    // A folder where the file should go: nothing can be written there.
    const auto blocked = folder.getChildFile ("blocked.fxp");
    ASSERT_TRUE (blocked.createDirectory());
    // A file inside the folder shows afterwards whether the folder was removed or replaced on the
    // way to the failure.
    ASSERT_TRUE (blocked.getChildFile ("keep.txt").replaceWithText ("kept"));
    script->willChoose (blocked.getFullPathName());
    chooseFromMenu (Plugin_Bank::saveIndex, Plugin_Bank::savePresetBankItem);

    EXPECT_TRUE (blocked.isDirectory());
    EXPECT_EQ (blocked.getChildFile ("keep.txt").loadFileAsString(), "kept");
    EXPECT_TRUE (shownMessage().contains ("blocked.fxp")) << shownMessage();
    EXPECT_TRUE (shownMessage().contains ("could not be written"));
    EXPECT_TRUE (page.prompt->okButton->isVisible());
    EXPECT_FALSE (page.prompt->cancelButton->isVisible());

    // The message has to be closed here, or the check after the cancelled save would still read
    // this one.
    page.prompt->okButton->mouseDown (mouseAt (*page.prompt->okButton, 5, 5));
    EXPECT_FALSE (page.prompt->isVisible());

    script->willCancel();
    chooseFromMenu (Plugin_Bank::saveIndex, Plugin_Bank::savePresetItem);
    EXPECT_EQ (shownMessage(), "") << "a cancel says nothing";
}

TEST_F (PresetBankPage, MalformedFilesChangeNothingAndSayWhy)
{
    // Builds a file of the given size from one fill byte and lays the header over its start. The
    // smaller of the two lengths is copied, so a size below the header's can't write past the end.
    auto withHeader = [] (const char* header, size_t size, juce::uint8 fill)
    {
        std::vector<juce::uint8> bytes (size, fill);
        std::memcpy (bytes.data(), header, std::min (size, std::strlen (header)));
        return bytes;
    };

    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    juce::Random random (31);
    auto randomBytes = [&random] (size_t size)
    {
        std::vector<juce::uint8> bytes (size);
        for (auto& b : bytes)
            b = (juce::uint8) random.nextInt (256);
        return bytes;
    };

    // A host's own saved state: the VST chunk framing around a bank chunk.
    juce::MemoryBlock hostState;
    bed.processor->getStateInformation (hostState);
    std::vector<juce::uint8> framed = withHeader ("CcnK\0\0\0\0FBCh", 60, 0);
    // The state itself is at least as long as a whole preset-bank chunk, so the file is not
    // refused for its length: the chunk starts 60 bytes in and not at the beginning.
    framed.insert (framed.end(), static_cast<const juce::uint8*> (hostState.getData()),
                   static_cast<const juce::uint8*> (hostState.getData()) + hostState.getSize());

    struct Case { const char* name; std::vector<juce::uint8> bytes; int item; };
    // The sizes sit right at the limits: 343 is one byte short of a preset, and 94823 one byte
    // short of the smallest bank. "other.fxp" has the right length but another version in its
    // header, and "bank.fxp" is a bank offered as a preset.
    const Case cases[] = {
        { "empty.fxp", {}, Plugin_Bank::loadPresetItem },
        { "one.fxp", { 0x5A }, Plugin_Bank::loadPresetItem },
        { "short.fxp", withHeader ("ZEB3KarvexSettingsVersion100", 343, 9), Plugin_Bank::loadPresetItem },
        { "other.fxp", withHeader ("ZEB3KarvexSettingsVersion200", 344, 9), Plugin_Bank::loadPresetItem },
        { "random.fxp", randomBytes (344), Plugin_Bank::loadPresetItem },
        { "bank.fxp", withHeader ("ZEB3KarvexBankVersion100", 95141, 9), Plugin_Bank::loadPresetItem },
        { "short.fxb", withHeader ("ZEB3KarvexBankVersion100", 94823, 9), Plugin_Bank::loadPresetBankItem },
        { "random.fxb", randomBytes (95141), Plugin_Bank::loadPresetBankItem },
        { "host.fxb", framed, Plugin_Bank::loadPresetBankItem },
    };

    // A selection other than the first row and a sound from entry 50 make an unwanted reset
    // visible.
    page.presetList->setSelectedRow (12);
    putProgramIntoEditBuffer (50);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bank = bankBytes();
        const auto edit = editBuffer();
        const int current = model().currentHostProgram.get();

        script->willChoose (write (c.name, c.bytes).getFullPathName());
        chooseFromMenu (Plugin_Bank::loadIndex, c.item);

        EXPECT_EQ (bankBytes(), bank);
        EXPECT_EQ (editBuffer(), edit);
        EXPECT_EQ (model().currentHostProgram.get(), current);
        EXPECT_EQ (page.presetList->selectedRow, 12);
        EXPECT_TRUE (shownMessage().startsWith ("\"" + juce::String (c.name) + "\" was not loaded: ")) << shownMessage();
        // Closes the message, so the next pass can't mistake this one for its own.
        page.textMsgOk (Plugin_Bank::messageRequestId, -1);
    }

    // This file is never written, so the name chosen in the dialog leads nowhere; that gets its
    // own wording.
    script->willChoose (folder.getChildFile ("missing.fxp").getFullPathName());
    chooseFromMenu (Plugin_Bank::loadIndex, Plugin_Bank::loadPresetItem);
    EXPECT_TRUE (shownMessage().contains ("not found"));
}

TEST_F (PresetBankPage, LongerAndPartialFilesAreTakenAsFarAsTheyGo)
{
    // A preset longer than its chunk: the first 344 bytes count.
    juce::MemoryBlock chunk;
    StateChunks::makeProgramChunk (juce::MemoryBlock (model().programBank->getProgram (77).data(), 316), chunk);
    std::vector<juce::uint8> longer (static_cast<const juce::uint8*> (chunk.getData()),
                                     static_cast<const juce::uint8*> (chunk.getData()) + chunk.getSize());
    // Grows the 344-byte chunk with 0xEE, which would show up in the edit buffer if anything past
    // the chunk were read.
    longer.resize (2000, 0xEE);
    script->willChoose (write ("long.fxp", longer).getFullPathName());
    chooseFromMenu (Plugin_Bank::loadIndex, Plugin_Bank::loadPresetItem);
    EXPECT_EQ (editBuffer(), juce::MemoryBlock (model().programBank->getProgram (77).data(), 316));
    EXPECT_EQ (shownMessage(), "");

    // Banks of 94,824 bytes (the entries alone) and of more than a chunk.
    juce::MemoryBlock state;
    // The name sets the saved bank apart from the factory bank that each pass below starts with.
    model().workingBank->renameProgram (0, "Partial");
    juce::MemoryBlock edit = editBuffer();
    StateChunks::appendBankChunk (state, *model().workingBank, edit, 0);
    std::vector<juce::uint8> bytes (static_cast<const juce::uint8*> (state.getData()),
                                    static_cast<const juce::uint8*> (state.getData()) + state.getSize());

    // 94824 is the 24-byte header and 300 * 316 bytes of entries, 95140 lacks just the last byte,
    // 95141 is the whole chunk, and 96000 has zeros after it.
    for (size_t size : { (size_t) 94824, (size_t) 95140, (size_t) 95141, (size_t) 96000 })
    {
        SCOPED_TRACE ((int) size);
        model().programBank->restoreFactoryBank();
        auto file = bytes;
        file.resize (size, 0);
        script->willChoose (write ("partial.fxb", file).getFullPathName());
        chooseFromMenu (Plugin_Bank::loadIndex, Plugin_Bank::loadPresetBankItem);
        EXPECT_EQ (model().programBank->getProgramName (0), "Partial");
        EXPECT_EQ (bankBytes(), model().workingBank->data);
        EXPECT_EQ (shownMessage(), "");
    }
}

TEST_F (PresetBankPage, PresetFileLimitsFollowTheChunkLayouts)
{
    // The parts are a 24-byte header, 300 programs, one more program for the edit buffer and a
    // last byte: 24 + 94800 + 316 + 1 = 95141. The minimum stops after the 300 programs.
    EXPECT_EQ (PresetFiles::readLimit (PresetFiles::Kind::presetBank), 24 + 300 * 316 + 316 + 1);
    EXPECT_EQ (PresetFiles::readLimit (PresetFiles::Kind::presetBank), 95141);
    EXPECT_EQ (PresetFiles::minimumSize (PresetFiles::Kind::presetBank), 94824);
    EXPECT_EQ (PresetFiles::readLimit (PresetFiles::Kind::preset), 344);

    // The host's state holds the bank chunk first; the preset-bank file is that chunk alone.
    juce::MemoryBlock state;
    bed.processor->getStateInformation (state);
    // Only a lower bound is checked, so the state may carry more after the bank chunk.
    EXPECT_GE (state.getSize(), (size_t) 95141);
}
