// Program, bank and data files: which sizes and contents each kind takes, and
// reading them from disk no further than that.
#include "librarian/FileMan.h"

#include "midi/ProgramPacking.h"
#include "midi/SysExMessages.h"
#include "model/Bank_Program.h"
#include "model/FactoryImages.h"
#include "model/SettingsBlock.h"

#include <algorithm>
#include <filesystem>

namespace karvex
{

namespace
{
    constexpr size_t recordSize = (size_t) Bank_Program::programSize;
    constexpr size_t subBankSize = (size_t) Bank_Program::subBankSize;
    constexpr size_t subBankDumpsSize = (size_t) Bank_Program::subBankPrograms * (size_t) kProgramDumpSize;   // 37,600
    constexpr size_t bankSize = (size_t) Bank_Program::bankSize;
    constexpr size_t dumpBankSize = (size_t) Bank_Program::dumpBankSize;

    // The header form: the factory images' tag, then the 300 records; what
    // follows them is never read.
    constexpr size_t headerFormRead = (size_t) FactoryImage::tagSize + bankSize;                                 // 94,813

    // Files on disk have these sizes, so a changed constant stops the build instead of making the
    // loader turn them away.
    static_assert (subBankDumpsSize == 37600 && headerFormRead == 94813, "file sizes");

    FileLoadResult taken (const juce::uint8* bytes, size_t size)
    {
        FileLoadResult r;
        r.bytes.append (bytes, size);
        return r;
    }

    // The caller must have kProgramDumpSize bytes at p, since the last of them is read too. The
    // packed data between the header and the end byte is not looked at.
    bool isProgramDump (const juce::uint8* p) noexcept
    {
        return p[0] == SysEx::start && p[1] == SysEx::zoltId
            && p[SysEx::functionByte] == SysExFunction::ProgramDump && p[kProgramDumpSize - 1] == SysEx::end;
    }

    // A file of dumps is known by its size alone, so its pieces are checked
    // before any is taken: random bytes of that size are not programs. The
    // channel and the program numbers stay unchecked.
    FileLoadResult unpackDumps (const juce::uint8* bytes, int count)
    {
        // One piece that is no dump refuses the whole file, and this pass ends before any memory
        // is set aside for records.
        for (int i = 0; i < count; ++i)
            if (! isProgramDump (bytes + (size_t) i * kProgramDumpSize))
                return FileLoadResult::refused (FileRefusal::notDumps);

        FileLoadResult r;
        // Zeroed and sized for the full count at once, so a record that unpacks short leaves zeros
        // behind it and does not shift the ones that follow.
        r.bytes.setSize ((size_t) count * recordSize, true);

        for (int i = 0; i < count; ++i)
        {
            const auto record = unpackProgramDump (bytes + (size_t) i * kProgramDumpSize, (size_t) kProgramDumpSize);
            r.bytes.copyFrom (record.getData(), (int) ((size_t) i * recordSize), record.getSize());
        }

        return r;
    }

    // The first F0 of the file up to the first F7 after it decides.
    FileLoadResult firstSpan (const juce::uint8* bytes, size_t size)
    {
        const auto* end = bytes + size;
        const auto* f0 = std::find (bytes, end, SysEx::start);
        // The search starts at f0, so an F7 in front of it does not count. Without an F0 both
        // pointers end up at end, and the one test below covers both cases.
        const auto* f7 = std::find (f0, end, SysEx::end);

        if (f7 == end)
            return FileLoadResult::refused (FileRefusal::noDumpSpan);

        // The 1 counts the F7 itself: an F0 at offset 4 and an F7 at offset 9 make a span of 6
        // bytes.
        const auto span = (size_t) (f7 - f0) + 1;

        // A span exactly as long as a record is taken as it stands, without unpacking.
        if (span == recordSize)
            return taken (f0, span);

        // The length alone does not make a dump. Unpacking must also yield a whole record, or the
        // span falls through to the refusal at the end.
        if (span == (size_t) kCurrentProgramDumpSize || span == (size_t) kProgramDumpSize)
        {
            FileLoadResult r;
            r.bytes = unpackProgramDump (f0, span);

            if (r.bytes.getSize() == recordSize)
                return r;
        }

        return FileLoadResult::refused (FileRefusal::noDumpSpan);
    }

