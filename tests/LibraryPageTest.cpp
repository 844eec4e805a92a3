// The library page: its buttons, the Load From menu and the questions that
// decide whether the library is kept, appended to, replaced or cleared, the
// prompts for names, applying a selected program, the counts and the default
// library written when the page goes.
#include "LibraryTestSupport.h"
#include "WidgetTestSupport.h"

#include "librarian/FileMan.h"
#include "librarian/LibClass.h"
#include "model/Bank_Program.h"
#include "model/EventCode.h"
#include "plugin/KarvexAudioProcessor.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolderTest.h"
#include "ui/editor/MenuRunner.h"

#include <gtest/gtest.h>

#include <cstring>

using karvex::LibClass;
using karvex::ZysFile;
using namespace library_test;

namespace
{
// Collects the ids of the buttons reported to it, in order. It stands in for the manager, so the
// double-click test can tell that exactly one Done arrived.
struct LibraryPageDone : karvex::LibButListener
{
    void libButClicked (karvex::LibBut*, int id) override   { ids.push_back (id); }
    std::vector<int> ids;
};

// Builds the bytes that a saved library file should have: a 13-byte start marker, the records back
// to back, then a 13-byte end marker. There is no count or padding, so two records of 316 bytes
// give 13 + 632 + 13 = 658 bytes.
juce::MemoryBlock libraryImage (std::initializer_list<juce::MemoryBlock> records)
{
    juce::MemoryBlock image (karvex::libraryStartMarker, 13);
    const auto body = join (records);
    image.append (body.getData(), body.getSize());
    image.append (karvex::libraryEndMarker, 13);
    return image;
}

// The second argument is the record's category: the rename prompt opens with category 2 for Beta,
// and the count labels group by it. Tests rely on the four having different names and categories 1
// to 4.
const auto A = record ("Alpha", 1, 1);
const auto B = record ("Beta", 2, 2);
const auto C = record ("Gamma", 3, 3);
const auto D = record ("Delta", 4, 4);

// Each test gets a new fixture object, hence new dialog and menu scripts, but the processor is
// shared by the whole suite. Whatever a test writes into the processor's banks is still there for
// the next one, so a test that loads from a bank must fill that bank first.
class LibraryPage : public karvex::test::TempFolderTest
{
protected:
    static void SetUpTestSuite()      { processor = new karvex::KarvexAudioProcessor(); }
    static void TearDownTestSuite()   { delete processor; processor = nullptr; }

    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The factory holds its own reference to the script, so dialogs made later write to the
        // same object that the test reads. The setting is static to FileMan and outlives the
        // fixture, which is why TearDown has to put an empty one back.
        karvex::FileMan::setDefaultDialogs ([s = script] { return s->makeDialogs(); });
        // Gives the shared processor a known edit buffer again, because selecting a row in an
        // earlier test has overwritten it. The add test depends on this name and on category 5.
        processor->model.parameterTable.decodeProgram (record ("Current", 5, 50));
        // Throws away the events raised so far, so that a test looking for one finds only what its
        // own steps caused.
        processor->model.takeEvents();
    }

    void TearDown() override
    {
        karvex::FileMan::setDefaultDialogs ({});
        TempFolderTest::TearDown();
    }

    std::unique_ptr<LibClass> makePage()
    {
        auto page = std::make_unique<LibClass> (processor);
        // Child positions are relative to the page, so the offset of 50 does not enter the
        // coordinates that the tests check; only the size of 1000 x 528 does.
        page->setBounds (0, 50, 1000, 528);
        return page;
    }

    static void press (karvex::LibBut& button)   { widget_test::click (button, 5, 5, 5, 5); }

    /** Which of the eight buttons are shown, as a string of 0 and 1. */
    static std::string shown (LibClass& page)
    {
        std::string s;

        // Index order decides the place of a digit, so the expected strings read LOAD, SAVE,
        // CLEAR, APPLY, RENAME, DELETE, ADD, DONE from left to right.
        for (int i = 0; i < LibClass::buttonCount; ++i)
            s += page.getButton (i).isVisible() ? '1' : '0';

        return s;
    }

    // Both checks are needed. The page has no prompt object until one is made, and a dismissed
    // prompt stays allocated but hidden, so a pointer that is not null does not mean that a
    // question is open.
    static bool promptShown (LibClass& page)   { return page.prompt != nullptr && page.prompt->isVisible(); }

    static juce::String promptMessage (LibClass& page)
    {
        // An empty string stands for no open prompt, so a comparison with an expected message
        // fails in the ordinary way instead of reading through a null pointer.
        return promptShown (page) ? page.prompt->messageLabel->getText() : juce::String();
    }

    /** Presses a prompt button by its caption: 'Y' the OK button, 'N' the NO
        button, 'C' Cancel. */
    static void answer (LibClass& page, char which)
    {
        // A failed ASSERT returns from this helper only, not from the test that called it. The
        // caller goes on, with the failure already recorded.
        ASSERT_TRUE (promptShown (page));
        auto& p = *page.prompt;
        // Any letter other than Y and N presses Cancel. A notice that only informs shows the NO
        // button with the caption OK, so such a notice is dismissed with 'N', not with 'Y'.
        press (which == 'Y' ? *p.okButton : which == 'N' ? *p.noButton : *p.cancelButton);
    }

