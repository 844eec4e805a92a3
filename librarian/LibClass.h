#pragma once

#include "librarian/CatContainer.h"
#include "librarian/FileResults.h"
#include "librarian/LibBut.h"
#include "librarian/SimpleLabel.h"
#include "librarian/TextPrompts.h"
#include "librarian/ZysFile.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace karvex
{

class FileMan;
class KarvexAudioProcessor;

/** The LIBRARY page of the library manager: the library list with its
    category filter, a title naming the filtered category, a help line and
    eight buttons, and the library's operations with their questions.

    Every answer does what it says: a library is replaced or cleared only once
    the user agreed to it, and when the user asked to save it first, only once
    it was saved. A file that could not be read or written is told on the
    page's prompt with one "OK" button and changes nothing.

    The page reads the default library when the manager asks it to
    (loadDefaultLibrary) and, when it is deleted, writes back what was changed
    on it, laid over the file as the other windows sharing it may have left
    it (ZysFile::writeDefaultLibrary); a library emptied here as empty. A
    default file that could not be read is never written
    over: the library goes beside it under a new name, told at the reading.

    ADD CURRENT of a program the library already holds adds nothing, says so
    and selects that program without loading it over the edit buffer.

    Message thread only. Nothing waits: menus, file dialogs and prompts answer
    later, and only while the page exists. */
class LibClass : public juce::Component,
                 public LibButListener,
                 public textmsgListener,
                 public ZysFileListener,
                 public CatListener
{
public:
    /** The buttons, in the order of `buttons`. */
    enum ButtonIndex { loadButton, saveButton, clearAllButton, applyButton,
                       renameButton, deleteButton, addCurrentButton, doneButton, buttonCount };

    // The button ids.
    static constexpr int loadId = 1319, saveId = 1209, clearAllId = 1205, applyId = 1206,
                         renameId = 1203, deleteId = 1204, addCurrentId = 1207, doneId = 1201;

    // The Load From menu's entries.
    static constexpr int fromLibraryFile = 200, fromProgramBankFile = 300,
                         fromWorkingBank = 1000, fromProgramBank = 777;

    // The prompt's requests.
    static constexpr int messageRequest = 0, loadRequest = 256, clearRequest = 768,
                         deleteRequest = 1024, renameRequest = 1280, addRequest = 1536;
    static constexpr int appendValue = 5, saveFirstValue = 6;

    static constexpr juce::uint32 pageColour = 0xff373535;

    /** The page over a processor it never owns. 500 x 600 until its owner
        gives it its bounds. */
    explicit LibClass (KarvexAudioProcessor* processor);

    /** Writes the default library's changes, then deletes the children. */
    ~LibClass() override;

    //==============================================================================
    /** Reads the default library into the list; a file there that could not
        be taken is told on the prompt, with the name beside it under which
        the library will be written instead, and is never written over. */
    void loadDefaultLibrary();

    /** SAVE: the save dialog, then the library written to the file chosen,
        whose path is kept. `then` hears whether the library was written; a
        failed write is told on the prompt. The buttons are updated either
        way. */
    void saveLibraryAs (std::function<void (bool saved)> then = {});

    /** "From Library File": the load dialog, then the file read into the
        pending list (emptied first, also on a cancel). `then` hears whether a
        file was chosen, and what reading it gave. */
    void importLibraryFile (std::function<void (bool chosen, FileLoadResult)> then);

    /** The Program Bank's 300 programs into the pending list. */
    void importFromProgramBank();

    /** The 100 programs of the working bank from program 100 x part on into
        the pending list. */
    void importFromWorkingBank (int part);

    /** Runs an entry of the Load From menu. */
    void loadFromMenu (int itemId);

    /** The Load From menu. */
    static juce::PopupMenu buildLoadMenu();

    //==============================================================================
    void updateButtons();
    void askRename();
    void askDelete();
    void askAddCurrent();
    void addCurrentProgram (const juce::String& text, int category);
    void renameSelectedProgram (const juce::String& text, int category);
    void applySelectedProgram();

    /** A question: no text field, no category. */
    void askQuestion (const juce::String& message, const juce::String& cancelCaption, const juce::String& okCaption,
                      const juce::String& noCaption, int request, int value);

    /** A name: the text field and the category box. */
    void askText (const juce::String& message, const juce::String& text, int category,
                  const juce::String& cancelCaption, const juce::String& okCaption, int request);

    /** A message with the single button "OK". */
    void tell (const juce::String& message);

    /** Says a program is already in the library and selects it (showing all
        programs when the filter hides it), leaving the edit buffer alone. */
    void showExistingProgram (int program);

    /** Rebuilds the rows with the filter as it stands: a category chosen
        before, or all programs. */
    void reapplyFilter();

    /** The Up (-1) and Down (+1) keys of the manager while the page is
        shown: the neighbouring row is selected, scrolled into view and so
        applied; without a selection Down takes the first row and Up does
        nothing. Returns whether a row was asked for. */
    bool moveSelection (int step);

    /** Whether the list shows rows and its selection is a program of the library. */
    bool hasSelectedProgram() const noexcept;

    //==============================================================================
    void libButClicked (LibBut* button, int id) override;
    void libButEntered (LibBut* button, int id) override;
    void libButExited (LibBut* button, int id) override;

    void textMsgOk (int request, int value) override;
    void textMsgNo (int request, int value) override;
    void textMsgCancel (int request, int value) override;

    void fileListChanged (int code, int value) override;
    void fileListActivated (int, int) override;

    void categoryChosen (int category) override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    // Children, made in this order and deleted in the reverse one.
    std::unique_ptr<ZysFile> list;
    std::unique_ptr<SimpleLabel> titleLabel;
    std::array<std::unique_ptr<LibBut>, buttonCount> buttons;
    std::unique_ptr<CatContainer> filter;
    std::unique_ptr<juce::Label> helpLabel;
    std::unique_ptr<TextInputCont> prompt;          // made at the first question

    LibBut& getButton (int index)     { return *buttons[(size_t) index]; }

private:
    /** After an import: straight into an empty library, else the question. */
    void offerPending();

    void tellRefusal (const FileLoadResult& result);
    void dismissPrompt();

    KarvexAudioProcessor* processor;
    bool keepingEditBuffer = false;                 // a selection made without loading it
    std::unique_ptr<FileMan> fileMan;               // the page's dialogs, answered only while it lives

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibClass)
};

} // namespace karvex