    // The upper end is left out, so that a file of dumpBankSize bytes goes to unpackDumps instead
    // of being read as tag and records.
    bool isHeaderForm (juce::int64 size) noexcept
    {
        return size >= (juce::int64) headerFormRead && size < (juce::int64) dumpBankSize;
    }
}

//==============================================================================
FileRefusal FileMan::refusalBySize (Format format, juce::int64 size)
{
    // For a single program this is the only upper limit, since its case below sets just a lower
    // one.
    if (size > largestFileRead)
        return FileRefusal::tooLarge;

    switch (format)
    {
        // A program file may hold other bytes around its dump, so a minimum is all the size can
        // tell; firstSpan decides on the content.
        case Format::singleProgram:
            return size < (juce::int64) recordSize ? FileRefusal::tooShort : FileRefusal::none;

        case Format::programBank:
            // A bank file has to match one of two sizes to the byte. At 37,601 bytes it is refused
            // as wrongSize, not cut down to 37,600.
            if (size == (juce::int64) subBankSize || size == (juce::int64) subBankDumpsSize)
                return FileRefusal::none;

            return size < (juce::int64) subBankSize ? FileRefusal::tooShort : FileRefusal::wrongSize;

        case Format::allData:
            // Bare records, tag and records, or dumps. A file of 94,805 bytes lies between the
            // first two, 94,800 and 94,813, and is refused as tooShort.
            if (size == (juce::int64) bankSize || isHeaderForm (size) || size == (juce::int64) dumpBankSize)
                return FileRefusal::none;

            // Below the header form's length a file is a cut-short one: its
            // records would end in zeros.
            return size < (juce::int64) headerFormRead ? FileRefusal::tooShort : FileRefusal::wrongSize;
    }

    return FileRefusal::wrongSize;
}

FileLoadResult FileMan::parse (Format format, const juce::uint8* bytes, size_t size)
{
    // Null counts as an empty file, which the size check below refuses for each format, so the
    // pointer is not followed.
    if (bytes == nullptr)
        size = 0;

    // Checked here as well as in readFile, because parse can be given bytes directly and because a
    // read can bring fewer bytes than the file's size promised. A header-form file cut to 94,813
    // bytes still passes as header form.
    if (const auto refusal = refusalBySize (format, (juce::int64) size); refusal != FileRefusal::none)
        return FileLoadResult::refused (refusal);

    switch (format)
    {
        case Format::singleProgram:
            return firstSpan (bytes, size);

        case Format::programBank:
            // Just two sizes get past refusalBySize here, so what is not bare records is a row of
            // dumps.
            return size == subBankSize ? taken (bytes, size)
                                       : unpackDumps (bytes, Bank_Program::subBankPrograms);

        case Format::allData:
            if (size == bankSize)
                return taken (bytes, size);

            // The tag is stepped over, so the result has the same 94,800 bytes as a file of bare
            // records and callers need not tell the forms apart.
            return isHeaderForm ((juce::int64) size) ? taken (bytes + FactoryImage::tagSize, bankSize)
                                                     : unpackDumps (bytes, Bank_Program::programCount);
    }

    return FileLoadResult::refused (FileRefusal::wrongSize);
}

FileLoadResult FileMan::parseSingleProgram (const juce::uint8* b, size_t s)   { return parse (Format::singleProgram, b, s); }
FileLoadResult FileMan::parseProgramBank (const juce::uint8* b, size_t s)     { return parse (Format::programBank, b, s); }
FileLoadResult FileMan::parseAllData (const juce::uint8* b, size_t s)         { return parse (Format::allData, b, s); }

//==============================================================================
FileLoadResult FileMan::readFile (Format format, const juce::File& file, juce::MemoryBlock* keep)
{
    // Refusals get the file's name too, since getMessage quotes it.
    const auto named = [&file] (FileLoadResult r)
    {
        r.fileName = file.getFileName();
        return r;
    };

    // What the path leads to is settled before its size is asked for, as the size of a folder or a
    // pipe says nothing about what reading it would give.
    if (const auto refusal = checkFileToRead (file); refusal != FileRefusal::none)
        return named (FileLoadResult::refused (refusal));

    // The size decides how much is read: nothing of a size the kind does not
    // take, and of the header form only its tag and records.
    const auto size = file.getSize();

    if (const auto refusal = refusalBySize (format, size); refusal != FileRefusal::none)
        return named (FileLoadResult::refused (refusal));

    const auto count = format == Format::allData && isHeaderForm (size) ? (juce::int64) headerFormRead : size;

    juce::MemoryBlock bytes;

    // The file can change or vanish after the checks above, so the read has refusals of its own
    // for the same causes.
    switch (readFileStart (file, count, bytes))
    {
        case FileReadStatus::read:        break;
        case FileReadStatus::missing:     return named (FileLoadResult::refused (FileRefusal::missing));
        case FileReadStatus::tooLarge:    return named (FileLoadResult::refused (FileRefusal::tooLarge));
        case FileReadStatus::unreadable:  return named (FileLoadResult::refused (FileRefusal::unreadable));
    }

    // Has to run before the bytes are moved into keep, or it would parse an emptied block.
    auto result = named (parse (format, data (bytes), bytes.getSize()));

    // The bytes are handed over even when parse refused them. After an earlier return keep is left
    // as it was, which is why load empties fileBytes first.
    if (keep != nullptr)
        *keep = std::move (bytes);

    return result;
}

FileLoadResult FileMan::readSingleProgramFile (const juce::File& f)   { return readFile (Format::singleProgram, f); }
FileLoadResult FileMan::readProgramBankFile (const juce::File& f)     { return readFile (Format::programBank, f); }
FileLoadResult FileMan::readAllDataFile (const juce::File& f)         { return readFile (Format::allData, f); }

//==============================================================================
void FileMan::load (int kind, Format format, bool keepBytes, std::function<void (FileLoadResult)> then)
{
    // The continuation runs only while this FileMan exists.
    browseForFile (loadDialog, kind, {}, [this, format, keepBytes, then = std::move (then)] (bool confirmed)
    {
        // Cleared before anything can fail, so that after a cancel or a refusal no bytes of the
        // previous file remain.
        fileBytes.reset();

        // A confirmed dialog without a path counts as a cancel, so the user gets no message about
        // a file that was never named.
        if (! confirmed || chosenPath.isEmpty())
        {
            FileLoadResult cancelled;
            cancelled.cancelled = true;

            if (then)
                then (std::move (cancelled));

            return;
        }

        // An absolute path is taken as it is; a relative one is resolved against the working
        // directory.
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (chosenPath);
        auto result = readFile (format, file, keepBytes ? &fileBytes : nullptr);

        if (then)
            then (std::move (result));
    });
}

void FileMan::loadSingleProgramFile (std::function<void (FileLoadResult)> then)
{
    load (singleProgramKind, Format::singleProgram, true, std::move (then));
}

void FileMan::loadProgramBankFile (std::function<void (FileLoadResult)> then)
{
    load (programBankKind, Format::programBank, true, std::move (then));
}

void FileMan::loadAllDataFile (std::function<void (FileLoadResult)> then)
{
    // With keepBytes false readFile gets no block to fill, so fileBytes is empty after this kind
    // of load.
    load (allDataKind, Format::allData, false, std::move (then));
}

//==============================================================================
namespace
{
    juce::MemoryBlock copyOfBankBytes (const Bank_Program& bank, size_t start, size_t count)
    {
        juce::MemoryBlock block (count, true);      // bytes past a short bank's end stay 0

        // Comparing first keeps the unsigned subtraction from wrapping. For a bank of 120 bytes,
        // start 50 and count 100, 70 bytes are copied and the last 30 stay 0.
        if (start < bank.data.size())
            block.copyFrom (bank.data.data() + start, 0, juce::jmin (count, bank.data.size() - start));

        return block;
    }
}

juce::MemoryBlock FileMan::makeProgramBankFileBytes (const Bank_Program& bank, int k)
{
    // The empty block makes save report a failed save without opening its dialog.
    if (k < 0 || k >= Bank_Program::subBankCount)
        return {};

    return copyOfBankBytes (bank, (size_t) k * subBankSize, subBankSize);
}

juce::MemoryBlock FileMan::makeAllDataFileBytes (const Bank_Program& bank)
{
    return copyOfBankBytes (bank, 0, bankSize);
}

void FileMan::save (int kind, juce::MemoryBlock bytes, const juce::String& defaultName,
                    std::function<void (FileSaveResult)> then)
{
    if (bytes.isEmpty())
    {
        // Nothing to write is a failed save, said as such, without a dialog.
        if (then)
            then (FileSaveResult());

        return;
    }

    // The bytes move into the continuation, so the file gets the bank as it was when saving was
    // asked for, even if it is edited while the dialog is open.
    browseForFile (saveDialog, kind, defaultName, [this, bytes = std::move (bytes), then = std::move (then)] (bool confirmed)
    {
        FileSaveResult result;

        if (! confirmed || chosenPath.isEmpty())
        {
            result.cancelled = true;
        }
        else
        {
            const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (chosenPath);
            result.fileName = file.getFileName();
            result.saved = replaceFileContents (file, bytes);
        }

        if (then)
            then (std::move (result));
    });
}

void FileMan::saveProgramFile (const juce::MemoryBlock& dump, const juce::String& programName,
                               std::function<void (FileSaveResult)> then)
{
    // Only a whole dump makes a file the program loader takes back.
    const bool whole = (dump.getSize() == (size_t) kCurrentProgramDumpSize || dump.getSize() == (size_t) kProgramDumpSize)
                    && dump[0] == (char) SysEx::start && dump[dump.getSize() - 1] == (char) SysEx::end;

    // A dump that is not whole goes on as an empty block, which save answers as a failed save. The
    // name loses its trailing spaces before it is offered as a file name.
    save (singleProgramSaveKind, whole ? dump : juce::MemoryBlock(), programName.trimEnd(), std::move (then));
}

void FileMan::saveProgramBankFile (const Bank_Program& bank, int k, const juce::String& defaultName,
                                   std::function<void (FileSaveResult)> then)
{
    save (programBankSaveKind, makeProgramBankFileBytes (bank, k), defaultName, std::move (then));
}

void FileMan::saveAllDataFile (const Bank_Program& bank, const juce::String& defaultName,
                               std::function<void (FileSaveResult)> then)
{
    save (allDataSaveKind, makeAllDataFileBytes (bank), defaultName, std::move (then));
}

//==============================================================================
FileRefusal checkFileToRead (const juce::File& file)
{
    const auto path = file.getFullPathName();

    // A File without a path is answered here, without asking the file system.
    if (path.isEmpty())
        return FileRefusal::missing;

    std::error_code error;     // a path that cannot be looked at gives none or unknown
    // JUCE gives the path as UTF-8, and u8path says so; otherwise Windows would read it in its own
    // code page and miss names with other characters. status follows symbolic links, so a link to
    // a regular file passes.
    const auto status = std::filesystem::status (std::filesystem::u8path (path.toStdString()), error);

    switch (status.type())
    {
        case std::filesystem::file_type::regular:     return FileRefusal::none;
        case std::filesystem::file_type::directory:   return FileRefusal::folder;
        case std::filesystem::file_type::not_found:   return FileRefusal::missing;

        // Its type could not be found out (no permission to look there).
        case std::filesystem::file_type::none:
        case std::filesystem::file_type::unknown:     return FileRefusal::unreadable;

        default:                                      return FileRefusal::notRegularFile;
    }
}

// The texts are ends of a sentence, put after "was not loaded:" and before a full stop, here and
// for preset files. A new one should start in lower case and have no stop.
juce::String describeRefusal (FileRefusal refusal)
{
    switch (refusal)
    {
        case FileRefusal::none:        return {};
        case FileRefusal::tooShort:    return "the file is too short";
        case FileRefusal::wrongSize:   return "no file of this kind has its size";
        case FileRefusal::noDumpSpan:  return "it holds no program";
        case FileRefusal::notDumps:    return "its pieces are not program dumps";
        case FileRefusal::tooLarge:    return "the file is too large";
        case FileRefusal::unreadable:  return "the file could not be read";
        case FileRefusal::missing:     return "the file was not found";
        case FileRefusal::folder:      return "it is a folder, not a file";
        case FileRefusal::notRegularFile: return "it is a named pipe, a device or a socket, not a file";
        case FileRefusal::notLibrary:  return "it is not a library file";
    }

    return {};
}

juce::String FileLoadResult::getMessage() const
{
    // Success and a cancel both give an empty text, so a caller that must tell them apart has to
    // look at cancelled.
    if (taken() || cancelled)
        return {};

    const auto subject = fileName.isNotEmpty() ? "\"" + fileName + "\"" : juce::String ("The file");
    return subject + " was not loaded: " + describeRefusal (refusal) + ".";
}

juce::String FileSaveResult::getMessage() const
{
    if (saved || cancelled)
        return {};

    // No name means the save ended before a file was chosen, as it does when there was nothing to
    // write.
    if (fileName.isEmpty())
        return "Nothing was saved.";

    // The promise depends on replaceFileContents leaving the old file whole when it fails.
    return "\"" + fileName + "\" could not be written. Nothing was saved; what was there is unchanged.";
}

} // namespace karvex
