// Scenes of the section panels: the editor panel's sections with their
// controls over factory program 0, placed on the strip at three offsets (the
// oscillators and filters with the application bar's section 0, the
// envelopes and LFOs, the vocoder, effects and arpeggiator), on the second
// model, and at a scale of 0.6.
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

/** The window open, its about panel closed as its own timer closes it. */
void openWindow (WindowHarness& h)
{
    h.open();

    if (auto& about = h.bed.main().aboutPanel; about != nullptr)
        about->timerCallback();
}

/** Factory program 0 of a model in the edit buffer, as the synthesizer would send it. */
void loadFactoryProgram (WindowHarness& h, int variant)
{
    const auto programs = getFactoryPrograms (variant);
    auto& table = h.bed.model().parameterTable;
    table.modelVariant = (juce::uint8) variant;

    if (programs.size >= (size_t) ParameterTable::programRecordSize)
        table.decodeProgram (programs.data, (size_t) ParameterTable::programRecordSize);
}

/** The editor panel's sections 1-27 placed on the strip scrolled by offset
    (unscaled units). */
void showStrip (WindowHarness& h, int offset, float scale = 0.0f)
{
    auto& panel = *h.bed.main().editorPanel;

    for (int id = EditorPanel::firstSection; id <= EditorPanel::lastSection; ++id)
    {
        auto* section = panel.getSection (id);
        panel.addAndMakeVisible (section);
        section->setScale (scale > 0.0f ? scale : panel.scale);
        const auto place = sectionPlace (id);
        section->placeAt (place.getX() - offset, place.getY(), place.getWidth(), place.getHeight());
        section->refreshAllControls();
    }

    panel.zoomGrip.toFront (false);
}

void stripAt (WindowHarness& h, int offset, int variant = 0, float scale = 0.0f)
{
    openWindow (h);
    loadFactoryProgram (h, variant);
    showStrip (h, offset, scale);
    h.settle();
}

void sectionsEnvelopes (WindowHarness& h)     { stripAt (h, 1100); }
void sectionsEffects (WindowHarness& h)       { stripAt (h, 2755); }
void sectionsSecondModel (WindowHarness& h)   { stripAt (h, 0, 1); }
void sectionsSmall (WindowHarness& h)         { stripAt (h, 0, 0, 0.6f); }

/** Section 0 on the application bar at its place, over the editor's strip. */
void sectionsBar (WindowHarness& h)
{
    openWindow (h);
    loadFactoryProgram (h, 0);
    auto& bar = *h.bed.main().appBar;
    auto& common = bar.sectionPanel;
    bar.addAndMakeVisible (common);
    common.setScale (1.0f);
    common.placeAt (280, 24, 560, 84);
    common.refreshAllControls();
    showStrip (h, 0);
    h.settle();
}

const SceneList::Add sectionScenes {
    { "sections-envelopes", sectionsEnvelopes },
    { "sections-effects", sectionsEffects },
    { "sections-second-model", sectionsSecondModel },
    { "sections-bar", sectionsBar },
    { "sections-small", sectionsSmall },
};
}
