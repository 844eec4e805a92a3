// The library's data: its programs, the pending import, rows, counts and
// selection, and the library files.
#include "librarian/ZysFile.h"

#include "librarian/DefaultLibraryMerge.h"
#include "librarian/FileMan.h"
#include "model/Bank_Program.h"
#include "model/SettingsBlock.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/SkinPictures.h"

#include <cstring>
#include <limits>

namespace karvex
{

// Keeps the library's programs as one flat run of fixed-size records and turns them into rows,
// counts and a selection. recordOrigins runs parallel to programs: a record's position in the
// default library file as it was read, or -1 for one brought in here, so whatever adds or removes
// a record changes both. Imports take two steps: a file is parsed into pending, free of repeats,
// and commitPendingPrograms then moves it into the list. Rows are record indexes, so
// rebuildVisibleRows has to run after the list changes. The default library is read before it is
// written, since writing compares the list with what was read and with what the file holds by
// then.
const char libraryStartMarker[14] = "PX______Libr>";
const char libraryEndMarker[14] = "<PX______Libr";

// sizeof counts the closing zero of the literal, which is never written to a file: hence the + 1.
static_assert (sizeof (libraryStartMarker) == ZysFile::markerSize + 1 && sizeof (libraryEndMarker) == ZysFile::markerSize + 1,
               "13-character markers");
// Records pass between the bank and this list as plain bytes, so both must agree on the size.
static_assert (ZysFile::recordSize == Bank_Program::programSize, "one record size");

juce::File getDefaultLibraryFile()
{
    return getSettingsFolder().getChildFile ("default_Lib.qzlib");
}

// Only picks a free name, adding a number in brackets when the plain one is taken; no file is
// made, so the name can be gone by the time it is used.
juce::File nextKeptLibraryFile()
{
    return getSettingsFolder().getNonexistentChildFile ("default_Lib kept", ".qzlib", true);
}

namespace
{
    constexpr size_t recordBytes = (size_t) ZysFile::recordSize;

    // A record's bytes taken eight at a time (the last four alone).
    std::uint64_t hashRecord (const juce::uint8* record) noexcept
    {
        std::uint64_t h = 14695981039346656037ull;
        size_t i = 0;

        for (; i + 8 <= recordBytes; i += 8)
        {
            // Copied rather than read through a cast pointer, as a record can start at any
            // address. The word follows the machine's byte order, so the hash serves in memory
            // only and must not be stored.
            std::uint64_t word;
            std::memcpy (&word, record + i, 8);
            h = (h ^ word) * 1099511628211ull;
            // Multiplying carries bits upwards only. The shift brings high bits back down, where
            // the table in parsePendingPrograms takes its slot from.
            h ^= h >> 29;
        }

        for (; i < recordBytes; ++i)
            h = (h ^ record[i]) * 1099511628211ull;

        return h;
    }

    // Bytes 12, 0 and 3 (the category and two name characters) tell most
    // records apart before the whole comparison.
    bool sameRecord (const juce::uint8* a, const juce::uint8* b) noexcept
    {
        return a[ZysFile::categoryByte] == b[ZysFile::categoryByte] && a[0] == b[0] && a[3] == b[3]
            && std::memcmp (a, b, recordBytes) == 0;
    }

    // The markers around the whole records; the markers alone for none.
    juce::MemoryBlock libraryImageOf (const std::vector<juce::uint8>& records)
    {
        juce::MemoryBlock image (libraryStartMarker, (size_t) ZysFile::markerSize);
        image.append (records.data(), (records.size() / recordBytes) * recordBytes);
        image.append (libraryEndMarker, (size_t) ZysFile::markerSize);
        return image;
    }

