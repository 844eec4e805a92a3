// A named pipe or a folder chosen where the librarian expects a preset,
// preset-bank, library or bank file: refused at once, before any read, with a
// message that says why, and nothing changes.
#include "LibraryTestSupport.h"
#include "support/EditorTestBed.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolderTest.h"

#include "librarian/FileMan.h"
#include "librarian/LibClass.h"
#include "librarian/Plugin_Bank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#if ! JUCE_WINDOWS
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

using namespace karvex;

namespace
{
#if ! JUCE_WINDOWS
/** A named pipe with a writer waiting at its other end. Opening the pipe for
    reading lets the writer in, which closes at once, so a reader that opened
    it gets an empty file instead of waiting for ever, and the watch knows it
    was opened. finish() lets the writer in itself. */
class IrregularFilesPipeWatch
{
public:
    // `mkfifo` fails if the path already exists. `made` is then false, no thread starts and
    // `finish()` has nothing to do, so tests check `made` first.
    explicit IrregularFilesPipeWatch (const juce::File& f) : file (f)
    {
        made = ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;

        if (made)
            writer = std::thread ([this]
            {
                // Opening for writing blocks until some reader opens the pipe, so the thread waits
                // here without polling.
                const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY);

                // `finishing` tells the two readers apart: it is still false when the code under
                // test opened the pipe, and already true when `finish()` did.
                if (! finishing)
                    openedForReading = true;

                if (fd >= 0)
                    ::close (fd);
            });
    }

    // A `std::thread` destroyed while joinable ends the program, so the writer is joined even when
    // a test returns early. After an earlier `finish()` this does nothing.
    ~IrregularFilesPipeWatch()   { finish(); }

    /** Whether anything opened the pipe to read it before now. */
    bool finish()
    {
        if (writer.joinable())
        {
            // Set before the open below, or the writer could wake first and report the watch's own
            // open as a read.
            finishing = true;
            // A non-blocking open for reading returns at once, with or without a writer. The
            // descriptor stays open until after the join, so a writer thread that has not reached
            // its own open yet still finds a reader.
            const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK);
            writer.join();

            if (fd >= 0)
                ::close (fd);

            // Frees the path, so the next pipe can be made under the same name.
            file.deleteFile();
        }

        return openedForReading;
    }

    const juce::File file;
    bool made = false;

private:
    // Shared between the test's thread and the writer's, hence atomic.
    std::atomic<bool> finishing { false }, openedForReading { false };
    std::thread writer;
};
#endif

// Drives the two librarian pages directly, with menu choices and file dialogs answered from
// scripts. Each page takes the bed's processor when constructed, so `bed` must stay declared
// before them.
class LibrarianIrregularFiles : public test::TempFolderTest
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The lambda keeps its own shared pointer, so the script lives as long as the dialogs can
        // be asked for.
        FileMan::setDefaultDialogs ([s = script] { return s->makeDialogs(); });
        bankPage.setBounds (0, 50, 1000, 528);
        libraryPage.setBounds (0, 50, 1000, 528);
        // One record gives the library contents that a wrongly accepted file could change.
        library_test::fill (*libraryPage.list, { library_test::record ("Alpha", 1, 1) });
    }

    void TearDown() override
    {
        // The default is static and outlasts the fixture; clearing it keeps this script out of
        // later tests.
        FileMan::setDefaultDialogs ({});
        TempFolderTest::TearDown();
    }

    // A missing or hidden prompt gives an empty string, so a refusal that was never shown fails
    // the comparison instead of dereferencing null.
    static juce::String shown (TextInputCont* prompt)
    {
        return prompt != nullptr && prompt->isVisible() ? prompt->messageLabel->getText() : juce::String();
    }

    /** Chooses a LOAD menu item of a page with the path as the dialog's answer. */
    void chooseOnBankPage (int item, const juce::File& f)
    {
        // Both answers are set up before the click, which asks for the menu item and then the
        // file.
        script->willChoose (f.getFullPathName());
        bed.menus->answerNext (item);
        bankPage.libButClicked (bankPage.getButton (Plugin_Bank::loadIndex), Plugin_Bank::loadId);
    }

    void chooseOnLibraryPage (int item, const juce::File& f)
    {
        script->willChoose (f.getFullPathName());
        bed.menus->answerNext (item);
        libraryPage.libButClicked (&libraryPage.getButton (LibClass::loadButton), LibClass::loadId);
    }

    // `message` is a function because the prompt has to be looked up after `choose` has run, not
    // when the list is built.
    struct Kind
    {
        const char* what;
        std::function<void (const juce::File&)> choose;
        std::function<juce::String()> message;
    };

    std::vector<Kind> kinds()
    {
        auto onBank = [this] { return shown (bankPage.prompt.get()); };
        auto onLibrary = [this] { return shown (libraryPage.prompt.get()); };

        return {
            { "preset", [this] (const juce::File& f) { chooseOnBankPage (Plugin_Bank::loadPresetItem, f); }, onBank },
            { "preset bank", [this] (const juce::File& f) { chooseOnBankPage (Plugin_Bank::loadPresetBankItem, f); }, onBank },
            { "all data as the Program Bank", [this] (const juce::File& f) { chooseOnBankPage (Plugin_Bank::loadProgramBankItem, f); }, onBank },
            { "library file", [this] (const juce::File& f) { chooseOnLibraryPage (LibClass::fromLibraryFile, f); }, onLibrary },
            { "program bank into the library", [this] (const juce::File& f) { chooseOnLibraryPage (LibClass::fromProgramBankFile, f); }, onLibrary },
        };
    }

    // Every kind expects the same text within a test, so a prompt left open would pass for the
    // next kind's refusal.
    void dismissPrompts()
    {
        if (bankPage.prompt != nullptr)
            bankPage.prompt->dismiss();

        if (libraryPage.prompt != nullptr)
            libraryPage.prompt->dismiss();
    }

    /** What the model and the library hold, to see that nothing changed. */
    juce::MemoryBlock everything()
    {
        // The parts are joined in a fixed order and compared as bytes, so a changed length shows
        // as well as a changed value.
        juce::MemoryBlock all (bed.model().programBank->data.data(), bed.model().programBank->data.size());
        all.append (bed.model().parameterTable.getProgramBlock().getData(), 316);
        all.append (libraryPage.list->programs.data(), libraryPage.list->programs.size());
        all.append (libraryPage.list->pending.data(), libraryPage.list->pending.size());
        return all;
    }

    std::shared_ptr<test::FileDialogScript> script = std::make_shared<test::FileDialogScript>();
    EditorTestBed bed;
    Plugin_Bank bankPage { bed.processor.get() };
    LibClass libraryPage { bed.processor.get() };
};
} // namespace

