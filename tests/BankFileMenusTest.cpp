// The bank view's menus, answered through the scripted menu runner with files
// chosen through scripted dialogs: bank and data files loaded and saved, and
// the factory restore menu named by the model that runs.
#include "WindowDriving.h"

#include "librarian/BankComp.h"
#include "librarian/FileMan.h"
#include "model/Bank_Program.h"
#include "support/ScriptedFileDialogs.h"
#include "ui/editor/MsgCont.h"

using namespace karvex;
using namespace karvex::windowdriving;

namespace
{
// Menu item ids. The bank items are bases to which the bank index 0 to 2 is added: saveBank + 1 is
// 101, loadBank + 2 is 1002. The whole-data items follow directly after the three banks.
enum BankFileItem { saveBank = 100, saveData = 103, loadBank = 1000, loadData = 1003 };

// Opens the window with the bank list shown and routes both file choosers to one script, so that a
// test queues its answers, shows a menu and looks at the result. Files live in a folder of the
// test's own.
class BankFileMenusTest : public OpenWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (folder.createDirectory());
        OpenWindowTest::SetUp();
        main().toggleBankList();
        bed.drain();
        // The window gets a fresh chooser whose dialogs are then scripted; the returned script is
        // shared with the default dialogs set below.
        main().fileChooser = std::make_unique<FileMan>();
        dialogs = test::scriptDialogsOf (*main().fileChooser);

        // The data file's own chooser answers from the same script.
        FileMan::setDefaultDialogs ([d = dialogs] { return d->makeDialogs(); });
    }

    void TearDown() override
    {
        // The default is static and would hand this test's script to later tests if it stayed.
        FileMan::setDefaultDialogs ({});
        folder.deleteRecursively();
    }

    /** The bank-file menu answered with id and the dialog with path. */
    void fileMenu (int id, const juce::File& path)
    {
        // The path and the menu answer are queued first, because showing the menu uses both. No
        // drain follows, so the load or save is finished when the call returns.
        dialogs->willChoose (path.getFullPathName());
        bed.menus->answerNext (id);
        main().showBankFileMenu();
    }

    juce::File write (const juce::String& name, const juce::MemoryBlock& b)
    {
        auto f = folder.getChildFile (name);
        EXPECT_TRUE (f.replaceWithData (b.getData(), b.getSize()));
        return f;
    }

    /** n programs, each named after its index in the file. */
    juce::MemoryBlock programs (int n, size_t extra = 0)
    {
        // The block is zeroed, so everything after each name is 0. A non-zero extra makes the size
        // wrong on purpose.
        juce::MemoryBlock b ((size_t) n * Bank_Program::programSize + extra, true);
        auto* d = static_cast<juce::uint8*> (b.getData());
        for (int i = 0; i < n; ++i)
        {
            const auto name = ("File " + juce::String (i)).paddedRight (' ', 12);
            for (int c = 0; c < 12; ++c)
                d[i * Bank_Program::programSize + c] = (juce::uint8) name[c];
        }
        return b;
    }

    // A copy, so it stays a valid snapshot when the bank changes afterwards.
    juce::MemoryBlock bankBytes()
    {
        const auto& data = bed.model().workingBank->data;
        return juce::MemoryBlock (data.data(), data.size());
    }

    std::vector<juce::uint8> slot (int p)   { return bed.model().workingBank->getProgram (p); }
    // Gives an empty string when no box is open, which lets a test compare with "" to show that
    // nothing was reported.
    juce::String message()                  { return main().messageBox != nullptr ? main().messageBox->messageLabel->getText() : juce::String(); }

    // Picks a name not yet taken in the home directory; SetUp creates the folder, TearDown deletes
    // it.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                  .getNonexistentChildFile ("karvex-bank-menus", {}, false);
    std::shared_ptr<test::FileDialogScript> dialogs;
};

