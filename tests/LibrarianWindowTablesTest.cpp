// The LIBRARY and PRESET BANK pages driven as a musician drives them: every
// click and key goes through the manager window's peer. Each row of a table
// is one action and what it leaves in the library (or the Program Bank), the
// pending import list, the edit buffer, the files on disk and the prompt.
#include "LibraryTestSupport.h"
#include "support/EditorTestBed.h"
#include "support/HostWindow.h"
#include "support/MessageLoop.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolderTest.h"

#include "librarian/CatContainer.h"
#include "librarian/FileMan.h"
#include "librarian/LibClass.h"
#include "librarian/Lib_Manager_Win.h"
#include "librarian/Plugin_Bank.h"
#include "librarian/PresetFiles.h"

#include <gtest/gtest.h>

#include <functional>

using namespace karvex;

namespace
{
/** The manager window over a silent synthesizer (nothing it answers changes
    the edit buffer behind a test's back), with a default library of the
    test's making and scripted file dialogs and menus. */
class LibrarianWindowTables : public test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        FileMan::setDefaultDialogs ([s = script] { return s->makeDialogs(); });
        bed.synth.setFaults ({ true });
    }

    void TearDown() override
    {
        bed.closeEditor();
        FileMan::setDefaultDialogs ({});
        TempFolderTest::TearDown();
    }

    //==============================================================================
    Lib_Manager_Win& window()       { return *bed.main().managerWindow; }
    Lib_Manager_Comp& manager()     { return window().getManager(); }
    LibClass& library()             { return *manager().libraryPage; }
    Plugin_Bank& bank()             { return *manager().presetBankPage; }
    juce::ComponentPeer& peer()     { return *window().getPeer(); }

    /** A press and release at a point of a component, as the window's peer
        gets them from the display. Clicks lie seconds apart, so none makes a
        double click with the one before. */
    void clickOn (juce::Component& c, juce::Point<int> at)
    {
        ASSERT_TRUE (c.isShowing());
        const auto p = window().getLocalPoint (&c, at).toFloat();
        clickTime += 5000;
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, clickTime);
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, juce::ModifierKeys(),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, clickTime + 20);
        bed.drain();
    }

    void click (juce::Component& c)       { clickOn (c, c.getLocalBounds().getCentre()); }

    /** Clicks a text field and types a name over its text through the peer. */
    void typeInto (juce::TextEditor& field, const juce::String& text)
    {
        // The window manager gives the keys to the window under the pointer,
        // a little after the window asked for them: the pointer goes there
        // first, and the window asks again while it waits (a window not
        // mapped yet cannot take them).
        juce::Desktop::setMousePosition (window().getScreenBounds().getCentre());

        ASSERT_TRUE (waitUntilWindowHasKeys (peer())) << "the window never got the keys";

        // A focus the display announced late can still move the keys back to
        // where they were before the click: click until the field has them.
        bool focused = false;

        ASSERT_TRUE (runMessageLoopUntil ([this, &field, &focused]
        {
            if (! focused)
            {
                click (field);
                dispatchPendingMessages();
                focused = field.hasKeyboardFocus (true);
            }

            return focused;
        })) << "a click never gave the field the keys";
        peer().handleKeyPress (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));

        if (text.isEmpty())
            peer().handleKeyPress (juce::KeyPress (juce::KeyPress::deleteKey));

        for (auto c : text)
            peer().handleKeyPress (juce::KeyPress ((int) c, juce::ModifierKeys(), c));

        bed.drain();
    }

    /** Opens the plug-in window as a host does, past the about panel of the
        first opening (it holds the keys and clicks while it shows). */
    void openEditor()
    {
        bed.openEditor();
        bed.main().closeAboutPanel();
        bed.drain();
    }

    void openManager()
    {
        bed.main().openLibraryManager();
        bed.drain();
        ASSERT_NE (window().getPeer(), nullptr);
        click (*bank().setCurrentBox->cancelButton);
    }

    void openLibraryPage()
    {
        openManager();
        click (*manager().pageButtons[1]);
        ASSERT_NE (manager().libraryPage, nullptr);
    }

    /** The edit buffer as it is now, named. */
    juce::MemoryBlock editBufferNamed (const char* name)
    {
        return ZysFile::makeNamedRecord (name, bed.model().parameterTable.getProgramBlock());
    }

    juce::String editName()    { return bed.model().parameterTable.getProgramName().trimEnd(); }

    static juce::String namesIn (const juce::uint8* records, size_t size)
    {
        juce::StringArray names;

        for (size_t at = 0; at + 316 <= size; at += 316)
            names.add (juce::String::fromUTF8 ((const char*) records + at, 12).trimEnd());

        return names.joinIntoString (",");
    }

    /** A library file as its names, "(empty)" for the markers alone, or what
        else it is. */
    static juce::String describeLibraryFile (const juce::File& f)
    {
        if (! f.existsAsFile())
            return "none";

        juce::MemoryBlock bytes;
        f.loadFileAsData (bytes);

        if (bytes.getSize() < 26 || std::memcmp (bytes.getData(), libraryStartMarker, 13) != 0)
            return "foreign " + juce::String ((int) bytes.getSize());

        const auto names = namesIn (static_cast<const juce::uint8*> (bytes.getData()) + 13, bytes.getSize() - 26);
        return names.isEmpty() ? juce::String ("(empty)") : names;
    }

    /** The default library and the files kept beside it. */
    static juce::String disk()
    {
        auto text = describeLibraryFile (getDefaultLibraryFile());

        for (const auto& kept : getSettingsFolder().findChildFiles (juce::File::findFiles, false, "default_Lib kept*"))
            text << " | " << kept.getFileName() << ": " << describeLibraryFile (kept);

        return text;
    }

    static void writeDefault (const juce::MemoryBlock& image)
    {
        ASSERT_TRUE (getDefaultLibraryFile().getParentDirectory().createDirectory());
        ASSERT_TRUE (getDefaultLibraryFile().replaceWithData (image.getData(), image.getSize()));
    }

    static juce::MemoryBlock libraryImage (std::initializer_list<juce::MemoryBlock> records)
    {
        juce::MemoryBlock image (libraryStartMarker, 13);
        const auto body = library_test::join (records);
        image.append (body.getData(), body.getSize());
        image.append (libraryEndMarker, 13);
        return image;
    }

    juce::String promptText (TextInputCont* p)
    {
        return p != nullptr && p->isVisible() ? p->messageLabel->getText() : juce::String();
    }

    std::shared_ptr<test::FileDialogScript> script = std::make_shared<test::FileDialogScript>();
    EditorTestBed bed;
    juce::int64 clickTime = juce::Time::currentTimeMillis();
};