TEST_F (LibrarianIrregularFiles, AFolderChosenAsAnyFileKindIsRefusedWithItsReason)
{
    // The folder carries a bank file's extension, so its name alone gives no reason to refuse it.
    const auto chosen = folder.getChildFile ("looks-like-a-file.fxb");
    ASSERT_TRUE (chosen.createDirectory());

    for (const auto& kind : kinds())
    {
        SCOPED_TRACE (kind.what);
        const auto before = everything();
        kind.choose (chosen);

        EXPECT_EQ (kind.message(), "\"looks-like-a-file.fxb\" was not loaded: it is a folder, not a file.");
        EXPECT_EQ (everything(), before);
        dismissPrompts();
    }

    EXPECT_EQ (checkFileToRead (chosen), FileRefusal::folder);
    EXPECT_EQ (checkFileToRead (folder.getChildFile ("gone")), FileRefusal::missing);
}

#if ! JUCE_WINDOWS
TEST_F (LibrarianIrregularFiles, ANamedPipeChosenAsAnyFileKindIsRefusedUnopened)
{
    for (const auto& kind : kinds())
    {
        SCOPED_TRACE (kind.what);
        // A new pipe for each kind, since `finish()` uses one up. Code that did open it would read
        // an empty file and fail the check below, not hang the test.
        IrregularFilesPipeWatch pipe (folder.getChildFile ("pipe.fxp"));
        ASSERT_TRUE (pipe.made);

        const auto before = everything();
        kind.choose (pipe.file);

        EXPECT_FALSE (pipe.finish()) << "the pipe was opened to be read";
        EXPECT_EQ (kind.message(), "\"pipe.fxp\" was not loaded: it is a named pipe, a device or a socket, not a file.");
        EXPECT_EQ (everything(), before);
        dismissPrompts();
    }

    // A device is no file either.
    EXPECT_EQ (checkFileToRead (juce::File ("/dev/null")), FileRefusal::notRegularFile);
}

TEST_F (LibrarianIrregularFiles, ANamedPipeAsTheDefaultLibraryIsToldAndKeptAndTheLibraryGoesBesideIt)
{
    const auto defaultFile = getDefaultLibraryFile();
    // `mkfifo` does not create missing folders.
    ASSERT_TRUE (defaultFile.getParentDirectory().createDirectory());

    {
        IrregularFilesPipeWatch pipe (defaultFile);
        ASSERT_TRUE (pipe.made);

        {
            // The page has its own block because its end is part of the test: closing it saves the
            // library.
            LibClass page { bed.processor.get() };
            page.setBounds (0, 50, 1000, 528);
            page.loadDefaultLibrary();

            EXPECT_FALSE (pipe.finish()) << "the pipe was opened to be read";
            EXPECT_TRUE (shown (page.prompt.get()).startsWith ("\"default_Lib.qzlib\" was not loaded: it is a named pipe, "
                                                               "a device or a socket, not a file."))
                << shown (page.prompt.get());
            EXPECT_TRUE (shown (page.prompt.get()).contains ("default_Lib kept.qzlib"));

            // A pipe again, for the close to find.
            ASSERT_EQ (::mkfifo (defaultFile.getFullPathName().toRawUTF8(), 0600), 0);
            // Filled after the load, so the record found in the kept file can only come from the
            // save at closing.
            library_test::fill (*page.list, { library_test::record ("Kept", 1, 1) });
        }

        struct stat st {};
        // `stat` looks at the file's type without opening it; opening this second pipe for reading
        // would wait, as no writer stands behind it.
        ASSERT_EQ (::stat (defaultFile.getFullPathName().toRawUTF8(), &st), 0);
        EXPECT_TRUE (S_ISFIFO (st.st_mode)) << "the pipe is left as it is";
        // Removed by hand: `finish()` has already run and will not delete a second time.
        defaultFile.deleteFile();
    }

    juce::MemoryBlock kept;
    ASSERT_TRUE (defaultFile.getSiblingFile ("default_Lib kept.qzlib").loadFileAsData (kept));
    // The library held one record at closing, which makes 342 bytes.
    EXPECT_EQ (kept.getSize(), 13 + 316 + 13u);
}
#endif
