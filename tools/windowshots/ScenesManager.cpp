// Scenes of the library manager window over the plug-in window.
#include "WindowHarness.h"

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

const SceneList::Add managerScenes {
    { "manager-set-current", setCurrentBox },
    { "manager-preset-bank", presetBankPage },
    { "manager-rename", renamePrompt },
};
}