    /** A menu entry chosen from LOAD. */
    void load (LibClass& page, int entry)
    {
        // The choice must be queued before the press, because the press itself opens the menu and
        // takes its answer from the runner. The entry is the numeric id of the menu item, such as
        // 1000 for the first hundred of the working bank.
        menus->answerNext (entry);
        press (page.getButton (LibClass::loadButton));
    }

    std::shared_ptr<karvex::test::FileDialogScript> script = std::make_shared<karvex::test::FileDialogScript>();
    std::shared_ptr<karvex::ScriptedMenuRunner> menus = std::make_shared<karvex::ScriptedMenuRunner>();
    // Must stay declared after menus: members are initialised in the order of their declaration,
    // and this one takes the pointer that menus holds.
    karvex::ScopedMenuRunner installedMenus { menus };

    static inline karvex::KarvexAudioProcessor* processor = nullptr;
};
} // namespace

//==============================================================================
TEST_F (LibraryPage, ButtonsShowWhatTheLibraryAllows)
{
    auto page = makePage();

    // Places in a page of 1000 x 528.
    const std::pair<int, juce::Point<int>> places[] = {
        { LibClass::loadButton, { 880, 10 } },       { LibClass::saveButton, { 880, 50 } },
        { LibClass::clearAllButton, { 880, 90 } },   { LibClass::addCurrentButton, { 880, 318 } },
        { LibClass::deleteButton, { 880, 358 } },    { LibClass::renameButton, { 880, 398 } },
        { LibClass::doneButton, { 880, 488 } },
    };

    for (const auto& [i, at] : places)
        EXPECT_EQ (page->getButton (i).getPosition(), at) << i;

    EXPECT_EQ (page->helpLabel->getPosition(), juce::Point<int> (400, 498));
    EXPECT_EQ (page->list->getBounds(), juce::Rectangle<int> (20, 10, 334, 510));

    //                         LOAD SAVE CLEAR APPLY RENAME DELETE ADD DONE
    EXPECT_EQ (shown (*page), "10000011");

    press (page->getButton (LibClass::addCurrentButton));
    answer (*page, 'Y');
    ASSERT_EQ (page->list->getNumPrograms(), 1);
    EXPECT_EQ (page->list->selectedProgram, 0);
    // SAVE and CLEAR appear because the list now shows a row, RENAME and DELETE because that row
    // is selected. APPLY stays hidden even with a selection.
    EXPECT_EQ (shown (*page), "11101111");

    // Choosing a filter category clears the selection.
    page->categoryChosen (5);
    // The added program kept category 5 from the edit buffer set in SetUp, so this filter still
    // shows it and only the selection is lost.
    EXPECT_EQ (page->list->getNumRows(), 1);
    EXPECT_EQ (shown (*page), "11100011");

    // A category that no program has: no rows, although the library holds one.
    page->categoryChosen (2);
    EXPECT_EQ (shown (*page), "10000011");
    EXPECT_EQ (page->titleLabel->getText(), processor->model.parameterTable.getCategoryName (2));

    page->categoryChosen (karvex::CatContainer::allPrograms);
    EXPECT_EQ (page->titleLabel->getText(), "");
    // Going back to all programs brings the row back, and SAVE and CLEAR with it, but not the
    // selection.
    EXPECT_EQ (shown (*page), "11100011");

    // The help line follows the mouse over the buttons.
    auto& save = page->getButton (LibClass::saveButton);
    save.mouseEnter (widget_test::mouseAt (save, 5, 5));
    EXPECT_EQ (page->helpLabel->getText(), "Save Library File");
    save.mouseExit (widget_test::mouseAt (save, 500, 5));
    EXPECT_EQ (page->helpLabel->getText(), "");
}

//==============================================================================
namespace
{
// What happens at the save dialog. With none, no dialog is expected to open; fail means that a
// path is chosen but cannot be written.
enum class Save { none, confirm, cancel, fail };
enum class Outcome { keep, append, replace, clear };

// One path through the questions. For example, "NY" with Save::confirm declines to append, agrees
// to save, picks a file in the dialog, and should end with the library replaced by the import.
struct FlowCase
{
    const char* name;
    int entry;                  // a Load From entry, or 0 for CLEAR ALL
    // One letter per prompt, in the order in which the prompts appear, as taken by answer().
    const char* answers;
    Save save;
    Outcome outcome;
};
} // namespace

