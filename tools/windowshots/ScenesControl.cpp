// Scenes of the control build's window: its MIDI setup page, which has no
// clock option and no latency panel.
#include "WindowHarness.h"

#include "ui/editor/AboutPanel.h"
#include "ui/editor/MidiSetupPage.h"
#include "ui/editor/MidiSyncPanel.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

void controlMidiSetupPage (WindowHarness& h)
{
    h.open();

    // Runs the about panel's timer step by hand, so the scene need not wait for the real delay.
    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    h.settle();
    // The ports are chosen before the page is opened.
    h.choosePorts (1, 1);
    h.bed.main().openMidiSetupPage();
    h.settle();
}

void controlWindow (WindowHarness& h)
{
    h.open();

    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    h.choosePorts (1, 1);
    h.settle();
}

/** The control build's page in the plug-in window, and to its left the
    instrument build's page, filled the same way and painted over the same
    window, in a window of its own. */
void bothBuildsMidiSetupPages (WindowHarness& h)
{
    h.open();

    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    h.choosePorts (1, 1);
    h.settle();

    auto& editor = h.bed.getEditor();
    // Taken before the page opens, so the instrument page is later painted over a window that does
    // not show the control page.
    auto picture = editor.createComponentSnapshot (editor.getLocalBounds());

    h.bed.main().openMidiSetupPage();
    h.settle();
    auto& control = *h.bed.main().midiSetupPage;

    // Shares the model but is never added to the window; it is only painted into the picture and
    // goes away when the scene returns.
    MIDI_Setup instrument (&h.bed.model(), BuildVariant::instrument);
    // Port names, selections, states and toggles are copied from the control page, so both pages
    // show the same setup.
    instrument.inputNames = control.inputNames;
    instrument.outputNames = control.outputNames;
    instrument.selectedInput = control.selectedInput;
    instrument.selectedOutput = control.selectedOutput;
    instrument.inputOpen = control.inputOpen;
    instrument.outputOpen = control.outputOpen;
    instrument.statusLabel->setText (control.statusLabel->text);
    instrument.programChangeToggle->setChecked (control.programChangeToggle->isChecked());
    instrument.computerKeysToggle->setChecked (control.computerKeysToggle->isChecked());
    instrument.setBounds (control.getBounds());

    auto& model = h.bed.model();
    juce::Array<int> delays;
    for (const auto& cell : model.latencyTable)
        delays.add (cell.get());
    instrument.midiSync->setLatencyEntries (model.latencyMode.get(), (float) model.rateIndex.get(), delays);

    {
        juce::Graphics g (picture);
        // The page paints from its own origin, so it is shifted to where the control page lies in
        // the editor. A page at screen (130, 90) in an editor at (100, 50) moves by (30, 40).
        g.addTransform (juce::AffineTransform::translation ((float) (control.getScreenX() - editor.getScreenX()),
                                                            (float) (control.getScreenY() - editor.getScreenY())));
        instrument.paintEntireComponent (g, false);
    }

    // The harness keeps this window because the snapshot is taken after the scene function has
    // returned.
    auto* side = &h.keep (new juce::DocumentWindow ("Instrument", juce::Colours::black, 0));
    auto* image = new juce::ImageComponent();
    image->setImage (picture);
    image->setSize (picture.getWidth(), picture.getHeight());
    side->setUsingNativeTitleBar (false);
    side->setTitleBarHeight (0);
    // The window takes ownership of the image component and sizes itself to it, so the image needs
    // its size first.
    side->setContentOwned (image, true);
    // Leaves a gap of 12 px: an editor at x 1000 and a picture 800 wide put the window at x 188.
    side->setTopLeftPosition (editor.getScreenX() - picture.getWidth() - 12, editor.getScreenY());
    side->setVisible (true);
    h.settle();
}

// The third value is the variant each scene's harness is built with, also for the comparison,
// whose real window is the control build.
const SceneList::Add controlScenes {
    { "control-midi-setup-page",      controlMidiSetupPage,     BuildVariant::control },
    { "control-window",               controlWindow,            BuildVariant::control },
    { "midi-setup-both-builds",       bothBuildsMidiSetupPages, BuildVariant::control },
};
} // namespace
