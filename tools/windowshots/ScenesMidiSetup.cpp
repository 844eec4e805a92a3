// Scenes of the MIDI setup page: the page over the window with the
// synthesizer's ports chosen, the global settings page opened on it, and the
// three states of the connection check panel.
#include "WindowHarness.h"

#include "ui/editor/AboutPanel.h"
#include "ui/editor/ConnectionCheckPanel.h"
#include "ui/editor/MidiSetupPage.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

void openWindow (WindowHarness& h)
{
    h.open();

    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    h.settle();
}

void midiSetupPage (WindowHarness& h)
{
    openWindow (h);
    h.choosePorts (1, 1);
    h.bed.main().openMidiSetupPage();
    h.settle();
}

void midiSetupGlobals (WindowHarness& h)
{
    openWindow (h);
    h.choosePorts (1, 1);

    auto& globals = h.bed.model().globalValues;
    const int values[] = { 12, 50, 1, 1, 0, 2, 2, 1, 0, 2, 1, 2, 1, 0, 1, 2, 1, 4 };
    for (int i = 0; i < (int) std::size (values); ++i)
        globals[i] = (char) values[i];

    h.bed.main().openMidiSetupPage();
    h.bed.main().midiSetupPage->toggleGlobals();
    h.settle();
}

/** The connection check panel over the window, in the state `prepare` leaves it. */
void connectionCheck (WindowHarness& h, bool answered, void (*prepare) (MIDI_scan&))
{
    openWindow (h);
    auto& model = h.bed.model();
    model.connected = answered;

    auto* scan = &h.keep (new MIDI_scan (model, { 240, 220, 560, 100 }, 1, 1));
    h.bed.main().addAndMakeVisible (scan);
    prepare (*scan);
    h.settle();
}

void connectionScanning (WindowHarness& h)
{
    connectionCheck (h, false, [] (MIDI_scan&) {});
}

void connectionNotConnected (WindowHarness& h)
{
    connectionCheck (h, false, [] (MIDI_scan& scan) { scan.timerCallback(); });
}

void connectionWarnings (WindowHarness& h)
{
    for (const int i : { 5, 6, 7 })
        h.bed.model().globalValues[i] = 0;

    connectionCheck (h, true, [] (MIDI_scan& scan) { scan.timerCallback(); });
}

const SceneList::Add midiSetupScenes {
    { "midi-setup", midiSetupPage },
    { "midi-setup-globals", midiSetupGlobals },
    { "connection-check-scanning", connectionScanning },
    { "connection-check-not-connected", connectionNotConnected },
    { "connection-check-warnings", connectionWarnings },
};
} // namespace
