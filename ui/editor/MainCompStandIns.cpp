// Stand-ins for the window's work that other parts bring: the MIDI setup
// page. It keeps the contract the panel rules and the keys rely on (what
// opens and closes), so those are finished; the real work replaces the
// stand-in whole.
#include "ui/editor/MainComp.h"

#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/PanelStandIns.h"

namespace karvex
{

void MainComp::openMidiSetupPage()
{
    midiSetupPage = std::make_unique<MidiSetupStandIn>();
    addChildComponent (*midiSetupPage);
}

} // namespace karvex
