// The program page as a user feels it, each beside the baseline of the same
// run: drawing a finished image of the page's size into another (the cost of
// one frame's pixels). A full repaint after a zoom (every cached image
// invalidated) at 1000 x 630 and scale 1.0, and at 2760 x 945 and scale 1.5;
// a program change (two programs of the working bank in turn, every control
// refreshed, the paint that follows); one step of the scroll bar at 1000 x 630.
// The editor opening itself is measured in EditorBench.cpp.
#include "plugin/KarvexAudioProcessor.h"
#include "ui/panels/EditorPanel.h"
#include "ui/widgets/ZysResor.h"

#include <benchmark/benchmark.h>

namespace
{
karvex::KarvexAudioProcessor& pageProcessor()
{
    static karvex::KarvexAudioProcessor processor;
    return processor;
}

/** A page at a size and a scale, scrolled to 0, its pictures and the window's background ready. */
std::unique_ptr<karvex::EditorPanel> makePage (int width, int height, float scale)
{
    auto& p = pageProcessor();
    auto& skin = p.model.getSkin();

    if (skin.knobStrip.isNull())
        skin.loadEditorImages();

    p.model.buildMainBackground (width, height + 200);

    auto page = std::make_unique<karvex::EditorPanel> (&p);
    page->setBounds (0, 0, width, height);
    page->setScale (scale);
    page->scrollTo (0);
    return page;
}

void paintInto (juce::Image& image, juce::Component& c)
{
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    benchmark::DoNotOptimize (image.getPixelData());
}

void invalidateAll (karvex::EditorPanel& page)
{
    page.repaint();

    for (int id = karvex::EditorPanel::firstSection; id <= karvex::EditorPanel::lastSection; ++id)
        page.getSection (id)->repaintWithControls();
}
}

static void BM_Baseline_DrawPageSizedImage (benchmark::State& state)
{
    const int w = (int) state.range (0), h = (int) state.range (1);
    juce::Image finished (juce::Image::RGB, w, h, true), target (juce::Image::RGB, w, h, true);
    finished.clear (finished.getBounds(), juce::Colours::grey);

    for (auto _ : state)
    {
        juce::Graphics g (target);
        g.drawImageAt (finished, 0, 0);
        benchmark::DoNotOptimize (target.getPixelData());
    }
}
BENCHMARK (BM_Baseline_DrawPageSizedImage)->Args ({ 1000, 630 })->Args ({ 2760, 945 })->Unit (benchmark::kMillisecond);

static void BM_PageFullRepaint (benchmark::State& state)
{
    const int w = (int) state.range (0), h = (int) state.range (1);
    const float scale = (float) state.range (2) / 1000.0f;
    auto page = makePage (w, h, scale);
    juce::Image image (juce::Image::RGB, w, h, true);

    for (auto _ : state)
    {
        invalidateAll (*page);
        paintInto (image, *page);
    }

    pageProcessor().model.takeEvents();
}
BENCHMARK (BM_PageFullRepaint)->Args ({ 1000, 630, 1000 })->Args ({ 2760, 945, 1500 })->Unit (benchmark::kMillisecond);

static void BM_PageProgramChange (benchmark::State& state)
{
    auto page = makePage (1000, 630, 1.0f);
    auto& model = pageProcessor().model;
    juce::Image image (juce::Image::RGB, 1000, 630, true);
    paintInto (image, *page);
    int program = 0;

    for (auto _ : state)
    {
        program = 1 - program;
        model.selectProgram (program, false, false);
        page->refreshAllControls();
        paintInto (image, *page);
    }

    model.takeEvents();
}
BENCHMARK (BM_PageProgramChange)->Unit (benchmark::kMillisecond);

static void BM_PageScrollStep (benchmark::State& state)
{
    auto page = makePage (1000, 630, 1.0f);
    juce::Image image (juce::Image::RGB, 1000, 630, true);
    paintInto (image, *page);
    int offset = 500;

    for (auto _ : state)
    {
        offset = offset == 500 ? 501 : 500;
        page->scrollTo (offset);
        paintInto (image, *page);
    }

    pageProcessor().model.takeEvents();
}
BENCHMARK (BM_PageScrollStep)->Unit (benchmark::kMillisecond);
