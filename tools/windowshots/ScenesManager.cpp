// Scenes of the library manager window over the plug-in window.
#include "WindowHarness.h"

#include "ui/editor/AboutPanel.h"

#include "librarian/FileMan.h"
#include "librarian/LibClass.h"
#include "librarian/Lib_Manager_Win.h"
#include "librarian/Plugin_Bank.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

juce::MouseEvent pressOn (juce::Component& c, int x, int y)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> pos ((float) x, (float) y);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, juce::ModifierKeys::leftButtonModifier,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, pos, now, 1, false);
}

Plugin_Bank& openManager (WindowHarness& h)
{
    // The synthesizer edits a program of the Program Bank, so its answer has a name.
    SimulatedSynth::Record edited {};
    const auto program = h.bed.model().programBank->getProgram (4);
    std::copy_n (program.begin(), std::min (program.size(), edited.size()), edited.begin());
    h.bed.synth.setEditBuffer (edited);

    h.open();

    // The first opening's about panel has gone by the time the user asks for the manager.
    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    h.settle();
    h.bed.main().openLibraryManager();
    h.settle();
    return *h.bed.main().managerWindow->getManager().presetBankPage;
}

// F5: the window with its SET CURRENT box, after the synthesizer's answer.
void setCurrentBox (WindowHarness& h)
{
    openManager (h);
}

// After CANCEL: the list, the buttons and LOAD's help text.
void presetBankPage (WindowHarness& h)
{
    auto& page = openManager (h);
    auto& cancel = *page.setCurrentBox->cancelButton;
    cancel.mouseDown (pressOn (cancel, 5, 5));

    auto& load = *page.getButton (Plugin_Bank::loadIndex);
    load.mouseEnter (pressOn (load, 5, 5));
    h.settle();
}

// The rename prompt over row 3.
void renamePrompt (WindowHarness& h)
{
    auto& page = openManager (h);
    auto& cancel = *page.setCurrentBox->cancelButton;
    cancel.mouseDown (pressOn (cancel, 5, 5));

    auto& list = *page.presetList;
    list.mouseDown (pressOn (list, 100, 2 * 34 + 10));
    list.mouseUp (pressOn (list, 100, 2 * 34 + 10));

    auto& rename = *page.getButton (Plugin_Bank::renameIndex);
    rename.mouseDown (pressOn (rename, 5, 5));
    h.settle();
}

// The LIBRARY page: a default library of twenty programs of the Program Bank,
// row 3 chosen with the Down key of the window's strip, the pointer on LOAD.
void managerLibraryPage (WindowHarness& h)
{
    auto& page = openManager (h);
    auto& cancel = *page.setCurrentBox->cancelButton;
    cancel.mouseDown (pressOn (cancel, 5, 5));

    {
        juce::MemoryBlock image (libraryStartMarker, 13);
        const auto& bank = *h.bed.model().programBank;

        for (int i = 0; i < 20; ++i)
        {
            const auto program = bank.getProgram (i * 7);
            image.append (program.data(), (size_t) juce::jmin ((int) program.size(), ZysFile::recordSize));
        }

        image.append (libraryEndMarker, 13);
        const auto file = getDefaultLibraryFile();
        file.getParentDirectory().createDirectory();
        file.replaceWithData (image.getData(), image.getSize());
    }

    auto& manager = h.bed.main().managerWindow->getManager();
    auto& libraryButton = *manager.pageButtons[1];
    libraryButton.mouseDown (pressOn (libraryButton, 5, 5));

    for (int i = 0; i < 3; ++i)
        manager.keyStrip->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

    auto& load = manager.libraryPage->getButton (LibClass::loadButton);
    load.mouseEnter (pressOn (load, 5, 5));
    h.settle();
}

// A preset file with a 90-character name refused: the name and the whole
// reason on the prompt, over as many lines as they take, OK in the middle.
void refusedLongNamePrompt (WindowHarness& h)
{
    auto& page = openManager (h);
    auto& cancel = *page.setCurrentBox->cancelButton;
    cancel.mouseDown (pressOn (cancel, 5, 5));

    const auto name = "Warm Analogue Strings with Slow Attack and Chorus - Live Set Version Two (Keys 2) Bb"
                      + juce::String (" A.fxp");
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
    file.replaceWithText ("ZEB3KarvexSettingsVersion100 and no program");

    // The load dialog answers with that file.
    struct ChoosesTheFile : FileMan::Chooser
    {
        explicit ChoosesTheFile (juce::File f) : chosen (std::move (f)) {}
        void open (const FileMan::DialogRequest&, std::function<void (bool, const juce::String&)> answer) override
        {
            answer (true, chosen.getFullPathName());
        }
        juce::File chosen;
    };

    FileMan::setDefaultDialogs ([file]
    {
        FileMan::Dialogs d;
        d.chooser = std::make_unique<ChoosesTheFile> (file);
        return d;
    });

    h.bed.menus->answerNext (Plugin_Bank::loadPresetItem);
    auto& load = *page.getButton (Plugin_Bank::loadIndex);
    load.mouseDown (pressOn (load, 5, 5));

    FileMan::setDefaultDialogs ({});
    file.deleteFile();
    h.settle();
}

const SceneList::Add managerScenes {
    { "manager-preset-refused-long-name", refusedLongNamePrompt },
    { "manager-set-current", setCurrentBox },
    { "manager-preset-bank", presetBankPage },
    { "manager-rename", renamePrompt },
    { "manager-library", managerLibraryPage },
};
}
