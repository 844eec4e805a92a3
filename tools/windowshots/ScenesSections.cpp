// Scenes of the section panels: the editor panel's sections with their
// controls over factory program 0, placed on the strip at three offsets (the
// oscillators and filters with the application bar's section 0, the
// envelopes, the LFOs and virtual parameters, the vocoder, effects and arpeggiator), on the second
// model, and at a scale of 0.6.
#include "WindowHarness.h"

#include "model/FactoryImages.h"
#include "ui/editor/AboutPanel.h"
#include "ui/editor/AppBar.h"
#include "ui/panels/EditorPanel.h"
#include "ui/panels/SectionPlaces.h"

#include <iostream>

namespace
{
using namespace karvex;
using namespace karvex::windowshots;

/** The window open, its about panel closed as its own timer closes it. */
void openSectionsWindow (WindowHarness& h)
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
void showSectionStrip (WindowHarness& h, int offset, float scale = 0.0f)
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
    openSectionsWindow (h);
    loadFactoryProgram (h, variant);
    showSectionStrip (h, offset, scale);
    h.settle();
}

void sectionsEnvelopes (WindowHarness& h)     { stripAt (h, 1100); }
void sectionsModulation (WindowHarness& h)    { stripAt (h, 1843); }
void sectionsEffects (WindowHarness& h)       { stripAt (h, 2755); }
void sectionsSecondModel (WindowHarness& h)   { stripAt (h, 0, 1); }

/** Every section built alone and painted without a window, as the gallery
    paints: sections 1-27 at their strip places over factory program 0 of the
    first model, below them section 0, and the oscillator and EG sections
    over factory program 0 of the second model. Written beside the window
    pictures' folder as sections-contact-sheet.png. */
void writeContactSheet (WindowHarness& h)
{
    auto* processor = h.bed.processor.get();
    auto& table = processor->model.parameterTable;
    const auto savedProgram = table.getProgramBlock();
    const auto savedVariant = table.modelVariant.get();

    juce::Image sheet (juce::Image::RGB, 3936, 960, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff303030));

    auto paintSection = [&] (int id, juce::Point<int> at)
    {
        auto section = GroupClass::buildAlone (processor, id);
        section->refreshAllControls();
        juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (at);
        g.reduceClipRegion (section->getLocalBounds());
        section->paintEntireComponent (g, true);
    };

    loadFactoryProgram (h, 0);
    for (int id = 1; id <= 27; ++id)
        paintSection (id, sectionPlace (id).getPosition());
    paintSection (0, { 10, 640 });

    loadFactoryProgram (h, 1);
    for (int i = 0; i < 3; ++i)
        paintSection (7 + i, { 600, 640 + 90 * i });
    paintSection (2, { 1100, 640 });
    paintSection (3, { 1100, 775 });

    g.setColour (juce::Colours::white);
    g.setFont (16.0f);
    g.drawText ("Factory program 0: first model above and at left, second model from x 600", 10, 925, 1200, 24,
                juce::Justification::centredLeft);

    table.modelVariant = savedVariant;
    table.decodeProgram (savedProgram);

    const auto file = h.folder.getParentDirectory().getChildFile ("sections-contact-sheet.png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat png;

    if (out.openedOk() && png.writeImageToStream (sheet, out))
        std::cout << "wrote " << file.getFullPathName() << "\n";
}

/** Section 0 on the application bar at its place, over the editor's strip;
    the contact sheet of all sections is written alongside. */
void sectionsBar (WindowHarness& h)
{
    openSectionsWindow (h);
    loadFactoryProgram (h, 0);
    auto& bar = *h.bed.main().appBar;
    auto& common = bar.sectionPanel;
    bar.addAndMakeVisible (common);
    common.setScale (1.0f);
    common.placeAt (280, 24, 560, 84);
    common.refreshAllControls();
    showSectionStrip (h, 0);
    h.settle();
    writeContactSheet (h);
}

const SceneList::Add sectionScenes {
    { "sections-envelopes", sectionsEnvelopes },
    { "sections-modulation", sectionsModulation },
    { "sections-effects", sectionsEffects },
    { "sections-second-model", sectionsSecondModel },
    { "sections-bar", sectionsBar },
};
}
