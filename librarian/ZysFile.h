#pragma once

#include "librarian/FileResults.h"
#include "ui/widgets/ListenerList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace karvex
{

class Bank_Program;
class FileMan;
class KarvexAudioProcessor;

/** Told of the library list's selection, recounts and double clicks. */
class ZysFileListener
{
public:
    virtual ~ZysFileListener() = default;

    /** code selectionChanged: value is the program index now selected;
        code countsChanged: the categories were recounted, value 100. */
    virtual void fileListChanged (int code, int value) = 0;

    /** A row was double-clicked; always (0, 0). */
    virtual void fileListActivated (int, int) = 0;
};

/** The library file's two markers, 13 characters each, no terminator. */
extern const char libraryStartMarker[14];   // "PX______Libr>"
extern const char libraryEndMarker[14];     // "<PX______Libr"

/** "default_Lib.qzlib" in the settings folder: the library the library page
    reads when it is built and writes back when it goes. */
juce::File getDefaultLibraryFile();

/** A free name beside the default library ("default_Lib kept.qzlib", then
    numbered) for a library that may not go into a default file that could
    not be read. */
juce::File nextKeptLibraryFile();

/** The library: any number of program records kept apart from the
    synthesizer's banks, with an import list waiting to be taken in, the
    category filter, the rows shown, the selection and the counts per
    category; and at once the list that shows them, scrolls and selects.

    A library file is the start marker, the records as they stand and the end
    marker. Reading one takes the whole records after the start marker and
    ignores what follows them, so a damaged or cut end marker loses nothing;
    a file without the start marker is refused with its reason and changes
    nothing. Writing replaces the file as one step, so a failed write leaves
    the previous file.

    Records are equal when all their 316 bytes are. Adding one program checks
    the library for an equal record; an import drops the records equal to
    one already imported, looking them up by a hash of their bytes, so that
    an import of thousands of programs stays quick.

    Message thread only; the listener list takes its own lock for additions. */
class ZysFile : public juce::Component,
                private juce::Timer
{
public:
    static constexpr int recordSize = 316;
    static constexpr int categoryByte = 12;
    static constexpr int nameLength = 12;
    static constexpr int countedCategories = 30;
    static constexpr int markerSize = 13;

    /** The codes of ZysFileListener::fileListChanged. */
    static constexpr int selectionChanged = 201;
    static constexpr int countsChanged = 202;

    explicit ZysFile (KarvexAudioProcessor* owner);
    ~ZysFile() override;

    void addListener (ZysFileListener* listener);

    //==============================================================================
    // Rows, counts and selection.

    /** mode 1 shows the programs of filterCategory, any other mode all of
        them. Forgets selection and scrolling, repaints and recounts. */
    void rebuildVisibleRows (int mode);

    /** Recounts the categories (bytes 0-29) and tells the listeners. */
    void countCategories();

    /** Selects a row without scrolling and tells the listeners; a row that
        does not exist changes nothing. */
    void selectRow (int row);

    /** Selects a row, brings it into view as the keys move through the list
        and tells the listeners; a row that does not exist changes nothing. */
    void selectRowAndNotify (int row);

    int getNumRows() const noexcept             { return (int) rows.size(); }

    //==============================================================================
    // The programs.

    int getNumPrograms() const noexcept         { return (int) (programs.size() / (size_t) recordSize); }
    int getNumPendingPrograms() const noexcept  { return (int) (pending.size() / (size_t) recordSize); }

    /** Stamps the name into a copy of a 316-byte record and appends it unless
        an equal record is in the library; then rebuilds the rows and selects
        the last row when the filter shows the record's category. Another
        size changes nothing. Returns whether it was appended. */
    bool addProgram (const juce::String& name, const juce::MemoryBlock& block);

    /** A copy of a 316-byte record with the name stamped into it as
        addProgram stamps it; empty for another size. */
    static juce::MemoryBlock makeNamedRecord (const juce::String& name, const juce::MemoryBlock& block);

    /** The index of the library program equal in all 316 bytes to a record,
        or -1. */
    int findProgram (const juce::uint8* record) const;

    /** The row showing a program, or -1 when the filter hides it. */
    int getRowOfProgram (int program) const noexcept    { return rows.indexOf (program); }

    /** Removes the selected program and rebuilds the rows with the filter. */
    void deleteSelectedProgram();

    /** Empties the library and shows all programs. */
    void clearAll();

    /** The 12 name bytes: 32-127 as themselves, any other as "A"; trailing
        spaces kept. Empty for an index that is no program. */
    juce::String getProgramName (int program) const;

    /** Writes the text, cut or space-padded to 12 characters, into the name
        bytes (codes 20-159, any other character as a space). */
    void renameProgram (int program, const juce::String& text);

    /** Whether the block holds a record equal in all 316 bytes. */
    static bool containsProgram (const std::vector<juce::uint8>& block, const juce::uint8* record);

    /** The whole records from byte start on become the pending list, each
        record only once. Fewer than 316 bytes from start change nothing. */
    void parsePendingPrograms (const juce::uint8* bytes, size_t size, size_t start);
    void parsePendingPrograms (const juce::MemoryBlock& b, size_t start)
    {
        parsePendingPrograms (static_cast<const juce::uint8*> (b.getData()), b.getSize(), start);
    }

    /** The first count programs of the bank into the pending list, bytes
        past the bank's end as 0. */
    void addBankToPending (const Bank_Program& bank, int count);

    /** Empties the pending list, then the load dialog of a program-bank
        file; a bank taken goes into the pending list. `then` hears the
        result (cancelled, refused with its reason, or taken). */
    void importProgramBankFile (std::function<void (FileLoadResult)> then);

    /** Moves the pending list into the library (after emptying the library
        unless append) and shows all programs. Nothing happens while the
        pending list holds no record. Returns whether anything was moved. */
    bool commitPendingPrograms (bool append);

    //==============================================================================
    // Library files.

    /** Start marker, the records, end marker; empty for an empty library. */
    juce::MemoryBlock buildLibraryImage() const;

    /** Replaces the file with the library's image. An empty library writes
        nothing and leaves the file; so does a failed write. Returns whether
        the file was written. */
    bool saveLibraryTo (const juce::File& file) const;

    /** The whole records of a library file image (none when fewer than 316
        bytes follow the start marker), or a refusal when the image does not
        start with the start marker. */
    static FileLoadResult parseLibraryImage (const juce::uint8* bytes, size_t size);

    /** The same from a file, read no further than the read limit allows. */
    static FileLoadResult readLibraryFile (const juce::File& file);

    /** An image taken replaces the library when it holds a record; the rows
        are not rebuilt. A refused one changes nothing. */
    FileLoadResult loadLibraryImage (const juce::MemoryBlock& image);

    /** Reads the default library. A missing file changes nothing; any file
        there is read as loadLibraryImage does and the rows are rebuilt with
        all programs. A file that was there but not taken is remembered, so
        that writeDefaultLibrary leaves it alone, and a free name beside it
        is chosen for the library made meanwhile (keptLibraryFile). */
    FileLoadResult readDefaultLibrary();

    /** Writes back what this list changed of the default library since it
        read it. Every window of both plug-ins shares that file, and another
        one may have written it meanwhile: the file is read again and only the
        changes made here are laid over it (mergeLibraryChanges), so the
        programs another window added stay. A list that changed nothing writes
        nothing. A library merged down to no program is written as the two
        markers alone, so that programs cleared stay cleared (no file is made
        where there was none). When the default file was refused, at the
        reading or now, it is never written over: a library holding programs
        goes to keptLibraryFile instead (to a free name beside it, should that
        name have been taken meanwhile). Nothing is written when the default
        file was not read. Returns the file written, or none. */
    juce::File writeDefaultLibrary() const;

    /** Empties the pending list, then fills it from a library file (its
        records after the start marker) or, for a ".qzubn" file, from a
        program bank; equal records are kept once. A refused file leaves the
        pending list empty and carries its reason. */
    FileLoadResult importLibraryFileAt (const juce::String& path);

    //==============================================================================
    // The view.

    juce::Image renderRow (int row, bool selected) const;
    void paintRows (juce::Graphics& g) const;
    void paintScrollBar (juce::Graphics& g) const;

    /** Limits p to the last full page and to 0, shows that row first and
        repaints. */
    void setScrollPosition (int position);

    /** Rows that fit: the height over the row height. */
    int getVisibleRows() const noexcept         { return rowHeight > 0 ? juce::jmax (0, getHeight() / rowHeight) : 0; }

    /** The thumb's top: the scroll position in pixels of thumb travel. */
    int getThumbTop() const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress&) override   { return false; }

    /** The scroll repeat's step (the timer's callback). */
    void timerCallback() override;
    bool isRepeating() const noexcept           { return isTimerRunning(); }

    //==============================================================================
    // The data.
    std::vector<juce::uint8> programs;          // record n at n x 316, in the order they came
    std::vector<juce::uint8> pending;           // the import waiting to be taken in
    juce::Array<int> rows;                      // the program index of each row shown
    int filterMode = 0;                         // 0 all programs, 1 those of filterCategory
    int filterCategory = 0;
    std::array<int, countedCategories> categoryCounts {};
    int selectedRow = -1;
    int selectedProgram = -1;
    int firstVisibleRow = 0;
    int scrollPosition = 0;
    juce::String libraryPath;                   // the page's last save-as

    // The view's metrics and colours (those of the library page; the page
    // sets the list width).
    int rowHeight = 34;
    int listWidth = 242;
    int scrollWidth = 36;
    int thumbHeight = 43;
    float numberFontHeight = 14.0f, nameFontHeight = 15.0f, categoryFontHeight = 12.0f;
    juce::Colour backgroundColour { 0xff373535 };
    juce::Colour boxColour { 0xff3b3b43 }, selectedBoxColour { 0xff7b7f95 };
    juce::Colour numberColour { 0xffaaaaaa }, nameColour { 0xffcccccc }, categoryColour { 0xffbbbbbb };
    juce::Colour selectedNumberColour { 0xffeeeeee }, selectedNameColour { 0xffffffff }, selectedCategoryColour { 0xffffffff };
    juce::Colour scrollAreaColour { 0x00000000 };

    /** How the default library was found by readDefaultLibrary. */
    enum class DefaultLibrary { notRead, absent, taken, refused };
    DefaultLibrary defaultLibrary = DefaultLibrary::notRead;

    /** The default library's records as readDefaultLibrary took them, and
        for each program of the library the index of the record there it was
        read as (renamed or not), or -1 for one brought in here: what
        writeDefaultLibrary tells apart as this list's own changes. */
    std::vector<juce::uint8> defaultRecordsRead;
    std::vector<int> recordOrigins;

    /** Where the library goes when the default file was refused: a name
        beside it that was free when it was read. */
    juce::File keptLibraryFile;

private:
    void sendFileListChanged (int code, int value);
    void takeRecords (const juce::MemoryBlock& records);
    void stepRepeat();
    juce::String categoryName (int category) const;

    KarvexAudioProcessor* processor;
    WidgetListenerList<ZysFileListener> listeners;
    std::unique_ptr<FileMan> fileMan;           // the bank import's dialog, alive until it answers

    bool repeatUp = false;
    bool rowPress = false;
    bool thumbPress = false;
    juce::Image thumbImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZysFile)
};

} // namespace karvex
