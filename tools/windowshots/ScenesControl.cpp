// Scenes of the control build's window: its MIDI setup page, which has no
// clock option and no latency panel.
#include "WindowHarness.h"

#include "ui/editor/AboutPanel.h"
#include "ui/editor/MidiSetupPage.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

void controlMidiSetupPage (WindowHarness& h)
{
    h.open();

    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    h.settle();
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

const SceneList::Add controlScenes {
    { "control-midi-setup-page", controlMidiSetupPage, BuildVariant::control },
    { "control-window",          controlWindow,        BuildVariant::control },
};
} // namespace
