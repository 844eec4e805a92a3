// The file dialogs as the user meets them: what each kind offers, what a
// typed save name becomes, the question before an appended name replaces a
// file, and answers that arrive after their FileMan is gone.
#include "librarian/FileMan.h"
#include "model/Bank_Program.h"
#include "model/SettingsBlock.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace karvex;
using karvex::test::scriptDialogsOf;

namespace
{
using FileManDialogs = karvex::test::TempFolderTest;

// The length comes from strlen, so the terminating zero is not part of the block.
juce::MemoryBlock textBytes (const char* text)
{
    return juce::MemoryBlock (text, std::strlen (text));
}
} // namespace

// Mode 98 opens a load dialog and mode 99 a save dialog; the kind selects the patterns and the
// title. The flags depend on the mode alone in these rows: 5 for loading, 134 for saving.
TEST_F (FileManDialogs, EachKindOffersItsPatternsAndTitle)
{
    struct Case
    {
        int mode, kind;
        const char* patterns;
        const char* title;
        int flags;
    };

    // Each row runs after the one above on the same FileMan: an unknown kind
    // keeps the title before it.
    const Case cases[] = {
        { 98, 1,   "*.qzprg;*.syx;",  "Load Single Vespiral Program",  5 },
        { 98, 2,   "",                "Load Single Vespiral Program",  5 },
        { 99, 104, "*.qzlib;",        "Save Vespiral Program Library", 134 },
        { 98, 4,   "*.qzlib;*.qzubn;", "Load Vespiral Program Library", 5 },
        { 98, 6,   "*.qzdat;",        "Load Vespiral Data",            5 },
        { 99, 101, "*.qzprg;*.syx;",  "Save Vespiral Program",         134 },
        { 99, 70710, "*.png;",        "Save Picture PNG",              134 },
    };

    // One FileMan serves the whole table, because the row with kind 2 can only show the kept title
    // if the row before it has set one.
    FileMan fileMan;
    auto script = scriptDialogsOf (fileMan);

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("kind " + std::to_string (c.kind));
        // Queued before the dialog opens, so the answer arrives inside browseForFile and can be
        // checked right after the call.
        script->willCancel();
        bool answered = false;

        // The return value says that a dialog was opened, not how it ended: it is true here
        // although the callback receives false.
        EXPECT_TRUE (fileMan.browseForFile (c.mode, c.kind, "Untitled", [&] (bool ok) { answered = true; EXPECT_FALSE (ok); }));
        EXPECT_TRUE (answered);
        // Fatal, because back() on an empty list would be undefined.
        ASSERT_FALSE (script->requests.empty());
        EXPECT_EQ (script->requests.back().patterns, c.patterns);
        EXPECT_EQ (script->requests.back().title, c.title);
        EXPECT_EQ (fileMan.title, c.title);
        EXPECT_EQ (script->requests.back().flags, c.flags);
    }
}

TEST_F (FileManDialogs, OtherModesAnswerFalseWithoutADialog)
{
    FileMan fileMan;
    auto script = scriptDialogsOf (fileMan);

    // 97 and 100 lie directly beside the two valid modes.
    for (int mode : { 0, 97, 100 })
    {
        int answers = 0;
        // The callback still runs, once and with false, before the call returns, so a caller
        // waiting for its answer is not left hanging.
        EXPECT_FALSE (fileMan.browseForFile (mode, 1, {}, [&] (bool ok) { ++answers; EXPECT_FALSE (ok); }));
        EXPECT_EQ (answers, 1);
    }

    EXPECT_TRUE (script->requests.empty());
}

TEST_F (FileManDialogs, SaveDialogStartsInTheSettingsFolderWithTheNameAsOneFile)
{
    FileMan fileMan;
    auto script = scriptDialogsOf (fileMan);
    script->willCancel();

    // The slash in the proposed name would otherwise be read as a folder "Lead" with a file "Pad"
    // in it. The callback is empty, so the cancel must also cope with having nothing to call.
    fileMan.browseForFile (99, 111, "Lead/Pad", {});

    ASSERT_EQ (script->requests.size(), 1u);
    const auto initial = script->requests[0].initialFile;
    EXPECT_EQ (initial.getParentDirectory(), getSettingsFolder());
    EXPECT_EQ (initial.getFileName(), juce::File::createLegalFileName ("Lead/Pad"));
    // Checked apart from the line above, which only compares with JUCE's own cleaning of the name.
    EXPECT_FALSE (initial.getFileName().containsChar ('/'));
}

