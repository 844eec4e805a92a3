// Scenes of the envelope display and the zone strip: EG 1 of timbre A at
// scale 1.0 over factory program 0, as loaded and after its corners were
// dragged, and the application bar's section with split key 60.
#include "WindowHarness.h"

#include "model/FactoryImages.h"
#include "ui/editor/AboutPanel.h"
#include "ui/editor/AppBar.h"
#include "ui/panels/EditorPanel.h"
#include "ui/panels/SectionPlaces.h"

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

/** The window open over factory program 0 of the first model, its about
    panel closed and the application bar's section shown. */
void openOverFactoryProgram (WindowHarness& h)
{
    h.open();

    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();

    const auto programs = getFactoryPrograms (0);
    auto& table = h.bed.model().parameterTable;
    table.modelVariant = (juce::uint8) 0;

    if (programs.size >= (size_t) ParameterTable::programRecordSize)
        table.decodeProgram (programs.data, (size_t) ParameterTable::programRecordSize);

    // The application bar's section at its place, shown.
    auto& common = h.bed.main().appBar->sectionPanel;
    const auto place = sectionPlace (0);
    common.setScale (1.0f);
    common.placeAt (place.getX(), place.getY(), place.getWidth(), place.getHeight());
    common.refreshAllControls();
}

/** The editor panel's sections at scale 1.0 on the strip scrolled by offset. */
void showStrip (WindowHarness& h, int offset)
{
    auto& panel = *h.bed.main().editorPanel;

    for (int id = EditorPanel::firstSection; id <= EditorPanel::lastSection; ++id)
    {
        auto* section = panel.getSection (id);
        panel.addAndMakeVisible (section);
        section->setScale (1.0f);
        const auto place = sectionPlace (id);
        section->placeAt (place.getX() - offset, place.getY(), place.getWidth(), place.getHeight());
        section->refreshAllControls();
    }

    panel.zoomGrip.toFront (false);
}

/** The editor panel scrolled so that the envelope sections start at its left edge. */
GroupClass& showEnvelopes (WindowHarness& h)
{
    openOverFactoryProgram (h);
    showStrip (h, sectionX (2) - 10);
    h.settle();
    return *h.bed.main().editorPanel->getSection (2);
}

void envelopeAsLoaded (WindowHarness& h)
{
    showEnvelopes (h);
}

/** The sustain plateau dragged 30 px up and the release end 24 px right, as
    the mouse would: each step goes to the synthesizer and the controls. */
void envelopeDragged (WindowHarness& h)
{
    auto& eg = showEnvelopes (h);
    auto& display = *eg.envelopeDisplay;

    const auto drag = [&display] (juce::Point<float> from, int dx, int dy)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto at = [&] (juce::Point<float> p)
        {
            const auto now = juce::Time::getCurrentTime();
            return juce::MouseEvent (source, p, juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                                     juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                                     &display, &display, now, from, now, 1, false);
        };

        display.mouseDown (at (from));

        for (int i = 1; i <= 6; ++i)
        {
            display.mouseDrag (at (from + juce::Point<float> ((float) (dx * i / 6), (float) (dy * i / 6))));
            display.dispatchPendingMessages();
        }
    };

    drag ((display.points[2] + display.points[3]) / 2.0f, 0, -30);
    drag (display.points[4], 24, 0);
    h.settle();
}

/** The application bar's section with the split key at 60, over the editor
    panel's first sections. */
void barWithSplitKey (WindowHarness& h)
{
    openOverFactoryProgram (h);
    h.bed.model().parameterTable.setValue (15, 60);
    h.bed.main().appBar->sectionPanel.refreshAllControls();
    showStrip (h, 0);
    h.settle();
}

const SceneList::Add envelopeScenes {
    { "envelope-eg1", envelopeAsLoaded },
    { "envelope-eg1-dragged", envelopeDragged },
    { "zone-strip-split-60", barWithSplitKey },
};
}
