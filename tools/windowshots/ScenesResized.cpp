// Scenes of the window after a resize: each should look as the window opened
// at the size it ended at. The application bar of a window opened narrow and
// widened, and a magnified section through a widening and a narrowing.
#include "WindowHarness.h"

#include "model/EditorGeometry.h"
#include "model/SettingsBlock.h"
#include "support/MessageLoop.h"
#include "ui/editor/AboutPanel.h"
#include "ui/panels/EditorPanel.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

/** The window as one left at width w and zoom percent opens again, the
    about panel gone. */
void openLeftAt (WindowHarness& h, int w, int percent)
{
    namespace Geo = EditorGeometry;
    h.bed.synth.setFaults ({ true });   // no answer: nothing changes while the picture is taken

    auto& model = h.bed.model();
    const auto zoom = Geo::zoomForHeight ((float) percent / 100.0f * (float) Geo::basePanelHeight);
    model.setSettingInt (SettingsBlock::editorWidth, w);
    model.setSettingInt (SettingsBlock::editorHeight, Geo::contentHeight (zoom.panelHeight, false));
    model.setSettingInt (SettingsBlock::editPageHeight, zoom.panelHeight);
    model.setSettingInt (SettingsBlock::editPageZoom, (int) (zoom.scale * 1000.0f));
    h.open();

    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    h.settle();
}

void resizeTo (WindowHarness& h, int w)
{
    auto& editor = h.bed.getEditor();
    editor.setSize (w, editor.getHeight());
    h.settle();
}

/** EG 1 of timbre A magnified, its move and its shade's fade over. */
void magnifyEnvelope (WindowHarness& h)
{
    auto& page = *h.bed.main().editorPanel;
    page.magnifySection (2);
    runMessageLoopUntil ([&page] { return ! page.animator.isAnimating() && ! page.targetShade.isShown(); });
    h.settle();
}

void appBarWidened (WindowHarness& h)          { openLeftAt (h, 454, 100); resizeTo (h, 1600); }
void magnifiedWidened (WindowHarness& h)       { openLeftAt (h, 1000, 50); magnifyEnvelope (h); resizeTo (h, 1400); }
void magnifiedNarrowed (WindowHarness& h)      { openLeftAt (h, 2000, 50); magnifyEnvelope (h); resizeTo (h, 1000); }

const SceneList::Add resizedScenes {
    { "resized-appbar-454-to-1600",          appBarWidened },
    { "resized-magnified-eg1-1000-to-1400",  magnifiedWidened },
    { "resized-magnified-eg1-2000-to-1000",  magnifiedNarrowed },
};
} // namespace