TEST_F (FileManDialogs, CancelKeepsTheEarlierPath)
{
    FileMan fileMan;
    auto script = scriptDialogsOf (fileMan);
    const auto earlier = folder.getChildFile ("first.fxb").getFullPathName();

    // This answer is used up by the first dialog. Nothing is queued for the second, which
    // therefore stays open until the explicit cancel below.
    script->willChoose (earlier);
    bool result = false;
    fileMan.browseForFile (99, 110, "x", [&] (bool ok) { result = ok; });
    EXPECT_TRUE (result);
    EXPECT_EQ (fileMan.chosenPath, earlier);

    // Answered later this time.
    fileMan.browseForFile (99, 110, "x", [&] (bool ok) { result = ok; });
    // Still the first dialog's result, since the second has not been answered yet.
    EXPECT_TRUE (result);
    ASSERT_TRUE (script->cancel());
    EXPECT_FALSE (result);
    // The cancel reports false but leaves the path of the last confirmed choice in place.
    EXPECT_EQ (fileMan.chosenPath, earlier);
}

TEST_F (FileManDialogs, TypedSaveNamesGetTheKindsExtension)
{
    struct Case
    {
        const char* typed;
        const char* chosen;
    };

    // Two or three characters after the last dot count as an extension and are kept; one or none
    // does not, so ".fxb" is added after "bank.x" and "bank.". A dot in a folder name does not
    // count either: "my.dir/bank" still gets its extension.
    const Case cases[] = {
        { "bank",        "bank.fxb" },
        { "bank.fxb",    "bank.fxb" },
        { "bank.xy",     "bank.xy" },
        { "bank.x",      "bank.x.fxb" },
        { "my.dir/bank", "my.dir/bank.fxb" },
        { "bank.",       "bank..fxb" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // A new FileMan for each row, so a path left from the row before cannot make a check pass.
        FileMan fileMan;
        auto script = scriptDialogsOf (fileMan);
        // Joined as plain text, so that the name arrives just as typed, with its trailing dot or
        // its folder part.
        script->willChoose (folder.getFullPathName() + "/" + c.typed);

        bool result = false;
        fileMan.browseForFile (99, 110, "Vespiral Preset Bank", [&] (bool ok) { result = ok; });

        EXPECT_TRUE (result);
        EXPECT_EQ (fileMan.chosenPath, folder.getFullPathName() + "/" + c.chosen);
        // None of the resulting names exists in the folder, so adding the extension gives no
        // reason to ask.
        EXPECT_TRUE (script->questions.empty());
    }
}

// The dialog only saw the name as typed. When "bank" becomes "bank.fxb", the file about to be
// replaced is one the user was never asked about, so FileMan has to put the question itself.
TEST_F (FileManDialogs, AppendedNameOverAnExistingFileAsksFirst)
{
    const auto existing = folder.getChildFile ("bank.fxb");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));

    struct Case
    {
        const char* typed;
        bool asked;
        bool reply;
        bool confirmed;
    };

    const Case cases[] = {
        { "bank",     true,  false, false },    // no is a cancel
        { "bank",     true,  true,  true },
        { "bank.fxb", false, false, true },     // the dialog itself asked about the name it saw
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.typed) + (c.reply ? " yes" : " no"));
        FileMan fileMan;
        auto script = scriptDialogsOf (fileMan);
        // A recognisable old path, which shows below whether a refusal left it untouched.
        fileMan.chosenPath = "earlier";
        script->willChoose (folder.getChildFile (c.typed).getFullPathName());

        int answers = 0;
        bool result = false;
        fileMan.browseForFile (99, 110, {}, [&] (bool ok) { ++answers; result = ok; });

        if (c.asked)
        {
            // Fatal, since the next line reads the first question. The question names the file
            // with its extension, not the typed name.
            ASSERT_EQ (script->questions.size(), 1u);
            EXPECT_EQ (script->questions[0], existing);
            EXPECT_EQ (answers, 0);     // nothing happens before the reply
            script->reply (c.reply);
        }

        // Exactly one answer on either path. In the row that expects no question nobody replies,
        // so an unexpected one would leave this at 0.
        EXPECT_EQ (answers, 1);
        EXPECT_EQ (result, c.confirmed);
        EXPECT_EQ (fileMan.chosenPath, c.confirmed ? existing.getFullPathName() : juce::String ("earlier"));
    }
}

