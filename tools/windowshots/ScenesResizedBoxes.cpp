// Scenes of the boxes and pages over the whole window after the window was
// resized while they were shown: the program finder after a widen, the MIDI
// setup page of both builds and the about panel at the narrowest width, and
// the message box with a long reason there.
#include "WindowHarness.h"

#include "librarian/FileResults.h"
#include "model/EditorGeometry.h"
#include "ui/editor/AboutPanel.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/ContainerClass.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

/** The window open at 1000 wide, the about panel of the first opening gone,
    the keyboard hidden or shown. */
void openForResize (WindowHarness& h, bool keyboardShown)
{
    h.bed.synth.setFaults ({ true });   // no answer: nothing changes while the picture is taken
    h.open();

    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    h.settle();

    if (h.bed.model().keyboardShown != keyboardShown)
        h.bed.main().runAppBarCommand (AppBar::keysId, h.bed.main().appBar.get());

    h.settle();
}

void resizeWindowTo (WindowHarness& h, int width)
{
    auto& editor = h.bed.getEditor();
    editor.setSize (width, editor.getHeight());
    h.settle();
}

void zoomTo (WindowHarness& h, int percent)
{
    h.bed.main().applyEditorScale (MainComp::zoomChosen, (float) percent / 100.0f * (float) EditorGeometry::basePanelHeight);
    h.settle();
}

/** Found by Alt+S, Alt+A and Down in a 1000-wide window, then widened. */
void finderWidened (WindowHarness& h)
{
    openForResize (h, false);
    h.bed.main().showProgramFinder();
    h.settle();

    auto& finder = *h.bed.main().programFinder;
    finder.keyPressed (juce::KeyPress ('s', juce::ModifierKeys::altModifier, 's'));
    finder.keyPressed (juce::KeyPress ('a', juce::ModifierKeys::altModifier, 'a'));
    finder.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    h.settle();
    resizeWindowTo (h, 1700);
}

void finderNarrowed (WindowHarness& h)
{
    finderWidened (h);
    resizeWindowTo (h, EditorGeometry::minWidth);
}

void midiSetupNarrowed (WindowHarness& h)
{
    openForResize (h, true);
    h.bed.main().toggleMidiSetup();
    h.settle();
    resizeWindowTo (h, EditorGeometry::minWidth);
}

void aboutNarrowed (WindowHarness& h)
{
    openForResize (h, true);
    h.bed.main().toggleAboutPanel (0);
    h.settle();
    resizeWindowTo (h, EditorGeometry::minWidth);
}

/** At 33 % with the keyboard hidden the window is 330 high. */
void aboutNarrowedAndZoomedOut (WindowHarness& h)
{
    openForResize (h, false);
    h.bed.main().toggleAboutPanel (0);
    h.settle();
    resizeWindowTo (h, EditorGeometry::minWidth);
    zoomTo (h, 33);
}

/** A 10-byte program file whose name has 249 characters, refused. */
void longMessageNarrowed (WindowHarness& h)
{
    openForResize (h, false);

    auto refused = FileLoadResult::refused (FileRefusal::tooShort);
    refused.fileName = juce::String::repeatedString ("abcdefghij", 24) + "abcde.qzprg";
    h.bed.main().showMessage (refused.getMessage());
    h.settle();
    resizeWindowTo (h, EditorGeometry::minWidth);
}

const SceneList::Add resizedBoxesScenes {
    { "resized-finder-widened",              finderWidened },
    { "resized-finder-454",                  finderNarrowed },
    { "resized-midi-setup-454",              midiSetupNarrowed },
    { "resized-control-midi-setup-454",      midiSetupNarrowed, BuildVariant::control },
    { "resized-about-454",                   aboutNarrowed },
    { "resized-about-454-zoom-33",           aboutNarrowedAndZoomedOut },
    { "resized-message-long-reason-454",     longMessageNarrowed },
};
} // namespace
