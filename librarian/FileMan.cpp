/*
 * Runs the file dialogs without blocking: a kind number is looked up in a table, a request goes to
 * the chooser, and the answer comes back in a callback that settles the path and then calls the
 * caller's continuation. A save may pass through a second question before its path is accepted.
 * Both callbacks compare a captured dialogsOpened value with the current one, so only the latest
 * dialog can change chosenPath.
 */
#include "librarian/FileMan.h"

#include "model/SettingsBlock.h"

namespace karvex
{

namespace
{
    struct KindEntry
    {
        int kind;
        // The second pattern is null for a kind with a single extension.
        const char* patterns[2];
        const char* title;
    };

    // An extension's pattern is "*" and the extension; the first pattern also
    // gives the extension of saved files.
    const KindEntry kindTable[] =
    {
        { FileMan::singleProgramKind,     { "*.qzprg", "*.syx" },   "Load Single Vespiral Program" },
        { FileMan::programBankKind,       { "*.qzubn", "*.syx" },   "Load Vespiral Program Bank" },
        { FileMan::libraryKind,           { "*.qzlib", "*.qzubn" }, "Load Vespiral Program Library" },
        { FileMan::sequenceKind,          { "*.qz_seq", nullptr },  "Load Sequence Templates" },
        { FileMan::allDataKind,           { "*.qzdat", nullptr },   "Load Vespiral Data" },
        { FileMan::sysexKind,             { "*.syx", nullptr },     "Load Sysex File" },
        { FileMan::presetBankKind,        { "*.fxb", nullptr },     "Load FX Preset Bank" },
        { FileMan::presetKind,            { "*.fxp", nullptr },     "Load FX Preset" },
        { FileMan::singleProgramSaveKind, { "*.qzprg", "*.syx" },   "Save Vespiral Program" },
        { FileMan::programBankSaveKind,   { "*.qzubn", "*.syx" },   "Save Vespiral Program Bank" },
        { FileMan::librarySaveKind,       { "*.qzlib", nullptr },   "Save Vespiral Program Library" },
        { FileMan::sequenceSaveKind,      { "*.qz_seq", nullptr },  "Save Sequence Templates" },
        { FileMan::allDataSaveKind,       { "*.qzdat", nullptr },   "Save Vespiral Data" },
        { FileMan::presetBankSaveKind,    { "*.fxb", nullptr },     "Save FX Preset Bank" },
        { FileMan::presetSaveKind,        { "*.fxp", nullptr },     "Save FX Preset" },
        { FileMan::pictureSaveKind,       { "*.png", nullptr },     "Save Picture PNG" },
    };

    constexpr int loadFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                            | juce::FileBrowserComponent::warnAboutOverwriting;
    // Opening is 1 + 4 and saving is 2 + 4 + 128, so a change in JUCE's flag values stops the
    // build.
    static_assert (loadFlags == 5 && saveFlags == 134, "dialog flags");

    // The extension is the text from the last "." on, when that dot lies in
    // the file's own name: a dot in a folder's name ("my.dir/bank") is none.
    // "/" counts like "\" so that the rule holds on every system.
    int extensionLength (const juce::String& path)
    {
        // The length counts the dot: "bank.qzubn" gives 6 and "my.dir/bank" gives 0. With neither
        // dot nor separator both searches return -1, which also gives 0.
        const auto dot = path.lastIndexOfChar ('.');
        const auto separator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
        return dot > separator ? path.length() - dot : 0;
    }

