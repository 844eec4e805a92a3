// Scenes of the application bar, the about panel and the oscillator-type dialog.
#include "WindowHarness.h"

#include "support/MessageLoop.h"
#include "ui/editor/AboutPanel.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/KarvexAudioProcessorEditor.h"
#include "ui/editor/OscSelect.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

/** A 1300 x 750 window with the about panel of the first opening gone. */
void openWide (WindowHarness& h)
{
    h.bed.model().setSettingInt (SettingsBlock::editorWidth, 1300);
    h.open();
    h.bed.main().closeAboutPanel();
    h.settle();
}

void barWithTooltip (WindowHarness& h)
{
    openWide (h);

    // The pointer rests on BANKS and the window's tooltip shows its tip
    // where the tooltip window puts it for that place.
    auto& banks = *h.bed.main().appBar->menuButtons[0];
    h.hover (70, 11);
    h.bed.getEditor().tooltipWindow.displayTip (banks.getScreenBounds().getCentre(), banks.getTooltip());
    runMessageLoopFor (200);
    h.settle();
}

void barAfterKeys (WindowHarness& h)
{
    openWide (h);
    h.click (490, 11);
    h.settle();
}

void aboutAtFirstOpening (WindowHarness& h)
{
    h.bed.model().setSettingInt (SettingsBlock::editorWidth, 1300);
    h.open();
}

void oscillatorTypesAfterMic (WindowHarness& h)
{
    openWide (h);
    h.post (EventCode::make (EventCode::OpenOscSelect, 28));
    h.settle();

    if (auto* dialog = h.bed.main().oscChooser.get())
    {
        auto& mic = dialog->categoryButtons[OscSelect::mic];
        const auto centre = mic.getBounds().getCentre();
        h.click (centre.x, centre.y);
    }
}

const SceneList::Add appBarScenes {
    { "appbar", barWithTooltip },
    { "appbar-keys", barAfterKeys },
    { "about-first-opening", aboutAtFirstOpening },
    { "osc-select-mic", oscillatorTypesAfterMic },
};
}