// Runs each path from the same library of A and B. The rule behind the table is that a library is
// given up only after its save succeeded or was declined: a cancelled dialog or a failed write
// must end in Outcome::keep, just like Cancel.
TEST_F (LibraryPage, EveryAnswerDoesWhatItSays)
{
    const FlowCase cases[] = {
        { "append",                       LibClass::fromLibraryFile, "Y",  Save::none,    Outcome::append },
        { "no, save confirmed",           LibClass::fromLibraryFile, "NY", Save::confirm, Outcome::replace },
        { "no, save cancelled",           LibClass::fromLibraryFile, "NY", Save::cancel,  Outcome::keep },
        { "no, save failed",              LibClass::fromLibraryFile, "NY", Save::fail,    Outcome::keep },
        { "no, no",                       LibClass::fromLibraryFile, "NN", Save::none,    Outcome::replace },
        { "no, cancel",                   LibClass::fromLibraryFile, "NC", Save::none,    Outcome::keep },
        { "cancel",                       LibClass::fromLibraryFile, "C",  Save::none,    Outcome::keep },
        { "working bank, append",         LibClass::fromWorkingBank, "Y",  Save::none,    Outcome::append },
        { "clear, save confirmed",        0,                         "Y",  Save::confirm, Outcome::clear },
        { "clear, save cancelled",        0,                         "Y",  Save::cancel,  Outcome::keep },
        { "clear, save failed",           0,                         "Y",  Save::fail,    Outcome::keep },
        { "clear, no",                    0,                         "N",  Save::none,    Outcome::clear },
        { "clear, cancel",                0,                         "C",  Save::none,    Outcome::keep },
    };

    // The lambda keeps one block alive while both ends of the range are taken from it. Two
    // separate calls of libraryImage would give pointers into two different blocks.
    const auto imported = write ("import.qzlib", [] { const auto b = libraryImage ({ C, D }); return std::vector<juce::uint8> ((const juce::uint8*) b.getData(), (const juce::uint8*) b.getData() + b.getSize()); }());
    // A plain file used further down as if it were a folder. Nothing can be created beneath a
    // file, so choosing a path inside it makes the save fail.
    const auto blocker = write ("blocker", { 1 });
    auto& bank = *processor->model.workingBank;
    // Zeroing the bank first removes what earlier tests left. C and D fill the first two slots,
    // and the other 98 of the entry's hundred are identical empty records that are imported once,
    // so three programs are pending.
    bank.data.assign ((size_t) karvex::Bank_Program::bankSize, 0);
    std::memcpy (bank.data.data(), C.getData(), 316);
    std::memcpy (bank.data.data() + 316, D.getData(), 316);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new page per case means that no prompt, pending import or library path is carried over
        // from the case before.
        auto page = makePage();
        fill (*page->list, { A, B });
        const auto saved = folder.getChildFile ("saved.qzlib");
        // Removed before each case, so that the check for its existence further down speaks for
        // this case alone.
        saved.deleteFile();

        if (c.entry == LibClass::fromLibraryFile)
            script->willChoose (imported.getFullPathName());

        if (c.entry != 0)
            load (*page, c.entry);
        else
            press (page->getButton (LibClass::clearAllButton));

        EXPECT_EQ (promptMessage (*page), c.entry != 0 ? "Append Programs?" : "Save Current Library?");
        // The imported records wait in a pending list until the question is answered, so they are
        // read here, before the first answer. The keep cases compare against this copy, since
        // backing out leaves the pending list as it was.
        const auto pendingBefore = pendingOf (*page->list);

        for (const char* a = c.answers; *a != 0; ++a)
        {
            // Tells whether this Y answers a save question. When loading, the first letter answers
            // "Append Programs?", so only a later Y saves; for CLEAR ALL the first question is
            // already the save. Thus "Y" saves when clearing but not when appending, and "NY"
            // saves at its second letter.
            const bool savesNext = *a == 'Y' && (a != c.answers || c.entry == 0);

            // The dialog's answer is queued before the press that opens it. With nothing queued
            // the dialog would stay open, and the check on open dialogs at the end of the case
            // would fail.
            if (savesNext && c.save == Save::confirm)   script->willChoose (saved.getFullPathName());
            if (savesNext && c.save == Save::cancel)    script->willCancel();
            if (savesNext && c.save == Save::fail)      script->willChoose (blocker.getChildFile ("x.qzlib").getFullPathName());

            answer (*page, *a);

            if (a == c.answers && *a == 'N' && c.entry != 0)
            {
                EXPECT_EQ (promptMessage (*page), "Save the Current Library?");
            }
        }

        const auto all = programsOf (*page->list);

        switch (c.outcome)
        {
            case Outcome::keep:     EXPECT_EQ (all, join ({ A, B })); EXPECT_EQ (pendingOf (*page->list), pendingBefore); break;
            // From the file this is 2 + 632 / 316 = 4 programs; from the working bank it is 2 + 3
            // = 5, because of the empty record. The next two checks therefore compare only the
            // first four records: 632 bytes of the old library, then 632 bytes of C and D.
            case Outcome::append:   EXPECT_EQ (page->list->getNumPrograms(), 2 + (int) pendingBefore.getSize() / 316);
                                    EXPECT_EQ (juce::MemoryBlock (all.begin(), 632), join ({ A, B }));
                                    EXPECT_EQ (juce::MemoryBlock (all.begin() + 632, 632), join ({ C, D })); break;
            case Outcome::replace:  EXPECT_EQ (all, join ({ C, D })); break;
            case Outcome::clear:    EXPECT_EQ (page->list->getNumPrograms(), 0); break;
        }

        // Also shows that cases without a confirmed save leave no file behind.
        EXPECT_EQ (saved.existsAsFile(), c.save == Save::confirm);

        if (c.save == Save::confirm)
        {
            juce::MemoryBlock written;
            saved.loadFileAsData (written);
            // The file must hold A and B even where the library has since been replaced or
            // cleared, which proves that the save is made before the library is changed.
            EXPECT_EQ (written, libraryImage ({ A, B }));
            EXPECT_EQ (page->list->libraryPath, saved.getFullPathName());
        }

        // After a failed write the prompt is open again, now with the error in place of a
        // question. On all other paths it must be closed.
        if (c.save == Save::fail)
            EXPECT_TRUE (promptMessage (*page).contains ("could not be written")) << promptMessage (*page);
        else
            EXPECT_FALSE (promptShown (*page));

        // Only LOAD, SAVE and CLEAR are compared, since these three depend on the rows and not on
        // a selection.
        EXPECT_EQ (shown (*page).substr (0, 3), page->list->getNumRows() > 0 ? "111" : "100");
        EXPECT_EQ (script->dialogsOpen(), 0u);
    }
}

