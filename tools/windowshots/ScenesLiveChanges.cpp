// Scenes of the open window after a change from outside it or from one of its
// dialogs: the oscillator's captions after each kind of type change, the three
// effect selectors at two values, the bar after the host moved VOLUME and PAN.
// Each change comes after the window has painted, as it does in use.
#include "WindowHarness.h"

#include "plugin/HostParameterMap.h"
#include "ui/editor/AboutPanel.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/OscSelect.h"
#include "ui/panels/EditorPanel.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

constexpr int osc1Type = 28;

void openPainted (WindowHarness& h)
{
    h.bed.model().setSettingInt (SettingsBlock::editorWidth, 1300);
    h.open();

    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    h.settle();
}

/** The host moves a parameter as automation does. */
void hostSets (WindowHarness& h, int id, int value)
{
    auto& p = *h.bed.processor;
    p.setParameter (p.hostParameterMap.hostForId (id), normaliseValue (p.model.parameterTable, id, value));
}

/** OSC 1 starts as an analog oscillator on the painted window. */
void openWithAnalogOsc (WindowHarness& h)
{
    openPainted (h);
    hostSets (h, osc1Type, 5);
    h.settle();
}

void oscFromDialogToPcm (WindowHarness& h)
{
    openWithAnalogOsc (h);
    h.bed.main().showOscSelect (osc1Type);
    h.settle();

    if (auto* dialog = h.bed.main().oscChooser.get())
    {
        dialog->typeList.selectRow (100);
        dialog->buttonClicked (&dialog->okButton, OscSelect::buttonId);
    }

    h.settle();
}

void oscFromHostToOff (WindowHarness& h)
{
    openWithAnalogOsc (h);
    hostSets (h, osc1Type, 0);
    h.settle();
}

void oscFromHostPcmToAnalog (WindowHarness& h)
{
    openPainted (h);
    hostSets (h, osc1Type, 100);
    h.settle();
    hostSets (h, osc1Type, 12);
    h.settle();
}

void oscFromProgramLoadToHarmos (WindowHarness& h)
{
    openWithAnalogOsc (h);

    auto& model = h.bed.model();
    auto& table = model.parameterTable;
    const int before = table.value[osc1Type].get();
    table.setValue (osc1Type, 40);
    model.programBank->setProgramBlock (250, table.getProgramBlock());
    table.setValue (osc1Type, before);

    h.bed.processor->setCurrentProgram (250);
    h.settle();
}

void effectSelectorsAt (WindowHarness& h, int value)
{
    openPainted (h);
    h.bed.main().editorPanel->scrollToSection (25);
    h.settle();

    for (int id : { ParameterTable::idPreFxType, ParameterTable::idModFxType, ParameterTable::idRevDelayType })
        hostSets (h, id, value);

    h.settle();
}

void effectSelectorsAt0 (WindowHarness& h)   { effectSelectorsAt (h, 0); }
void effectSelectorsAt4 (WindowHarness& h)   { effectSelectorsAt (h, 4); }

void barAfterHostVolumeAndPan (WindowHarness& h)
{
    openPainted (h);
    hostSets (h, ParameterTable::idVolume, 30);
    hostSets (h, ParameterTable::idPan, 100);
    h.settle();
}

const SceneList::Add liveChangeScenes {
    { "osc-type-dialog-analog-to-pcm", oscFromDialogToPcm },
    { "osc-type-host-analog-to-off", oscFromHostToOff },
    { "osc-type-host-pcm-to-analog", oscFromHostPcmToAnalog },
    { "osc-type-program-load-to-harmos", oscFromProgramLoadToHarmos },
    { "effect-selectors-value-0", effectSelectorsAt0 },
    { "effect-selectors-value-4", effectSelectorsAt4 },
    { "appbar-host-volume-pan", barAfterHostVolumeAndPan },
};
}