// Follows a refusal through a whole save: "set" becomes "set.qzdat", which exists, and the queued
// no ends the operation before anything is written.
TEST_F (FileManDialogs, NoToReplacingWritesNothing)
{
    const auto existing = folder.getChildFile ("set.qzdat");
    ASSERT_TRUE (existing.replaceWithText ("keep me"));

    Bank_Program bank ("Working", 0);
    bank.restoreFactoryBank();

    FileMan fileMan;
    auto script = scriptDialogsOf (fileMan);
    script->willChoose (folder.getChildFile ("set").getFullPathName());
    script->willReply (false);

    // Both the choice and the reply are queued, so the result is filled in by the time
    // saveAllDataFile returns.
    FileSaveResult result;
    fileMan.saveAllDataFile (bank, "Vespiral Data", [&] (FileSaveResult r) { result = r; });

    EXPECT_TRUE (result.cancelled);
    EXPECT_FALSE (result.saved);
    // A refusal is the user's decision, not an error, so there is no message to show.
    EXPECT_TRUE (result.getMessage().isEmpty());
    EXPECT_EQ (existing.loadFileAsString(), "keep me");
    // Counts folders too, so a temporary file left behind by the save would be noticed.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (FileManDialogs, LoadFileGivesNothingForWhatIsNotAFile)
{
    const auto empty = folder.getChildFile ("empty.qzprg");
    ASSERT_TRUE (empty.create());
    const auto some = folder.getChildFile ("some.qzprg");
    ASSERT_TRUE (some.replaceWithText ("abc"));

    struct Case
    {
        const char* what;
        juce::String path;
        size_t size;
    };

    // An empty file gives the same size 0 as a missing one or a folder; the size alone cannot tell
    // them apart.
    const Case cases[] = {
        { "empty path", {},                                           0 },
        { "folder",     folder.getFullPathName(),                     0 },
        { "missing",    folder.getChildFile ("gone").getFullPathName(), 0 },
        { "empty file", empty.getFullPathName(),                      0 },
        { "a file",     some.getFullPathName(),                       3 },
    };

    FileMan fileMan;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Planted before each load, so that bytes from an earlier file would be seen if they
        // survived a failed load.
        fileMan.fileBytes = textBytes ("left over");
        EXPECT_EQ (fileMan.loadFile (c.path).getSize(), c.size);
        // The content is handed over only as the return value: the member ends up empty even for
        // the file that loads with 3 bytes.
        EXPECT_TRUE (fileMan.fileBytes.isEmpty());
    }
}