// With nothing to lose there is nothing to ask, so imports from a file, from the working bank and
// from the Program Bank must each go straight into the library.
TEST_F (LibraryPage, AnyLoadIntoAnEmptyLibraryReplacesItWithoutAQuestion)
{
    const auto imported = write ("import.qzlib", [] { const auto b = libraryImage ({ C, D }); return std::vector<juce::uint8> ((const juce::uint8*) b.getData(), (const juce::uint8*) b.getData() + b.getSize()); }());
    auto& bank = *processor->model.workingBank;
    bank.data.assign ((size_t) karvex::Bank_Program::bankSize, 0);
    // The record at index n starts at byte n * 316. Indices 100 and 199 are the first and last of
    // the second hundred, so both ends of the range are tested.
    std::memcpy (bank.data.data() + 100 * 316, A.getData(), 316);
    std::memcpy (bank.data.data() + 150 * 316, B.getData(), 316);
    std::memcpy (bank.data.data() + 199 * 316, A.getData(), 316);     // a duplicate
    std::memcpy (bank.data.data() + 200 * 316, C.getData(), 316);     // beyond the entry's hundred

    {
        auto page = makePage();
        script->willChoose (imported.getFullPathName());
        load (*page, LibClass::fromLibraryFile);
        EXPECT_FALSE (promptShown (*page));
        EXPECT_EQ (programsOf (*page->list), join ({ C, D }));
        EXPECT_EQ (shown (*page), "11100011");
        EXPECT_EQ (script->requests.back().patterns, "*.qzlib;*.qzubn;");
        page->list->clearAll();
    }

    {
        // "FACTORY 101-200": programs 100-199, the duplicate once.
        auto page = makePage();
        load (*page, LibClass::fromWorkingBank + 1);
        EXPECT_FALSE (promptShown (*page));
        // Alpha from slot 100, the empty record first met in slot 101, and Beta from slot 150.
        // Programs keep the order in which they are first met, which is why Beta is at index 2
        // below.
        ASSERT_EQ (page->list->getNumPrograms(), 3);
        EXPECT_EQ (page->list->getProgramName (0), "Alpha       ");
        EXPECT_EQ (page->list->getProgramName (2), "Beta        ");
        // Slot 200 belongs to the next menu entry, so finding Gamma here would mean that the range
        // runs one slot too far.
        EXPECT_FALSE (ZysFile::containsProgram (page->list->programs, (const juce::uint8*) C.getData()));
        page->list->clearAll();
    }

    {
        // The Program Bank's 300 programs, all different.
        auto& programBank = *processor->model.programBank;
        programBank.data.assign ((size_t) karvex::Bank_Program::bankSize, 0);

        // Spreads the index over two bytes of seven bits, as one such byte could tell only 128
        // records apart: 200 becomes 72 and 1. The name bytes stay zero in all 300, so the import
        // must compare more than names when it drops duplicates.
        for (int i = 0; i < 300; ++i)
            programBank.data[(size_t) i * 316 + 20] = (juce::uint8) (i & 0x7f), programBank.data[(size_t) i * 316 + 21] = (juce::uint8) (i >> 7);

        auto page = makePage();
        load (*page, LibClass::fromProgramBank);
        EXPECT_FALSE (promptShown (*page));
        EXPECT_EQ (page->list->getNumPrograms(), 300);
        page->list->clearAll();
    }

    // The number before each caption is the id that load() answers with. The three entries from
    // 1000 to 1002 each cover a hundred slots of the working bank, which is why fromWorkingBank +
    // 1 selects the second hundred.
    EXPECT_EQ (menus->lastMenu(), "200 From Library File\n300 From Program Bank File\n-----\n1000 Load From FACTORY 001-100\n"
                                  "1001 Load From FACTORY 101-200\n1002 Load From USER 201-300\n-----\n777 Import from FX Preset Bank");
}