    // Overwrites the first nameLength bytes in place, cutting a long name and filling a short one
    // with spaces so that nothing of the former name remains. The rest of the record stays as it
    // is.
    void stampName (juce::uint8* record, const juce::String& text)
    {
        const auto name = text.substring (0, ZysFile::nameLength).paddedRight (' ', ZysFile::nameLength);

        for (int i = 0; i < ZysFile::nameLength; ++i)
            record[i] = Bank_Program::nameByteFor (name[i]);
    }
}

//==============================================================================
ZysFile::ZysFile (KarvexAudioProcessor* owner)
    : processor (owner)
{
    setWantsKeyboardFocus (true);
    thumbImage = SkinPictures::load (SkinPicture::libraryBrowserThumb);
}

ZysFile::~ZysFile()
{
    // Stops the callbacks before the members they may use are destroyed.
    stopTimer();
}

void ZysFile::addListener (ZysFileListener* listener)
{
    listeners.add (listener);
}

void ZysFile::sendFileListChanged (int code, int value)
{
    listeners.callLastFirst ([code, value] (ZysFileListener& l) { l.fileListChanged (code, value); });
}

juce::String ZysFile::categoryName (int category) const
{
    // The list can live without a processor; category names are then empty.
    return processor != nullptr ? processor->model.parameterTable.getCategoryName (category) : juce::String();
}

//==============================================================================
void ZysFile::rebuildVisibleRows (int mode)
{
    // Mode 1 shows the programs of filterCategory, another mode shows all. The selection and
    // scroll position are dropped first because both refer to the former rows.
    filterMode = mode;
    firstVisibleRow = 0;
    scrollPosition = 0;
    selectedRow = -1;
    selectedProgram = -1;
    rows.clearQuick();

    const int count = getNumPrograms();
    rows.ensureStorageAllocated (count);

    // A row holds the index of its record: with categories 3, 5, 3 and a filter on 3, the rows
    // become 0 and 2.
    for (int i = 0; i < count; ++i)
        if (mode != 1 || (int) programs[(size_t) i * recordBytes + categoryByte] == filterCategory)
            rows.add (i);

    repaint();
    countCategories();
}

void ZysFile::countCategories()
{
    categoryCounts.fill (0);

    // Counts the whole list, whatever the filter shows. A category byte past the counted range is
    // skipped, as it would index beyond the array.
    for (size_t at = categoryByte; at < programs.size(); at += recordBytes)
        if (const auto category = programs[at]; category < countedCategories)
            ++categoryCounts[category];

    sendFileListChanged (countsChanged, 100);
}

void ZysFile::selectRow (int row)
{
    // A row out of range leaves the selection as it was. Unlike selectRowAndNotify, this does not
    // scroll the row into view.
    if (row < 0 || row >= rows.size())
        return;

    selectedRow = row;
    selectedProgram = rows.getUnchecked (row);
    repaint();
    sendFileListChanged (selectionChanged, selectedProgram);
}

void ZysFile::selectRowAndNotify (int row)
{
    const int count = rows.size();

    if (row < 0 || row >= count)
        return;

    selectedRow = row;
    selectedProgram = rows.getUnchecked (row);

    const int visible = getVisibleRows();
    // Keeps the last page full: with 50 rows and 10 visible the first row is at most 40. With
    // fewer rows than fit, the outer limit gives 0 instead of a negative row.
    const auto limited = [count, visible] (int r) { return juce::jmax (0, juce::jmin (r, count - 1, count - visible)); };

    // Above the view the row itself becomes the first one, except near the top, where the list
    // goes back to its start: with 10 visible, row 11 gives 11 but row 8 gives 0.
    if (row < firstVisibleRow)
        firstVisibleRow = row < visible - 1 ? 0 : limited (row);

    // Below the view the list moves on by one row: with 10 visible from row 0, choosing row 10
    // makes row 1 the first.
    if (row > firstVisibleRow + visible - 1)
        firstVisibleRow = row < visible - 1 ? 0 : limited (firstVisibleRow + 1);

    sendFileListChanged (selectionChanged, selectedProgram);
    repaint();
}

//==============================================================================
juce::MemoryBlock ZysFile::makeNamedRecord (const juce::String& name, const juce::MemoryBlock& block)
{
    // A block of any other size gives an empty block. The name goes into a copy, so the caller's
    // block is unchanged.
    if (block.getSize() != recordBytes)
        return {};

    juce::MemoryBlock record (block);
    stampName (static_cast<juce::uint8*> (record.getData()), name);
    return record;
}

// Gives the first match or -1. The name bytes are compared too, so to find what addProgram stored,
// pass a record already named by makeNamedRecord.
int ZysFile::findProgram (const juce::uint8* record) const
{
    if (record == nullptr)
        return -1;

    for (size_t at = 0; at + recordBytes <= programs.size(); at += recordBytes)
        if (sameRecord (programs.data() + at, record))
            return (int) (at / recordBytes);

    return -1;
}

// True only when the list grew; a wrong size or a record already present gives false.
bool ZysFile::addProgram (const juce::String& name, const juce::MemoryBlock& block)
{
    if (block.getSize() != recordBytes)
        return false;

    juce::uint8 record[recordBytes];
    std::memcpy (record, block.getData(), recordBytes);
    stampName (record, name);

    // Looked up after the name is stamped, so the same settings under another name count as a new
    // program.
    const bool appended = ! containsProgram (programs, record);

    if (appended)
    {
        programs.insert (programs.end(), record, record + recordBytes);
        recordOrigins.push_back (-1);
    }

    rebuildVisibleRows (filterMode);

    // A new record is the last in the list, so if the filter lets it through it is also the last
    // row.
    if (filterMode == 0 || (filterMode == 1 && (int) record[categoryByte] == filterCategory))
        selectRow (rows.size() - 1);

    return appended;
}

void ZysFile::deleteSelectedProgram()
{
    if (rows.isEmpty() || selectedProgram < 0 || selectedProgram >= getNumPrograms())
        return;

    const auto start = programs.begin() + (std::ptrdiff_t) ((size_t) selectedProgram * recordBytes);
    programs.erase (start, start + (std::ptrdiff_t) recordBytes);

    // The later records keep their file positions: origins 0, 1, 2 become 0, 2 once the middle
    // program goes.
    if ((size_t) selectedProgram < recordOrigins.size())
        recordOrigins.erase (recordOrigins.begin() + selectedProgram);

    // This also clears selectedProgram, so a second call without a new selection deletes nothing.
    rebuildVisibleRows (filterMode);
}

void ZysFile::clearAll()
{
    // Swapping with an empty vector gives the memory back, which clear would not.
    // defaultRecordsRead is kept, so writeDefaultLibrary can still tell that programs were
    // removed.
    std::vector<juce::uint8>().swap (programs);
    recordOrigins.clear();
    rebuildVisibleRows (0);
}

juce::String ZysFile::getProgramName (int program) const
{
    if (program < 0 || program >= getNumPrograms())
        return {};

    const auto* record = programs.data() + (size_t) program * recordBytes;
    juce::String name;

    // A byte outside 32 to 127 shows as "A". Padding spaces are not trimmed, so the result has
    // nameLength characters.
    for (int i = 0; i < nameLength; ++i)
        name += record[i] >= 32 && record[i] <= 127 ? juce::String::charToString ((juce::juce_wchar) record[i])
                                                    : juce::String ("A");

    return name;
}

void ZysFile::renameProgram (int program, const juce::String& text)
{
    if (program < 0 || program >= getNumPrograms())
        return;

    // Keeps the record's place and origin, so rows and selection stay valid and a repaint is
    // enough. No check is made for a program that now equals another.
    stampName (programs.data() + (size_t) program * recordBytes, text);
    repaint();
}

bool ZysFile::containsProgram (const std::vector<juce::uint8>& block, const juce::uint8* record)
{
    if (record == nullptr)
        return false;

    for (size_t at = 0; at + recordBytes <= block.size(); at += recordBytes)
        if (sameRecord (block.data() + at, record))
            return true;

    return false;
}

//==============================================================================
void ZysFile::parsePendingPrograms (const juce::uint8* bytes, size_t size, size_t start)
{
    // start is tested before the subtraction, which would otherwise wrap round. Input shorter than
    // one record leaves pending untouched, which is why the import functions empty it first.
    if (bytes == nullptr || start > size || size - start < recordBytes)
        return;

    const auto count = (size - start) / recordBytes;

    std::vector<juce::uint8> kept;
    kept.reserve (count * recordBytes);

    // Each record looked up by its hash among those kept so far, in an open
    // table at most half full.
    size_t slots = 16;

    // Doubling keeps the size a power of two, so a mask can stand in for a remainder: 100 records
    // give 256 slots. The free half guarantees that every search below reaches an empty slot.
    while (slots < count * 2)
        slots *= 2;

    constexpr auto emptySlot = std::numeric_limits<size_t>::max();
    std::vector<std::uint64_t> slotHash (slots);
    std::vector<size_t> slotRecord (slots, emptySlot);

    for (size_t i = 0; i < count; ++i)
    {
        const auto* record = bytes + start + i * recordBytes;
        const auto hash = hashRecord (record);
        auto slot = (size_t) hash & (slots - 1);
        bool duplicate = false;

        // Steps on from the hash's slot, wrapping from the last to the first. Equal hashes alone
        // don't drop a program; the bytes must match as well.
        for (; slotRecord[slot] != emptySlot; slot = (slot + 1) & (slots - 1))
            if (slotHash[slot] == hash && sameRecord (kept.data() + slotRecord[slot], record))
            {
                duplicate = true;
                break;
            }

        if (duplicate)
            continue;

        slotHash[slot] = hash;
        // Taken before the insert, when the size of kept is still the offset at which this record
        // will start.
        slotRecord[slot] = kept.size();
        kept.insert (kept.end(), record, record + recordBytes);
    }

    // Replaces what was pending. The first of each set of equal records stays, in file order;
    // programs already in the list are not looked at.
    pending = std::move (kept);
}

void ZysFile::addBankToPending (const Bank_Program& bank, int count)
{
    // Limits the count to the bank's own programs, then replaces pending through
    // parsePendingPrograms, which drops repeats.
    count = juce::jlimit (0, Bank_Program::programCount, count);

    std::vector<juce::uint8> block ((size_t) count * recordBytes, 0);     // past the bank's end: 0
    std::memcpy (block.data(), bank.data.data(), juce::jmin (block.size(), bank.data.size()));

    parsePendingPrograms (block.data(), block.size(), 0);
}

void ZysFile::importProgramBankFile (std::function<void (FileLoadResult)> then)
{
    // Emptied before the file is asked for, so a refused file leaves nothing to commit.
    std::vector<juce::uint8>().swap (pending);

    if (fileMan == nullptr)
        fileMan = std::make_unique<FileMan>();

    // The answer comes only while fileMan, and so this list, exists.
    fileMan->loadProgramBankFile ([this, then = std::move (then)] (FileLoadResult result)
    {
        if (result.taken())
        {
            const auto variant = processor != nullptr ? processor->model.parameterTable.modelVariant.get() : (juce::uint8) 0;
            Bank_Program bank ({}, variant);
            bank.importSubBank (0, juce::MemoryBlock (result.bytes));
            // Only the first sub-bank was filled from the file, so only its programs are taken.
            addBankToPending (bank, Bank_Program::subBankPrograms);
        }

        // Called for a refusal too, and after pending is filled, so the callback may commit
        // straight away.
        if (then)
            then (std::move (result));
    });
}

bool ZysFile::commitPendingPrograms (bool append)
{
    const auto whole = (pending.size() / recordBytes) * recordBytes;

    // With nothing pending the list survives even when it was to be replaced.
    if (whole == 0)
        return false;

    if (! append)
    {
        programs.clear();
        recordOrigins.clear();
    }

    programs.insert (programs.end(), pending.begin(), pending.begin() + (std::ptrdiff_t) whole);
    // One -1 for each record added keeps the two vectors the same length: three programs and two
    // pending give five of each.
    recordOrigins.insert (recordOrigins.end(), whole / recordBytes, -1);
    rebuildVisibleRows (0);
    return true;
}

//==============================================================================
juce::MemoryBlock ZysFile::buildLibraryImage() const
{
    // Empty for no programs, which makes saveLibraryTo fail rather than replace a file with bare
    // markers. writeDefaultLibrary calls libraryImageOf directly, since there an empty library can
    // be meant.
    return programs.size() < recordBytes ? juce::MemoryBlock() : libraryImageOf (programs);
}

bool ZysFile::saveLibraryTo (const juce::File& file) const
{
    const auto image = buildLibraryImage();
    return ! image.isEmpty() && file.getFullPathName().isNotEmpty() && replaceFileContents (file, image);
}

FileLoadResult ZysFile::parseLibraryImage (const juce::uint8* bytes, size_t size)
{
    // The size is tested first, so the comparison never reads past the end.
    if (bytes == nullptr || size < (size_t) markerSize || std::memcmp (bytes, libraryStartMarker, (size_t) markerSize) != 0)
        return FileLoadResult::refused (FileRefusal::notLibrary);

    // Whatever follows the last whole record (the end marker, damaged or
    // not, or a record cut short) is not read.
    const auto whole = ((size - (size_t) markerSize) / recordBytes) * recordBytes;

    // A start marker with no whole record behind it is still accepted, with no bytes; takeRecords
    // then leaves the list alone.
    FileLoadResult result;
    result.bytes.append (bytes + markerSize, whole);
    return result;
}

FileLoadResult ZysFile::readLibraryFile (const juce::File& file)
{
    // Puts the file's name into each result, refusals included, so the owner can say which file it
    // was.
    const auto named = [&file] (FileLoadResult r)
    {
        r.fileName = file.getFileName();
        return r;
    };

    if (const auto refusal = checkFileToRead (file); refusal != FileRefusal::none)
        return named (FileLoadResult::refused (refusal));

    juce::MemoryBlock bytes;

    // The file can vanish or change after the check above, so the read reports its own failures.
    switch (readFileStart (file, largestFileRead, bytes))
    {
        case FileReadStatus::read:        break;
        case FileReadStatus::missing:     return named (FileLoadResult::refused (FileRefusal::missing));
        case FileReadStatus::tooLarge:    return named (FileLoadResult::refused (FileRefusal::tooLarge));
        case FileReadStatus::unreadable:  return named (FileLoadResult::refused (FileRefusal::unreadable));
    }

    const auto* start = static_cast<const juce::uint8*> (bytes.getData());

    if (bytes.getSize() < (size_t) markerSize || std::memcmp (start, libraryStartMarker, (size_t) markerSize) != 0)
        return named (FileLoadResult::refused (FileRefusal::notLibrary));

    // The records are taken where they were read, without a copy: a library
    // of thousands of programs is megabytes.
    const auto whole = ((bytes.getSize() - (size_t) markerSize) / recordBytes) * recordBytes;
    // The length had to be worked out before this, while the marker still counted. Shortening the
    // block then cuts off the end marker or a partial record.
    bytes.removeSection (0, (size_t) markerSize);
    bytes.setSize (whole);

    FileLoadResult result;
    result.bytes = std::move (bytes);
    return named (std::move (result));
}

void ZysFile::takeRecords (const juce::MemoryBlock& records)
{
    // Less than one record leaves the list as it was. The rows are not rebuilt here: they index
    // the former list until rebuildVisibleRows runs.
    if (records.getSize() < recordBytes)
        return;

    const auto* p = static_cast<const juce::uint8*> (records.getData());
    programs.assign (p, p + (records.getSize() / recordBytes) * recordBytes);
    // Must follow the assignment, as it counts the new records. readDefaultLibrary then replaces
    // these values with file positions.
    recordOrigins.assign ((size_t) getNumPrograms(), -1);
}

FileLoadResult ZysFile::loadLibraryImage (const juce::MemoryBlock& image)
{
    auto result = parseLibraryImage (static_cast<const juce::uint8*> (image.getData()), image.getSize());

    if (result.taken())
        takeRecords (result.bytes);

    return result;
}

// Settles which of three states writeDefaultLibrary goes by: absent, taken or refused. Each call
// starts afresh from the file.
FileLoadResult ZysFile::readDefaultLibrary()
{
    const auto file = getDefaultLibraryFile();

    // Whatever the list held before is its own, brought in here.
    defaultRecordsRead.clear();
    recordOrigins.assign ((size_t) getNumPrograms(), -1);

    if (! file.exists())
    {
        defaultLibrary = DefaultLibrary::absent;
        auto missing = FileLoadResult::refused (FileRefusal::missing);
        missing.fileName = file.getFileName();
        return missing;
    }

    auto result = readLibraryFile (file);

    // A file of no whole record (the markers of a library cleared) leaves
    // the list as it was.
    if (result.taken() && result.bytes.getSize() >= recordBytes)
    {
        takeRecords (result.bytes);
        // Kept as the common starting point, against which later changes here and in the file are
        // told apart.
        defaultRecordsRead = programs;

        for (size_t i = 0; i < recordOrigins.size(); ++i)
            recordOrigins[i] = (int) i;
    }

    defaultLibrary = result.taken() ? DefaultLibrary::taken : DefaultLibrary::refused;

    // A refused file is not written over; the list goes to this name beside it instead.
    if (! result.taken())
        keptLibraryFile = nextKeptLibraryFile();

    rebuildVisibleRows (0);
    return result;
}

namespace
{
    juce::File writeBesideDefaultLibrary (const std::vector<juce::uint8>& records, const juce::File& chosen)
    {
        if (records.size() < recordBytes)
            return {};

        // Someone may have taken the name since it was chosen (another
        // window whose default file was refused too): never write over it.
        const auto target = chosen.getFullPathName().isNotEmpty() && ! chosen.exists() ? chosen : nextKeptLibraryFile();
        // Gives the file written, or an empty File when writing failed.
        return replaceFileContents (target, libraryImageOf (records)) ? target : juce::File();
    }
}

// Returns the file written. An empty File means either that nothing needed writing or that the
// write failed.
juce::File ZysFile::writeDefaultLibrary() const
{
    const auto file = getDefaultLibraryFile();

    if (defaultLibrary == DefaultLibrary::refused)
        return writeBesideDefaultLibrary (programs, keptLibraryFile);

    // Until readDefaultLibrary has run, the list says nothing about the file, so nothing is
    // written.
    if (defaultLibrary != DefaultLibrary::taken && defaultLibrary != DefaultLibrary::absent)
        return {};

    // Nothing changed here: the file stays as it is, with whatever other
    // windows put there since it was read.
    if (programs == defaultRecordsRead)
        return {};

    // Stands as it is when the file is gone or still holds what was read; otherwise the merge
    // below replaces it.
    auto merged = programs;

    if (file.exists())
    {
        const auto now = readLibraryFile (file);

        // Made unreadable meanwhile, or no longer a library: not ours to
        // write over.
        if (! now.taken())
            return writeBesideDefaultLibrary (programs, {});

        const auto* p = static_cast<const juce::uint8*> (now.bytes.getData());
        const std::vector<juce::uint8> nowRecords (p, p + now.bytes.getSize());

        // The file has changed since it was read: both sets of changes are worked out from the
        // same starting records, with the origins tying the programs here to their places in it.
        if (nowRecords != defaultRecordsRead)
            merged = mergeLibraryChanges (defaultRecordsRead, programs, recordOrigins, nowRecords);

        // The file already holds the outcome, for instance when another window made the same
        // change.
        if (merged == nowRecords)
            return {};
    }

    // Merged down to no program: the file says so, or the programs cleared
    // here would come back. None is made where there was none.
    if (merged.empty() && ! file.existsAsFile())
        return {};

    return replaceFileContents (file, libraryImageOf (merged)) ? file : juce::File();
}

FileLoadResult ZysFile::importLibraryFileAt (const juce::String& path)
{
    std::vector<juce::uint8>().swap (pending);

    // A relative path is taken from the working directory, an absolute one as it stands. An empty
    // path must not reach getChildFile, which would return the directory itself.
    const auto file = path.isNotEmpty() ? juce::File::getCurrentWorkingDirectory().getChildFile (path) : juce::File();

    // The extension alone picks the reader: this one is read as a program bank, any other as a
    // library. Either way the programs only reach pending, and the list changes with
    // commitPendingPrograms.
    if (file.hasFileExtension (".qzubn"))
    {
        auto bank = FileMan::readProgramBankFile (file);

        if (bank.taken())
            parsePendingPrograms (bank.bytes, 0);

        return bank;
    }

    auto result = readLibraryFile (file);

    if (result.taken())
        parsePendingPrograms (result.bytes, 0);

    return result;
}

} // namespace karvex