// The owner (a window holding its FileMan, or an operation's own FileMan) can
// be gone before the user answers: nothing may run then.
TEST_F (FileManDialogs, AnswersAfterTheOwnerIsGoneRunNothing)
{
    // This file is never created, so its existence at the end would prove that the abandoned save
    // ran after all.
    const auto target = folder.getChildFile ("late.qzdat");
    ASSERT_TRUE (folder.getChildFile ("late2.qzdat").replaceWithText ("keep me"));

    Bank_Program bank ("Working", 0);
    bank.restoreFactoryBank();
    int continuations = 0;

    // A load answered after the FileMan was deleted.
    {
        auto fileMan = std::make_unique<FileMan>();
        auto script = scriptDialogsOf (*fileMan);
        fileMan->loadAllDataFile ([&] (FileLoadResult) { ++continuations; });
        // No answer was queued, so the dialog is still open when its FileMan goes. The script is
        // held separately and can answer it afterwards.
        fileMan.reset();
        EXPECT_TRUE (script->choose (target.getFullPathName()));
    }

    // A save answered after the FileMan was deleted.
    {
        auto fileMan = std::make_unique<FileMan>();
        auto script = scriptDialogsOf (*fileMan);
        fileMan->saveAllDataFile (bank, "x", [&] (FileSaveResult) { ++continuations; });
        fileMan.reset();
        EXPECT_TRUE (script->choose (target.getFullPathName()));
    }

    // The question about an appended name answered after the deletion.
    {
        auto fileMan = std::make_unique<FileMan>();
        auto script = scriptDialogsOf (*fileMan);
        // "late2" gets ".qzdat" added and meets the file made above, which brings up the question.
        script->willChoose (folder.getChildFile ("late2").getFullPathName());
        fileMan->saveAllDataFile (bank, "x", [&] (FileSaveResult) { ++continuations; });
        // Fatal, because without an open question the rest of this block would test nothing.
        ASSERT_EQ (script->questionsOpen(), 1u);
        fileMan.reset();
        EXPECT_TRUE (script->reply (true));
    }

    // The continuations are not called even with a cancelled result, since what they refer to may
    // be gone together with the owner.
    EXPECT_EQ (continuations, 0);
    EXPECT_FALSE (target.exists());
    EXPECT_EQ (folder.getChildFile ("late2.qzdat").loadFileAsString(), "keep me");
}

TEST_F (FileManDialogs, ANewerDialogSupersedesAnOlderOne)
{
    FileMan fileMan;
    auto script = scriptDialogsOf (fileMan);
    int first = 0, second = 0;

    // Both dialogs are left open together; the script then gives "a" to the older one and "b" to
    // the newer one.
    fileMan.browseForFile (98, 1, {}, [&] (bool) { ++first; });
    fileMan.browseForFile (98, 3, {}, [&] (bool) { ++second; });

    script->choose (folder.getChildFile ("a").getFullPathName());
    script->choose (folder.getChildFile ("b").getFullPathName());

    // The older callback is dropped without even a false, and "a" does not reach chosenPath.
    EXPECT_EQ (first, 0);
    EXPECT_EQ (second, 1);
    EXPECT_EQ (fileMan.chosenPath, folder.getChildFile ("b").getFullPathName());
}

TEST_F (FileManDialogs, DefaultDialogsReachEveryNewFileMan)
{
    auto script = std::make_shared<karvex::test::FileDialogScript>();
    // The factory captures the shared script, which keeps it alive for as long as the default is
    // installed.
    FileMan::setDefaultDialogs ([script] { return script->makeDialogs(); });

    {
        // Built without scriptDialogsOf, so it can reach the script only through the default.
        FileMan fileMan;
        script->willCancel();
        fileMan.loadProgramBankFile ({});
    }

    // The default is static and outlives this test, so it is taken out again before later tests
    // create their own FileMan.
    FileMan::setDefaultDialogs ({});
    EXPECT_EQ (script->requests.size(), 1u);
}

// An operation's own FileMan may be deleted by the operation's continuation.
TEST_F (FileManDialogs, AFileManMayBeDeletedByItsOwnContinuation)
{
    const auto file = folder.getChildFile ("one.qzubn");
    // 31600 bytes are 100 records of 316 bytes, the size of one bank.
    ASSERT_TRUE (file.replaceWithData (std::vector<char> (31600, 'x').data(), 31600));

    // A plain pointer, because the continuation below does the deleting and a smart pointer would
    // delete a second time.
    auto* fileMan = new FileMan();
    auto script = scriptDialogsOf (*fileMan);
    bool taken = false;

    fileMan->loadProgramBankFile ([&taken, fileMan] (FileLoadResult r)
    {
        taken = r.taken();
        // Deleting comes last: the closure may be destroyed along with the FileMan, so none of its
        // captures is touched afterwards.
        delete fileMan;
    });

    EXPECT_TRUE (script->choose (file.getFullPathName()));
    EXPECT_TRUE (taken);
    // The script outlives the FileMan and confirms that the answered dialog was not left open.
    EXPECT_EQ (script->dialogsOpen(), 0u);
}