TEST_F (LibraryPage, RefusedOrEmptyImportsLeaveTheLibraryAsItWas)
{
    const auto notALibrary = write ("plain.qzlib", std::vector<juce::uint8> (700, 7));
    // The start marker is enough for the file to be accepted as a library, but no record follows
    // it. That makes it an import of nothing, unlike the file above, which is refused.
    const auto markerOnly = write ("empty.qzlib", std::vector<juce::uint8> (karvex::libraryStartMarker, karvex::libraryStartMarker + 13));

    // A refused file is told, and nothing is asked.
    {
        auto page = makePage();
        fill (*page->list, { A, B });
        script->willChoose (notALibrary.getFullPathName());
        load (*page, LibClass::fromLibraryFile);
        EXPECT_TRUE (promptMessage (*page).contains ("\"plain.qzlib\" was not loaded")) << promptMessage (*page);
        // With OK and Cancel hidden, the only way to close the notice is the NO button, hence the
        // 'N' below.
        EXPECT_FALSE (page->prompt->okButton->isVisible());
        EXPECT_FALSE (page->prompt->cancelButton->isVisible());
        answer (*page, 'N');
        EXPECT_FALSE (promptShown (*page));
        EXPECT_EQ (programsOf (*page->list), join ({ A, B }));

        // A cancelled dialog says and asks nothing.
        script->willCancel();
        load (*page, LibClass::fromLibraryFile);
        EXPECT_FALSE (promptShown (*page));
        EXPECT_EQ (page->list->getNumPendingPrograms(), 0);
    }

    // A file that yields nothing still asks; every answer keeps the library.
    for (const char* answers : { "Y", "NN", "NY", "C" })
    {
        SCOPED_TRACE (answers);
        auto page = makePage();
        fill (*page->list, { A, B });
        script->willChoose (markerOnly.getFullPathName());
        load (*page, LibClass::fromLibraryFile);
        EXPECT_EQ (promptMessage (*page), "Append Programs?");
        // Counted after the import dialog has been used, so that one more request can only be the
        // save dialog.
        const auto dialogs = script->requests.size();

        if (juce::String (answers) == "NY")
            script->willChoose (folder.getChildFile ("kept.qzlib").getFullPathName());

        for (const char* a = answers; *a != 0; ++a)
            answer (*page, *a);

        // Even "NN", which replaces the library when the import holds programs, must not replace
        // it with nothing.
        EXPECT_EQ (programsOf (*page->list), join ({ A, B }));

        if (juce::String (answers) == "NY")
        {
            EXPECT_EQ (script->requests.size(), dialogs + 1);     // the save dialog still opens
            EXPECT_TRUE (folder.getChildFile ("kept.qzlib").existsAsFile());
        }
    }
}

//==============================================================================
TEST_F (LibraryPage, AddCurrentNamesAndRefusesDuplicates)
{
    auto page = makePage();

    press (page->getButton (LibClass::addCurrentButton));
    EXPECT_EQ (promptMessage (*page), "Program name:");
    EXPECT_TRUE (page->prompt->editor->isVisible());
    EXPECT_EQ (page->prompt->editor->getText(), "Current");
    EXPECT_EQ (page->prompt->category, 5);
    // An emptied name is accepted when adding and becomes "Untitled", whereas renaming treats it
    // as no change.
    page->prompt->editor->setText ("");
    page->prompt->category = 3;
    answer (*page, 'Y');
    EXPECT_FALSE (promptShown (*page));
    ASSERT_EQ (page->list->getNumPrograms(), 1);
    // Names are stored in twelve characters and padded with spaces, here eight letters and four
    // spaces. The category follows directly as byte 12 of the record.
    EXPECT_EQ (page->list->getProgramName (0), "Untitled    ");
    EXPECT_EQ (page->list->programs[12], 3);

    // Selecting the new program applied it: the edit buffer is that record now.
    auto current = processor->model.parameterTable.getProgramBlock();
    // The library holds a single program, so all of its bytes can be compared with the one block
    // of the edit buffer.
    EXPECT_EQ (current, programsOf (*page->list));

    // The edit buffer now equals the stored record, so this press finds the duplicate at once and
    // shows the notice without first asking for a name.
    press (page->getButton (LibClass::addCurrentButton));
    EXPECT_EQ (promptMessage (*page), "Untitled Program already exists in the library.");
    EXPECT_FALSE (page->prompt->okButton->isVisible());
    EXPECT_FALSE (page->prompt->cancelButton->isVisible());
    EXPECT_TRUE (page->prompt->noButton->isVisible());
    EXPECT_EQ (page->prompt->noButton->caption, "OK");
    answer (*page, 'N');
    EXPECT_FALSE (promptShown (*page));
    EXPECT_EQ (page->list->getNumPrograms(), 1);
}

