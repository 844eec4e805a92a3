// Scenes of the program page over factory program 0: the window 1000 wide at
// 100% with the oscillators, filters and amps of both timbres; the scroll bar
// moved to its end by a click at the right end of its track (effects and
// arpeggiator); the page at 50% zoom, chosen from the grip's menu, with EG 1
// of timbre A clicked and shown magnified over the shaded page.
#include "WindowHarness.h"

#include "model/FactoryImages.h"
#include "ui/editor/AboutPanel.h"
#include "ui/panels/EditorPanel.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

/** The window open with its about panel closed, factory program 0 in the
    edit buffer as the synthesizer would send it, and the page refreshed. */
void openPage (WindowHarness& h)
{
    h.open();

    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    const auto programs = getFactoryPrograms (0);

    if (programs.size >= (size_t) ParameterTable::programRecordSize)
        h.bed.model().parameterTable.decodeProgram (programs.data, (size_t) ParameterTable::programRecordSize);

    h.bed.main().editorPanel->refreshAllControls();
    h.settle();
}

/** Where a point of the page lies in the plug-in window. */
juce::Point<int> inWindow (WindowHarness& h, juce::Point<int> onPage)
{
    return onPage + h.bed.main().editorPanel->getPosition();
}

void editorPage (WindowHarness& h)
{
    openPage (h);
}

void editorPageEnd (WindowHarness& h)
{
    openPage (h);
    auto& bar = h.bed.main().editorPanel->scrollBar;
    const auto at = inWindow (h, bar.getBounds().getCentre().withX (bar.getRight() - HorScrollClass::arrowWidth - 2));
    h.click (at.x, at.y);
}

void editorPageMagnified (WindowHarness& h)
{
    openPage (h);
    auto& panel = *h.bed.main().editorPanel;

    // The zoom field of the grip opens the zoom menu; 50% is chosen.
    h.answerMenu (50);
    const auto field = inWindow (h, panel.zoomGrip.getBounds().getPosition().translated (10, 7));
    h.click (field.x, field.y);

    // EG 1 of timbre A, clicked beside its caption.
    auto* eg = panel.getSection (2);
    const auto at = inWindow (h, eg->getPosition().translated (eg->getWidth() - 8, 4));
    h.click (at.x, at.y);

    panel.animator.cancelAllAnimations (true);
    panel.targetShade.timerCallback();
    h.settle();
}

const SceneList::Add editorPanelScenes {
    { "editor-page", editorPage },
    { "editor-page-end", editorPageEnd },
    { "editor-page-magnified", editorPageMagnified },
};
}
