#pragma once

#include "librarian/FileResults.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace karvex
{

class Bank_Program;

/** The one place where the system talks to the user about files: the file
    kinds with their patterns and dialog titles, the load and save dialogs, and
    the program, bank and data files.

    Nothing here waits for the user. A dialog is opened through a Chooser and
    its answer arrives later (or at once) in a continuation; the continuation
    runs only while this FileMan exists, so an answer arriving after its owner
    was deleted does nothing. A FileMan made for one operation must therefore
    live until its dialog has answered.

    A component that is never shown and never has children. */
class FileMan : public juce::Component
{
public:
    enum Mode
    {
        loadDialog = 98,
        saveDialog = 99
    };

    // The file kinds; those below 100 are loaded, the others saved.
    enum Kind
    {
        singleProgramKind = 1,
        programBankKind = 3,
        libraryKind = 4,
        sequenceKind = 5,
        allDataKind = 6,
        sysexKind = 7,
        presetBankKind = 10,
        presetKind = 11,
        singleProgramSaveKind = 101,
        programBankSaveKind = 103,
        librarySaveKind = 104,
        sequenceSaveKind = 105,
        allDataSaveKind = 106,
        presetBankSaveKind = 110,
        presetSaveKind = 111,
        pictureSaveKind = 70710
    };

    /** One dialog as FileMan asks for it. */
    struct DialogRequest
    {
        juce::String title;
        juce::String patterns;          // each pattern followed by ";"
        juce::File initialFile;         // the default name, for saving
        int flags = 0;                  // juce::FileBrowserComponent flags
    };

    /** Runs the operating system's file dialog, or in tests a script. */
    class Chooser
    {
    public:
        virtual ~Chooser() = default;

        /** Opens the dialog and returns without waiting. `answer` is called
            once: confirmed with the first chosen path (empty when the dialog
            reported none), or not confirmed when cancelled. */
        virtual void open (const DialogRequest& request,
                           std::function<void (bool confirmed, const juce::String& path)> answer) = 0;
    };

    /** Asks whether an existing file may be replaced, without waiting. */
    class ReplaceQuestion
    {
    public:
        virtual ~ReplaceQuestion() = default;
        virtual void ask (const juce::File& file, std::function<void (bool replace)> answer) = 0;
    };

    struct Dialogs
    {
        std::unique_ptr<Chooser> chooser;
        std::unique_ptr<ReplaceQuestion> question;
    };

    /** The operating system's own dialogs. */
    static Dialogs makeSystemDialogs();

    /** What every FileMan made from now on uses; an empty function restores
        the system's own dialogs. Message thread only. */
    static void setDefaultDialogs (std::function<Dialogs()> maker);

    FileMan();
    ~FileMan() override;

    /** Replaces this FileMan's dialogs (a missing one stays as it was). */
    void setDialogs (Dialogs dialogs);

    //==============================================================================
    /** Empties the patterns, then sets those and the title of a known kind; an
        unknown kind leaves no patterns and the previous title. */
    void getFileFilter (int kind);

    /** Opens the load (98) or save (99) dialog of a kind and calls `then` once
        with whether a choice was confirmed; chosenPath then holds it. Another
        mode calls `then` (false) at once without a dialog. Returns whether a
        dialog was opened. A save whose typed name got the kind's extension
        appended asks before it names an existing file; "no" is a cancel. */
    bool browseForFile (int mode, int kind, const juce::String& defaultName,
                        std::function<void (bool confirmed)> then);

    /** The whole file, up to the read limit; empty for an empty path, a
        folder, nothing there, a larger or an unreadable file. Empties
        fileBytes. */
    juce::MemoryBlock loadFile (const juce::String& path);

    //==============================================================================
    // Byte functions: exactly 316, 31,600 or 94,800 bytes, or a refusal.
    static FileLoadResult parseSingleProgram (const juce::uint8* bytes, size_t size);
    static FileLoadResult parseProgramBank (const juce::uint8* bytes, size_t size);
    static FileLoadResult parseAllData (const juce::uint8* bytes, size_t size);
    static FileLoadResult parseSingleProgram (const juce::MemoryBlock& b)   { return parseSingleProgram (data (b), b.getSize()); }
    static FileLoadResult parseProgramBank (const juce::MemoryBlock& b)     { return parseProgramBank (data (b), b.getSize()); }
    static FileLoadResult parseAllData (const juce::MemoryBlock& b)         { return parseAllData (data (b), b.getSize()); }

    // The same from a file, reading only what its size allows the kind to
    // take; the result carries the file's name.
    static FileLoadResult readSingleProgramFile (const juce::File& file);
    static FileLoadResult readProgramBankFile (const juce::File& file);
    static FileLoadResult readAllDataFile (const juce::File& file);

    /** The dialog of the kind, then the file read; a cancel carries no
        reason. The single-program and bank loaders keep the bytes read in
        fileBytes; the data loader leaves it empty. */
    void loadSingleProgramFile (std::function<void (FileLoadResult)> then);
    void loadProgramBankFile (std::function<void (FileLoadResult)> then);
    void loadAllDataFile (std::function<void (FileLoadResult)> then);

    //==============================================================================
    /** The bytes of bank k (0-2) and of the whole bank as their files hold
        them, bytes past a short bank's end as 0. */
    static juce::MemoryBlock makeProgramBankFileBytes (const Bank_Program& bank, int k);
    static juce::MemoryBlock makeAllDataFileBytes (const Bank_Program& bank);

    /** The save dialog, then the file replaced as one step. The program file
        is the dump handed over (374 or 376 bytes), offered under the program's
        name; the bank and data files are copied from the bank now. */
    void saveProgramFile (const juce::MemoryBlock& dump, const juce::String& programName,
                          std::function<void (FileSaveResult)> then);
    void saveProgramBankFile (const Bank_Program& bank, int k, const juce::String& defaultName,
                              std::function<void (FileSaveResult)> then);
    void saveAllDataFile (const Bank_Program& bank, const juce::String& defaultName,
                          std::function<void (FileSaveResult)> then);

    //==============================================================================
    juce::String title;
    juce::StringArray patterns;
    juce::String chosenPath;
    juce::MemoryBlock fileBytes;

private:
    static const juce::uint8* data (const juce::MemoryBlock& b) noexcept   { return static_cast<const juce::uint8*> (b.getData()); }

    enum class Format { singleProgram, programBank, allData };
    static FileRefusal refusalBySize (Format, juce::int64 size);
    static FileLoadResult parse (Format, const juce::uint8* bytes, size_t size);
    static FileLoadResult readFile (Format, const juce::File& file, juce::MemoryBlock* keep = nullptr);
    void load (int kind, Format, bool keepBytes, std::function<void (FileLoadResult)> then);
    void save (int kind, juce::MemoryBlock bytes, const juce::String& defaultName,
               std::function<void (FileSaveResult)> then);
    void confirmChoice (const juce::String& path, bool extensionAppended, std::function<void (bool)> then);

    Dialogs dialogs;
    int dialogsOpened = 0;      // an answer to an older dialog than the last is dropped

    JUCE_DECLARE_NON_COPYABLE (FileMan)
};

} // namespace karvex