//==============================================================================
/** One row of the library table: an action and the state it leaves. */
struct LibrarianTableLibraryRow
{
    const char* action;
    std::function<void()> act;
    const char* library;        // the programs' names in library order
    int pending;                // records waiting in the import list
    const char* editBuffer;     // the edit buffer's name
    const char* disk;           // the default library file and those kept beside it
    const char* prompt;         // the prompt's message, empty when none is shown
    int rows;                   // the rows the list shows
};
} // namespace

TEST_F (LibrarianWindowTables, LibraryPageNeverLosesOrSwapsAProgram)
{
    const auto alpha = library_test::record ("Alpha", 1, 1);
    const auto beta = library_test::record ("Beta", 2, 2);

    openEditor();
    bed.model().parameterTable.decodeProgram (library_test::record ("Edited", 5, 50));
    bed.model().takeEvents();

    // "Zeta" is the program being edited under another name: typing that
    // name at ADD CURRENT makes the two records equal.
    const auto zeta = editBufferNamed ("Zeta");
    writeDefault (libraryImage ({ alpha, beta, zeta }));

    auto& table = bed.model().parameterTable;
    const auto foreign = juce::MemoryBlock (900, true);
    const auto keptName = juce::String ("default_Lib kept.qzlib");

    auto pressButton = [this] (int index) { click (library().getButton (index)); };
    auto pressPrompt = [this] (char which)
    {
        auto& p = *library().prompt;
        click (which == 'Y' ? *p.okButton : which == 'N' ? *p.noButton : *p.cancelButton);
    };
    auto clickRow = [this] (int row) { clickOn (*library().list, { 100, row * 34 + 17 }); };
    auto closeAndReopen = [this]
    {
        bed.closeEditor();          // the page goes with the window and writes the library
        openEditor();
        openLibraryPage();
    };

    const LibrarianTableLibraryRow rows[] =
    {
        { "open the LIBRARY page", [&] { openLibraryPage(); },
          "Alpha,Beta,Zeta", 0, "Edited", "Alpha,Beta,Zeta", "", 3 },

        { "ADD CURRENT", [&] { pressButton (LibClass::addCurrentButton); },
          "Alpha,Beta,Zeta", 0, "Edited", "Alpha,Beta,Zeta", "Program name:", 3 },

        { "type Zeta, OK: already there, selected, not loaded",
          [&] { typeInto (*library().prompt->editor, "Zeta"); pressPrompt ('Y'); },
          "Alpha,Beta,Zeta", 0, "Edited", "Alpha,Beta,Zeta", "Zeta Program already exists in the library.", 3 },

        { "OK on the message", [&] { pressPrompt ('N'); },
          "Alpha,Beta,Zeta", 0, "Edited", "Alpha,Beta,Zeta", "", 3 },

        { "ADD CURRENT, type Omega, OK: added, selected and loaded",
          [&] { pressButton (LibClass::addCurrentButton); typeInto (*library().prompt->editor, "Omega"); pressPrompt ('Y'); },
          "Alpha,Beta,Zeta,Omega", 0, "Omega", "Alpha,Beta,Zeta", "", 4 },

        { "ADD CURRENT of the program just added",
          [&] { pressButton (LibClass::addCurrentButton); },
          "Alpha,Beta,Zeta,Omega", 0, "Omega", "Alpha,Beta,Zeta", "Omega Program already exists in the library.", 4 },

        { "OK, then a click on the page's empty area keeps all programs shown",
          [&] { pressPrompt ('N'); clickOn (library(), { 380, 300 }); },
          "Alpha,Beta,Zeta,Omega", 0, "Omega", "Alpha,Beta,Zeta", "", 4 },

        { "click the first row: loaded", [&] { clickRow (0); },
          "Alpha,Beta,Zeta,Omega", 0, "Alpha", "Alpha,Beta,Zeta", "", 4 },

        { "RENAME under All, type Alef, OK: all programs still shown",
          [&] { pressButton (LibClass::renameButton); typeInto (*library().prompt->editor, "Alef"); pressPrompt ('Y'); },
          "Alef,Beta,Zeta,Omega", 0, "Alpha", "Alpha,Beta,Zeta", "", 4 },

        { "choose the second category in the filter", [&] { click (library().filter->getButton (2)); },
          "Alef,Beta,Zeta,Omega", 0, "Alpha", "Alpha,Beta,Zeta", "", 1 },

        { "a click on empty area keeps the category chosen", [&] { clickOn (library(), { 380, 300 }); },
          "Alef,Beta,Zeta,Omega", 0, "Alpha", "Alpha,Beta,Zeta", "", 1 },

        { "choose All", [&] { click (library().filter->getButton (CatContainer::allPrograms)); },
          "Alef,Beta,Zeta,Omega", 0, "Alpha", "Alpha,Beta,Zeta", "", 4 },

        { "LOAD From FACTORY 001-100, then CANCEL the append question",
          [&] { bed.menus->answerNext (LibClass::fromWorkingBank); pressButton (LibClass::loadButton); pressPrompt ('C'); },
          "Alef,Beta,Zeta,Omega", -1, "Alpha", "Alpha,Beta,Zeta", "", 4 },

        { "close the window and open it again: the library was kept",
          closeAndReopen,
          "Alef,Beta,Zeta,Omega", 0, "Alpha", "Alef,Beta,Zeta,Omega", "", 4 },

        { "CLEAR ALL, NO to saving first", [&] { pressButton (LibClass::clearAllButton); pressPrompt ('N'); },
          "", 0, "Alpha", "Alef,Beta,Zeta,Omega", "", 0 },

        { "close and reopen: the cleared programs stay away", closeAndReopen,
          "", 0, "Alpha", "(empty)", "", 0 },

        { "a damaged default library at the next opening is told with where the library goes", [&]
          {
              bed.closeEditor();
              writeDefault (foreign);
              openEditor();
              openLibraryPage();
          },
          "", 0, "Alpha", "foreign 900", "", 0 },

        { "OK, ADD CURRENT of a new program", [&]
          {
              pressPrompt ('N');
              table.decodeProgram (beta);
              pressButton (LibClass::addCurrentButton);
              typeInto (*library().prompt->editor, "Kept");
              pressPrompt ('Y');
          },
          "Kept", 0, "Kept", "foreign 900", "", 1 },

        { "ADD CURRENT of another program, type Cafe uber with accents: those no name holds are not taken", [&]
          {
              table.decodeProgram (alpha);
              pressButton (LibClass::addCurrentButton);
              typeInto (*library().prompt->editor, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xc3\xbc" "ber")));
              EXPECT_EQ (library().prompt->editor->getText(), "Caf ber");
              pressPrompt ('Y');
          },
          "Kept,Caf ber", 0, "Caf ber", "foreign 900", "", 2 },

        { "close: the damaged file is untouched, the library is beside it", [&] { bed.closeEditor(); },
          nullptr, 0, "Caf ber", "foreign 900 | default_Lib kept.qzlib: Kept,Caf ber", "", 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.action);
        row.act();

        if (::testing::Test::HasFatalFailure())
            return;

        EXPECT_EQ (editName(), row.editBuffer);
        EXPECT_EQ (disk(), row.disk);

        if (row.library == nullptr)
            continue;               // the window is closed

        auto& page = library();
        EXPECT_EQ (namesIn (page.list->programs.data(), page.list->programs.size()), row.library);
        EXPECT_EQ (page.list->getNumRows(), row.rows);

        if (row.pending >= 0)
            EXPECT_EQ (page.list->getNumPendingPrograms(), row.pending);
        else
            EXPECT_GT (page.list->getNumPendingPrograms(), 0) << "the import waits for an answer";

        if (juce::String (row.action).startsWith ("a damaged"))
        {
            const auto said = promptText (page.prompt.get());
            EXPECT_TRUE (said.startsWith ("\"default_Lib.qzlib\" was not loaded: it is not a library file.")) << said;
            EXPECT_TRUE (said.contains ("\"" + keptName + "\" in " + getSettingsFolder().getFullPathName())) << said;
        }
        else
        {
            EXPECT_EQ (promptText (page.prompt.get()), row.prompt);
        }

        // The message of an existing program points at it without loading it.
        if (juce::String (row.prompt).contains ("already exists"))
        {
            ASSERT_TRUE (page.hasSelectedProgram());
            EXPECT_EQ (page.list->getProgramName (page.list->selectedProgram).trimEnd() + " Program already exists in the library.",
                       row.prompt);
        }
    }
}

//==============================================================================
namespace
{
/** One row of the preset-bank table. */
struct LibrarianTableBankRow
{
    const char* action;
    std::function<void()> act;
    int entry;                  // the Program Bank entry looked at
    const char* entryName;      // its name
    const char* editBuffer;
    const char* disk;           // the files in the test's folder, with their sizes
    juce::String prompt;        // the prompt's message ("..." and its end), empty when none is shown
};
} // namespace

TEST_F (LibrarianWindowTables, PresetBankPageSaysWhyItRefusesAndKeepsTheBank)
{
    openEditor();
    auto& model = bed.model();
    model.programBank->renameProgram (3, "Third");
    model.programBank->renameProgram (4, "Fourth");
    openManager();

    const auto bankBefore = model.programBank->data;
    const auto longName = juce::String::repeatedString ("n", 86) + ".fxp";      // 90 characters
    ASSERT_EQ (longName.length(), 90);

    const auto shortFile = folder.getChildFile (longName);
    ASSERT_TRUE (shortFile.replaceWithText ("ZEB3KarvexSettingsVersion100 and nothing more"));

    auto loadItem = [this] (int item, const juce::File& f)
    {
        script->willChoose (f.getFullPathName());
        bed.menus->answerNext (item);
        click (*bank().getButton (Plugin_Bank::loadIndex));
    };

    auto clickEntry = [this] (int entry) { clickOn (*bank().presetList, { 100, entry * 34 + 17 }); };

    auto filesOnDisk = [this]
    {
        juce::StringArray files;

        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false))
            if (! f.getFileName().startsWith ("nnnn"))
                files.add (f.getFileName() + " " + juce::String (f.getSize()));

        files.sort (false);
        return files.joinIntoString (", ");
    };

    const LibrarianTableBankRow rows[] =
    {
        { "click entry 3: it becomes the host's program and is loaded", [&] { clickEntry (3); },
          3, "Third", "Third", "", "" },

        { "SAVE the preset", [&]
          {
              script->willChoose (folder.getChildFile ("third.fxp").getFullPathName());
              bed.menus->answerNext (Plugin_Bank::savePresetItem);
              click (*bank().getButton (Plugin_Bank::saveIndex));
          },
          3, "Third", "Third", "third.fxp 344", "" },

        { "SET CURRENT, type Mine, OK: entry 3 holds the edit buffer under that name", [&]
          {
              click (*bank().getButton (Plugin_Bank::setCurrentIndex));
              typeInto (*bank().setCurrentBox->editor, "Mine");
              click (*bank().setCurrentBox->okButton);
          },
          3, "Mine", "Mine", "third.fxp 344", "" },

        { "LOAD the saved preset: the edit buffer only", [&] { loadItem (Plugin_Bank::loadPresetItem, folder.getChildFile ("third.fxp")); },
          3, "Mine", "Third", "third.fxp 344", "" },

        { "LOAD a preset with a 90-character name that is too short", [&] { loadItem (Plugin_Bank::loadPresetItem, shortFile); },
          3, "Mine", "Third", "third.fxp 344",
          "\"" + longName + "\" was not loaded: the file is too short for a preset file." },

        { "OK", [&] { click (*bank().prompt->okButton); },
          3, "Mine", "Third", "third.fxp 344", "" },

        { "LOAD a folder as a preset bank", [&] { loadItem (Plugin_Bank::loadPresetBankItem, folder); },
          4, "Fourth", "Third", "third.fxp 344", "...was not loaded: it is a folder, not a file." },

        { "OK, RENAME entry 4 to Quatre", [&]
          {
              click (*bank().prompt->okButton);
              clickEntry (4);
              click (*bank().getButton (Plugin_Bank::renameIndex));
              typeInto (*bank().prompt->editor, "Quatre");
              click (*bank().prompt->okButton);
          },
          4, "Quatre", "Fourth", "third.fxp 344", "" },

        { "RENAME entry 4, type Cafe uber with accents: those no name holds are not taken", [&]
          {
              click (*bank().getButton (Plugin_Bank::renameIndex));
              typeInto (*bank().prompt->editor, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xc3\xbc" "ber")));
              EXPECT_EQ (bank().prompt->editor->getText(), "Caf ber");
              click (*bank().prompt->okButton);
          },
          4, "Caf ber", "Fourth", "third.fxp 344", "" },

        { "SET CURRENT on entry 3, type Arger with an umlaut: the same", [&]
          {
              clickEntry (3);
              click (*bank().getButton (Plugin_Bank::setCurrentIndex));
              typeInto (*bank().setCurrentBox->editor, juce::String (juce::CharPointer_UTF8 ("\xc3\x84rger")));
              EXPECT_EQ (bank().setCurrentBox->editor->getText(), "rger");
              click (*bank().setCurrentBox->okButton);
          },
          3, "rger", "rger", "third.fxp 344", "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.action);
        row.act();

        if (::testing::Test::HasFatalFailure())
            return;

        EXPECT_EQ (model.programBank->getProgramName (row.entry).trimEnd(), row.entryName);
        EXPECT_EQ (editName(), row.editBuffer);
        EXPECT_EQ (filesOnDisk(), row.disk);

        const auto said = promptText (bank().prompt.get());

        if (row.prompt.startsWith ("..."))
            EXPECT_TRUE (said.endsWith (row.prompt.substring (3))) << said;
        else
            EXPECT_EQ (said, row.prompt);
    }

    // Entries other than those renamed or set are as they were.
    for (int n = 0; n < Bank_Program::programCount; ++n)
    {
        if (n != 3 && n != 4)
        {
            EXPECT_EQ (std::memcmp (model.programBank->data.data() + n * 316, bankBefore.data() + n * 316, 316), 0) << n;
        }
    }
}

//==============================================================================
TEST_F (LibrarianWindowTables, ALongReasonWrapsWhollyReadableAndALoneButtonIsCentred)
{
    openEditor();
    openManager();

    const auto longName = juce::String::repeatedString ("n", 86) + ".fxp";
    const auto shortFile = folder.getChildFile (longName);
    ASSERT_TRUE (shortFile.replaceWithText ("ZEB3KarvexSettingsVersion100"));

    script->willChoose (shortFile.getFullPathName());
    bed.menus->answerNext (Plugin_Bank::loadPresetItem);
    click (*bank().getButton (Plugin_Bank::loadIndex));

    auto& prompt = *bank().prompt;
    ASSERT_TRUE (prompt.isVisible());

    const auto label = prompt.messageLabel.get();
    const auto textWidth = (float) (label->getWidth() - label->getBorderSize().getLeftAndRight());
    const auto lines = wrapPromptMessage (label->getText(), label->getFont(), textWidth);

    // Every character is on some line, and every line fits.
    EXPECT_EQ (lines.joinIntoString ("").removeCharacters (" "), label->getText().removeCharacters (" "));
    EXPECT_GE (lines.size(), 2);

    for (const auto& line : lines)
        EXPECT_LE (label->getFont().getStringWidthFloat (line), textWidth) << line;

    EXPECT_GE (label->getHeight(), lines.size() * TextInputCont::messageLineHeight);
    EXPECT_GE (prompt.okButton->getY(), label->getBottom()) << "the button lies below the last line";

    // The OK alone stands in the middle of the page.
    EXPECT_EQ (prompt.okButton->getBounds().getCentreX(), prompt.getWidth() / 2);
    EXPECT_FALSE (prompt.cancelButton->isVisible());
    EXPECT_FALSE (prompt.noButton->isVisible());
}