TEST_F (BankFileMenusTest, TheMenusShowTheirItems)
{
    // 0 is what a JUCE menu returns when it is dismissed, so the menu is recorded and nothing is
    // carried out.
    bed.menus->answerNext (0);
    main().showBankFileMenu();
    EXPECT_EQ (bed.menus->lastMenu(),
               "1003 Load Vespiral Data\n103 Save Vespiral Data\n-----\n"
               "> Load Program Bank to \n  1000 FACTORY 001-100\n  1001 FACTORY 101-200\n  1002 USER 201-300\n"
               "> Save Program Bank\n  100 FACTORY 001-100\n  101 FACTORY 101-200\n  102 USER 201-300");
    EXPECT_EQ (bed.menus->targets.back().getComponent(), &main().bankListView->fileButton);

    bed.menus->answerNext (0);
    main().showTransferMenu();
    EXPECT_EQ (bed.menus->lastMenu(),
               "> Receive Program Bank \n  1000 FACTORY 001-100\n  1001 FACTORY 101-200\n  1002 USER 201-300\n"
               "1003 Receive All Banks\n-----\n"
               "> Transmit Bank to:\n  100 FACTORY 001-100\n  101 FACTORY 101-200\n  102 USER 201-300\n"
               "103 Transmit All Programs");
    EXPECT_EQ (bed.menus->targets.back().getComponent(), &main().bankListView->midiButton);

    // Named by the model that runs, whatever the model menu chose since.
    for (int running : { 0, 1 })
    {
        // The two variants are always set to opposite values, so a title taken from the parameter
        // table would show the wrong name in both rounds.
        bed.model().modelVariant = (juce::uint8) running;
        bed.model().parameterTable.modelVariant = (juce::uint8) (1 - running);
        bed.menus->answerNext (0);
        main().showFactoryRestoreMenu();
        EXPECT_TRUE (bed.menus->lastMenu().startsWith (running == 1 ? "> Restore Vespiral Talvi Factory Presets from Bank: \n"
                                                                    : "> Restore Vespiral Factory Presets from Bank: \n"))
            << bed.menus->lastMenu();
    }
}

TEST_F (BankFileMenusTest, ABankFileFillsItsHundredSlotsAndAWrongSizeChangesNothing)
{
    const auto before = bankBytes();
    // 100 programs and one byte more, 31,601 bytes in all: refused as a whole, not cut to fit.
    fileMenu (loadBank + 2, write ("long.bnk", programs (100, 1)));
    EXPECT_EQ (bankBytes(), before);
    EXPECT_TRUE (message().contains ("long.bnk")) << message();

    fileMenu (loadBank + 2, write ("user.bnk", programs (100)));
    EXPECT_TRUE (bed.model().takeEvents().isEmpty());
    // Program i of the file lands in slot 200 + i, so the first and last names show up in 200 and
    // 299.
    EXPECT_EQ (bed.model().workingBank->getProgramName (200).trimEnd(), "File 0");
    EXPECT_EQ (bed.model().workingBank->getProgramName (299).trimEnd(), "File 99");
    // Slot 199 is the last one below the loaded bank and must keep its bytes.
    EXPECT_EQ (slot (199), std::vector<juce::uint8> ((const juce::uint8*) before.getData() + 199 * 316,
                                                     (const juce::uint8*) before.getData() + 200 * 316));
    // The grid is unfiltered, so row 250 is program 250, which came from index 50 of the file.
    EXPECT_EQ (main().bankListView->grid.getRowTexts (250).name.trimEnd(), "File 50");
}

TEST_F (BankFileMenusTest, ADataFileReplacesEveryProgramButNotTheEditBuffer)
{
    // Taken before the load, because replacing all 300 programs must leave the edited sound alone.
    const auto edit = bed.model().parameterTable.getProgramBlock();
    fileMenu (loadData, write ("all.dat", programs (300)));
    EXPECT_TRUE (bed.model().takeEvents().isEmpty());
    EXPECT_EQ (bankBytes(), programs (300));
    EXPECT_EQ (bed.model().parameterTable.getProgramBlock(), edit);
    EXPECT_NE (main().dataFileChooser, nullptr);
    // The last dialog asked for must carry the title of the data file's own chooser, not that of
    // the bank chooser.
    EXPECT_EQ (dialogs->requests.back().title, main().dataFileChooser->title);
}

TEST_F (BankFileMenusTest, SavedFilesLoadBackThroughTheMenus)
{
    // Bank 1 saved, then loaded into bank 2.
    const auto bankFile = folder.getChildFile ("factory2.bnk");
    fileMenu (saveBank + 1, bankFile);
    // 100 programs of 316 bytes with nothing around them.
    ASSERT_EQ (bankFile.getSize(), 31600);
    fileMenu (loadBank + 2, bankFile);
    for (int p : { 0, 57, 99 })
        EXPECT_EQ (slot (200 + p), slot (100 + p)) << p;

    // The whole bank saved, changed, and loaded back.
    const auto saved = bankBytes();
    const auto dataFile = folder.getChildFile ("all.dat");
    fileMenu (saveData, dataFile);
    fileMenu (loadBank, write ("other.bnk", programs (100)));
    // Confirms that loading other.bnk into slots 0 to 99 really changed the bank; otherwise the
    // comparison after the reload would prove nothing.
    ASSERT_NE (bankBytes(), saved);
    fileMenu (loadData, dataFile);
    EXPECT_EQ (bankBytes(), saved);

    // A cancelled save writes nothing.
    dialogs->willCancel();
    bed.menus->answerNext (saveData);
    main().showBankFileMenu();
    // The three files are factory2.bnk, all.dat and other.bnk, all from the steps above.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 3);
    EXPECT_EQ (message(), "");
}
} // namespace