TEST_F (LibraryPage, RenameAndDeleteTheSelectedProgram)
{
    auto page = makePage();
    fill (*page->list, { A, B, C });
    // Leaves 4 as the category chosen last and then shows all programs. The rename below moves
    // Beta into category 4, so if the page refreshed by that last choice instead of by the current
    // mode, one row would remain instead of three.
    page->categoryChosen (4);                               // the filter's last choice
    page->categoryChosen (karvex::CatContainer::allPrograms);
    page->list->selectRow (1);

    press (page->getButton (LibClass::renameButton));
    EXPECT_EQ (promptMessage (*page), "Rename Beta:");
    EXPECT_EQ (page->prompt->editor->getText(), "Beta        ");
    EXPECT_EQ (page->prompt->category, 2);
    page->prompt->editor->setText ("Bravo");
    page->prompt->category = 4;
    answer (*page, 'Y');

    EXPECT_EQ (page->list->getProgramName (1), "Bravo       ");
    // The second record starts at byte 316, and its category is at offset 12 within it.
    EXPECT_EQ (page->list->programs[316 + 12], 4);

    // Renamed while all programs were shown: they still are.
    EXPECT_EQ (page->list->filterMode, 0);
    EXPECT_EQ (page->list->getNumRows(), 3);
    EXPECT_EQ (page->titleLabel->getText(), "");

    // Under a category, the list keeps showing that category.
    page->categoryChosen (4);
    // Rows count only what the filter shows. Row 0 here is Bravo, the sole program in category 4,
    // although it is program 1 of the library.
    page->list->selectRow (0);
    press (page->getButton (LibClass::renameButton));
    page->prompt->editor->setText ("Bravissimo");
    page->prompt->category = 4;
    answer (*page, 'Y');
    EXPECT_EQ (page->list->filterMode, 1);
    EXPECT_EQ (page->list->filterCategory, 4);
    EXPECT_EQ (page->list->getNumRows(), 1);
    EXPECT_EQ (page->titleLabel->getText(), processor->model.parameterTable.getCategoryName (4));

    // An empty name changes nothing.
    page->list->selectRow (0);
    press (page->getButton (LibClass::renameButton));
    page->prompt->editor->setText ("");
    answer (*page, 'Y');
    EXPECT_EQ (page->list->getProgramName (1), "Bravissimo  ");

    page->list->selectRow (0);
    press (page->getButton (LibClass::deleteButton));
    EXPECT_EQ (promptMessage (*page), "Delete Bravissimo ?");
    answer (*page, 'C');
    EXPECT_EQ (page->list->getNumPrograms(), 3);

    page->list->selectRow (0);
    press (page->getButton (LibClass::deleteButton));
    answer (*page, 'Y');
    EXPECT_EQ (programsOf (*page->list), join ({ A, C }));
    EXPECT_EQ (shown (*page), "10000011");                  // none of category 4 left
}

