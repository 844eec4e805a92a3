// A model chosen in the MODEL menu, before the restart the window asks for:
// from the choice on, what the window shows of an oscillator's type is what
// the type dialog lists, read back from the display (a type box left as it
// was drawn keeps the other model's name on screen).
#include "support/EditorTestBed.h"
#include "support/HostWindow.h"
#include "support/MessageLoop.h"
#include "support/WindowPixels.h"

#include "ui/editor/OscSelect.h"
#include "ui/panels/EditorPanel.h"
#include "ui/panels/GroupClass.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
bool sameModelChoicePixels (const juce::Image& a, const juce::Image& b)
{
    if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace

TEST (ModelChoiceOnScreen, TheTypeBoxesNameTheChosenModelsTypesAsTheDialogLists)
{
    EditorTestBed bed;
    bed.synth.setFaults ({ true });   // nothing answers that would change the program
    bed.openEditor();
    bed.main().closeAboutPanel();
    bed.drain();
    const auto window = showInHostWindow (bed.getEditor(), { 0, 0 }, false);

    struct Case { int from, answer; const char* before; const char* after; };
    const Case cases[] = { { 1, 100, "PCM Bells", "PCM Pizzicato" }, { 0, 200, "PCM Pizzicato", "PCM Bells" } };

    auto& model = bed.model();
    auto& table = model.parameterTable;
    constexpr int osc1Type = 28;
    auto& box = *bed.main().editorPanel->getSection (7)->getControlFor (osc1Type);
    const auto shown = [&]
    {
        bed.drain();
        return pixelsOnScreen (box, box.getLocalBounds());
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.answer);
        model.modelVariant = (juce::uint8) c.from;
        table.modelVariant = (juce::uint8) c.from;
        table.setValue (osc1Type, 109);
        box.repaint();
        juce::Image before;
        ASSERT_TRUE (runMessageLoopUntil ([&] { before = shown(); return before.isValid(); }));
        ASSERT_EQ (table.getValueTextOf (osc1Type), c.before);

        bed.menus->answerNext (c.answer);
        bed.main().showModelMenu (nullptr);
        bed.main().msgButtonClicked (0, 0);   // "Please restart the Karvex"
        const auto after = shown();

        // What the box shows drawn afresh, as any later repaint would show it.
        box.repaint();
        const auto afresh = shown();
        EXPECT_FALSE (sameModelChoicePixels (before, afresh)) << "the two models name type 109 alike";
        EXPECT_TRUE (sameModelChoicePixels (after, afresh)) << "the box still shows the other model's name";

        bed.main().showOscSelect (osc1Type);
        ASSERT_NE (bed.main().oscChooser, nullptr);
        EXPECT_EQ (bed.main().oscChooser->typeList.items[109], c.after);
        EXPECT_EQ (table.getValueTextOf (osc1Type), c.after);
        bed.main().closeOscSelect();
        bed.drain();
    }

    window->clearContentComponent();
}