    std::function<FileMan::Dialogs()>& defaultDialogMaker()
    {
        // Returned by reference, so setDefaultDialogs and the constructor share this one function,
        // created on first use.
        static std::function<FileMan::Dialogs()> maker;
        return maker;
    }
}

FileMan::FileMan()
{
    const auto& maker = defaultDialogMaker();
    setDialogs (maker ? maker() : makeSystemDialogs());
}

FileMan::~FileMan() = default;

void FileMan::setDefaultDialogs (std::function<Dialogs()> maker)
{
    defaultDialogMaker() = std::move (maker);
}

void FileMan::setDialogs (Dialogs d)
{
    if (d.chooser != nullptr)
        dialogs.chooser = std::move (d.chooser);

    if (d.question != nullptr)
        dialogs.question = std::move (d.question);
}

void FileMan::getFileFilter (int kind)
{
    patterns.clear();

    for (const auto& entry : kindTable)
    {
        if (entry.kind != kind)
            continue;

        for (const auto* p : entry.patterns)
            if (p != nullptr)
                patterns.add (p);

        title = entry.title;
        return;
    }
}

bool FileMan::browseForFile (int mode, int kind, const juce::String& defaultName, std::function<void (bool)> then)
{
    // This runs before the mode is checked, so even a refused call changes patterns and possibly
    // title.
    getFileFilter (kind);

    if ((mode != loadDialog && mode != saveDialog) || dialogs.chooser == nullptr)
    {
        // Here the continuation runs before this function returns false, so a caller must not
        // report the failure a second time.
        if (then)
            then (false);

        return false;
    }

    const bool saving = mode == saveDialog;

    DialogRequest request;
    request.title = title;

    for (const auto& p : patterns)
        request.patterns << p << ";";

    request.flags = saving ? saveFlags : loadFlags;

    // With no default name the dialog starts at the settings folder itself. Otherwise characters
    // that are illegal in file names are removed first, so a program name containing a slash
    // cannot point into another folder.
    if (saving)
        request.initialFile = defaultName.isEmpty() ? getSettingsFolder()
                                                    : getSettingsFolder().getChildFile (juce::File::createLegalFileName (defaultName));

    // "*.qzubn" becomes ".qzubn". It is worked out now and captured, because patterns is public
    // and may change before the answer comes.
    const auto extension = saving && ! patterns.isEmpty() ? patterns[0].trimCharactersAtStart ("*") : juce::String();
    // Counted before open, since a chooser may answer at once and the callback compares against
    // this number.
    const auto opened = ++dialogsOpened;

    dialogs.chooser->open (request, [safeThis = juce::Component::SafePointer<FileMan> (this), opened, saving, extension,
                                     then = std::move (then)] (bool confirmed, const juce::String& path) mutable
    {
        auto* self = safeThis.getComponent();

        // An outdated answer ends here without calling the continuation.
        if (self == nullptr || opened != self->dialogsOpened)
            return;

        if (! confirmed)
        {
            // A cancel leaves chosenPath holding the previous choice.
            if (then)
                then (false);

            return;
        }

        // Three characters, dot included, count as an extension: "lead.syx" is kept as typed,
        // while "take.2" has only two and becomes "take.2.qzprg" for a single program.
        if (! saving || path.isEmpty() || extensionLength (path) >= 3 || extension.isEmpty())
        {
            self->confirmChoice (path, false, std::move (then));
            return;
        }

        // An absolute path passes through getChildFile unchanged; a relative one is resolved
        // against the working directory, because juce::File expects a full path.
        const auto appended = juce::File::getCurrentWorkingDirectory().getChildFile (path + extension).getFullPathName();
        self->confirmChoice (appended, true, std::move (then));
    });

    return true;
}

void FileMan::confirmChoice (const juce::String& path, bool extensionAppended, std::function<void (bool)> then)
{
    // The dialog asked about the name as typed; a name it never saw must be
    // asked about here before anything replaces it.
    if (! extensionAppended || ! juce::File (path).exists() || dialogs.question == nullptr)
    {
        // Set before the continuation runs, so that it can read the path from here.
        chosenPath = path;

        if (then)
            then (true);

        return;
    }

    // Not incremented, as the question belongs to the dialog just answered; opening another dialog
    // meanwhile makes its answer outdated.
    const auto opened = dialogsOpened;

    dialogs.question->ask (juce::File (path), [safeThis = juce::Component::SafePointer<FileMan> (this), opened, path,
                                               then = std::move (then)] (bool replace)
    {
        auto* self = safeThis.getComponent();

        if (self == nullptr || opened != self->dialogsOpened)
            return;

        if (replace)
            self->chosenPath = path;

        // The continuation comes last because it may delete this FileMan; nothing of self is used
        // after it.
        if (then)
            then (replace);
    });
}

juce::MemoryBlock FileMan::loadFile (const juce::String& path)
{
    fileBytes.reset();

    juce::MemoryBlock block;

    // The checks run left to right: the path must be absolute before a juce::File is made from it,
    // and the file's type is judged before anything is opened. If one fails, the block returned is
    // empty.
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && checkFileToRead (juce::File (path)) == FileRefusal::none)
        readFileStart (juce::File (path), largestFileRead, block);

    return block;
}

} // namespace karvex