TEST_F (LibraryPage, SelectingARowLoadsItsProgramAndADoubleClickClosesTheWindow)
{
    auto page = makePage();
    LibraryPageDone manager;
    // The listener is attached to the Done button itself, so the double click is seen only if the
    // page passes it on through that button.
    page->getButton (LibClass::doneButton).addListener (&manager);
    fill (*page->list, { A, B });
    // Filling the list may have raised events. They are dropped here so that the ProgramLoaded
    // event found below comes from the click.
    processor->model.takeEvents();

    // With rows 34 pixels high, y = 34 + 17 is the middle of the second row, which is program 1.
    widget_test::click (*page->list, 100, 34 + 17, 100, 34 + 17);
    ASSERT_EQ (page->list->selectedProgram, 1);
    EXPECT_EQ (processor->model.parameterTable.getProgramName(), "Beta        ");
    EXPECT_TRUE (processor->model.takeEvents().contains (karvex::EventCode::make (karvex::EventCode::ProgramLoaded, 0)));

    page->list->mouseDoubleClick (widget_test::mouseAt (*page->list, 100, 17, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ (manager.ids, std::vector<int> { LibClass::doneId });

    // The manager's Up and Down keys move the selection, which applies it.
    page->list->rebuildVisibleRows (0);
    // The rebuild left no row selected, and from there one step down lands on the first row, not
    // the second.
    EXPECT_TRUE (page->moveSelection (1));
    EXPECT_EQ (page->list->selectedProgram, 0);
    EXPECT_EQ (processor->model.parameterTable.getProgramName(), "Alpha       ");
    page->moveSelection (1);
    page->moveSelection (1);                                // past the last row: stays
    EXPECT_EQ (page->list->selectedProgram, 1);
    page->moveSelection (-1);
    EXPECT_EQ (page->list->selectedProgram, 0);

    // A press on the page itself chooses no filter: all programs stay shown.
    page->mouseDown (widget_test::mouseAt (*page, 380, 300));
    EXPECT_EQ (page->list->filterMode, 0);
    EXPECT_EQ (page->list->getNumRows(), 2);
}

TEST_F (LibraryPage, CountLabelsFollowTheLibrary)
{
    auto page = makePage();
    fill (*page->list, { A, B, C, record ("Other", 1, 9) });
    // Labels 1 to 3 count their categories, with Alpha and Other together in the first. A category
    // without programs gets an empty label, not a zero, while the last label states the total even
    // when it is 0.
    const char* expected[] = { "", "2", "1", "1", "", "", "", "", "Size: 4" };

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (page->filter->getCountLabel (i).getText(), expected[i]) << i;

    page->list->clearAll();
    EXPECT_EQ (page->filter->getCountLabel (1).getText(), "");
    EXPECT_EQ (page->filter->getCountLabel (8).getText(), "Size: 0");
}

//==============================================================================
TEST_F (LibraryPage, TheDefaultLibraryOutlivesThePage)
{
    const auto file = karvex::getDefaultLibraryFile();
    // The file is written directly rather than by a page, so its folder has to be created first.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    const auto three = libraryImage ({ A, B, C });
    ASSERT_TRUE (file.replaceWithData (three.getData(), three.getSize()));

    {
        auto page = makePage();
        page->loadDefaultLibrary();
        EXPECT_EQ (programsOf (*page->list), join ({ A, B, C }));
        EXPECT_EQ (page->filter->getCountLabel (8).getText(), "Size: 3");
        EXPECT_FALSE (promptShown (*page));
        // No save is asked for after this. The new program reaches the file only because the page
        // writes the default library when it is destroyed at the end of this block.
        page->list->addProgram ("Delta", D);
    }

    // 13 + 4 * 316 + 13 bytes: the three loaded programs and the added one.
    EXPECT_EQ (file.getSize(), 1290);

    {
        auto page = makePage();
        page->loadDefaultLibrary();
        EXPECT_EQ (page->list->getNumPrograms(), 4);
        page->list->clearAll();
    }

    EXPECT_EQ (file.getSize(), 26);                         // cleared: the markers alone

    // A default file that cannot be read is told, and left alone; the
    // library goes beside it.
    const std::vector<juce::uint8> foreign (900, 0x55);
    ASSERT_TRUE (file.replaceWithData (foreign.data(), foreign.size()));

    {
        auto page = makePage();
        page->loadDefaultLibrary();
        EXPECT_TRUE (promptMessage (*page).contains ("default_Lib.qzlib")) << promptMessage (*page);
        EXPECT_EQ (page->list->getNumPrograms(), 0);
        // Gives the page something to write when it goes, so that the block shows where the
        // library ends up if the default file could not be read.
        fill (*page->list, { A });
    }

    juce::MemoryBlock after;
    file.loadFileAsData (after);
    EXPECT_EQ (after, juce::MemoryBlock (foreign.data(), foreign.size()));
    EXPECT_EQ (file.getSiblingFile ("default_Lib kept.qzlib").getSize(), 13 + 316 + 13);

    // No default file: the page starts empty and says nothing.
    file.deleteFile();
    auto page = makePage();
    // The file kept beside the default one was not deleted in this test, yet the page stays empty:
    // it does not fall back to that file.
    page->loadDefaultLibrary();
    EXPECT_EQ (page->list->getNumPrograms(), 0);
    EXPECT_FALSE (promptShown (*page));
}

//==============================================================================
// The Instrument's window loads the factory programs into the library while
// the Control's adds its current program; both windows close, in either
// order, and the next window finds both in the default library.
TEST_F (LibraryPage, AnInstrumentAndAControlWindowBothKeepTheirPrograms)
{
    const auto file = karvex::getDefaultLibraryFile();
    const auto factory = join ({ A, B, C });
    auto& bank = *processor->model.workingBank;
    bank.data.assign ((size_t) karvex::Bank_Program::bankSize, 0);
    std::memcpy (bank.data.data(), factory.getData(), factory.getSize());

    // A second processor with its own model, so the two windows have nothing in common but the
    // default library file.
    karvex::KarvexAudioProcessor control (karvex::BuildVariant::control);
    control.model.parameterTable.decodeProgram (D);

    for (const bool instrumentClosesFirst : { true, false })
    {
        SCOPED_TRACE (instrumentClosesFirst ? "the Instrument's window closed first" : "the Control's window closed first");
        file.deleteFile();

        auto instrumentPage = makePage();
        instrumentPage->loadDefaultLibrary();
        auto controlPage = std::make_unique<LibClass> (&control);
        controlPage->setBounds (0, 50, 1000, 528);
        // Both pages load while the file does not exist and so start empty. Neither knows of the
        // other's programs, and the page that closes last must therefore merge with the file
        // instead of overwriting it.
        controlPage->loadDefaultLibrary();

        load (*instrumentPage, LibClass::fromWorkingBank);
        ASSERT_EQ (instrumentPage->list->getNumPrograms(), 4);     // the three and the empty program

        press (controlPage->getButton (LibClass::addCurrentButton));
        controlPage->prompt->editor->setText ("CtrlProg");
        answer (*controlPage, 'Y');
        ASSERT_EQ (controlPage->list->getNumPrograms(), 1);
        // Both libraries are copied now, because the lists are gone once the pages are destroyed.
        const auto ctrlProg = programsOf (*controlPage->list);
        const auto loaded = programsOf (*instrumentPage->list);

        // Resetting early sets the order of closing. The second reset of the instrument page below
        // then acts on an empty pointer and does nothing, so one sequence serves both orders.
        if (instrumentClosesFirst)
            instrumentPage.reset();

        controlPage.reset();
        instrumentPage.reset();

        auto next = makePage();
        next->loadDefaultLibrary();
        // The programs of the window that closed first come first, and those of the later one are
        // appended behind them.
        EXPECT_EQ (programsOf (*next->list), instrumentClosesFirst ? join ({ loaded, ctrlProg }) : join ({ ctrlProg, loaded }));
    }
}

//==============================================================================
TEST_F (LibraryPage, SaveWritesTheLibraryAndKeepsItsPath)
{
    auto page = makePage();
    fill (*page->list, { A, B });
    const auto target = folder.getChildFile ("mine.qzlib");

    // The cancelled attempt comes first, while no path is known yet. It shows that the dialog
    // suggests "Untitled" and that backing out leaves the path empty.
    script->willCancel();
    press (page->getButton (LibClass::saveButton));
    ASSERT_EQ (script->requests.size(), 1u);
    EXPECT_EQ (script->requests[0].title, "Save Vespiral Program Library");
    EXPECT_EQ (script->requests[0].patterns, "*.qzlib;");
    EXPECT_EQ (script->requests[0].initialFile.getFileNameWithoutExtension(), "Untitled");
    EXPECT_FALSE (promptShown (*page));
    EXPECT_TRUE (page->list->libraryPath.isEmpty());

    script->willChoose (target.getFullPathName());
    press (page->getButton (LibClass::saveButton));
    juce::MemoryBlock written;
    target.loadFileAsData (written);
    EXPECT_EQ (written, libraryImage ({ A, B }));
    EXPECT_EQ (written.getSize(), 658u);
    EXPECT_EQ (page->list->libraryPath, target.getFullPathName());
    EXPECT_EQ (programsOf (*page->list), join ({ A, B }));
}

TEST_F (LibraryPage, ABankFileThatIsNoBankIsToldAndAsksNothing)
{
    const auto wrong = write ("short.qzubn", std::vector<juce::uint8> (1000, 1));
    // A file of the right size with only its first record filled. The remaining zero records are
    // alike and count as one, which gives 2 + 1 + 1 = 4 programs after appending.
    auto bankBytes = std::vector<juce::uint8> ((size_t) karvex::Bank_Program::subBankSize, 0);
    std::memcpy (bankBytes.data(), C.getData(), 316);
    const auto bank = write ("bank.qzubn", bankBytes);

    auto page = makePage();
    fill (*page->list, { A, B });

    script->willChoose (wrong.getFullPathName());
    load (*page, LibClass::fromProgramBankFile);
    EXPECT_TRUE (promptMessage (*page).contains ("\"short.qzubn\" was not loaded")) << promptMessage (*page);
    answer (*page, 'N');
    EXPECT_EQ (programsOf (*page->list), join ({ A, B }));

    script->willCancel();
    load (*page, LibClass::fromProgramBankFile);
    EXPECT_FALSE (promptShown (*page));

    script->willChoose (bank.getFullPathName());
    load (*page, LibClass::fromProgramBankFile);
    EXPECT_EQ (promptMessage (*page), "Append Programs?");
    answer (*page, 'Y');
    EXPECT_EQ (page->list->getNumPrograms(), 4);           // C and the empty record, once
}

TEST_F (LibraryPage, APageDeletedWhileItsDialogIsOpenIgnoresTheAnswer)
{
    const auto target = folder.getChildFile ("late.qzlib");

    {
        auto page = makePage();
        fill (*page->list, { A, B });
        press (page->getButton (LibClass::clearAllButton));
        answer (*page, 'Y');                                // the save dialog stays open
        // Confirms that the dialog is really waiting when the page is destroyed at the end of this
        // block; otherwise the answer below would test nothing.
        ASSERT_EQ (script->dialogsOpen(), 1u);
    }

    // The dialog outlives the page and still accepts a choice. Its callback must notice that the
    // page is gone, so no library is written and the deleted page is not touched.
    EXPECT_TRUE (script->choose (target.getFullPathName()));
    EXPECT_FALSE (target.exists());
}

TEST_F (LibraryPage, PaintsItsRuleAndThePromptCoversThePage)
{
    auto page = makePage();
    auto image = widget_test::render (*page);
    // Samples one column from above to below the rule: it covers y = 4 and 5, with the page's
    // colour at 2 and 6.
    EXPECT_TRUE (widget_test::near (image.getPixelAt (370, 2), juce::Colour (LibClass::pageColour)));
    EXPECT_TRUE (widget_test::near (image.getPixelAt (370, 4), juce::Colour (0xff0a0a0a)));
    EXPECT_TRUE (widget_test::near (image.getPixelAt (370, 5), juce::Colour (0xff0a0a0a)));
    EXPECT_TRUE (widget_test::near (image.getPixelAt (370, 6), juce::Colour (LibClass::pageColour)));

    press (page->getButton (LibClass::addCurrentButton));
    EXPECT_EQ (page->prompt->getBounds(), page->getLocalBounds());
    image = widget_test::render (*page);
    EXPECT_TRUE (widget_test::near (image.getPixelAt (370, 5), page->prompt->backgroundColour));
    EXPECT_TRUE (widget_test::near (image.getPixelAt (60, 300), page->prompt->backgroundColour));   // over the list

    answer (*page, 'C');
    // A dismissed prompt is parked at negative coordinates. It spans -100 to -50 both ways, wholly
    // outside the page, so it covers none of the controls.
    EXPECT_EQ (page->prompt->getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
    EXPECT_EQ (page->list->getNumPrograms(), 0);
}
