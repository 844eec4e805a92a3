// The preset list's paint (fifteen row images made anew each time, the scroll
// bar and its thumb) beside the baseline of filling the list's area alone, in
// the same run.
#include "librarian/Plugin_File.h"
#include "plugin/KarvexAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
karvex::KarvexAudioProcessor& listProcessor()
{
    static karvex::KarvexAudioProcessor processor;
    return processor;
}

struct PageList
{
    PageList()
    {
        list.setColumns ({ 50, 180, 0, 0 });
        list.listWidth = 302;
        list.setBounds (20, 10, 334, 510);
        list.setSelectedRow (120);
    }

    karvex::Plugin_File list { &listProcessor(), {} };
    juce::Image image { juce::Image::ARGB, 334, 510, true };
};
}

static void BM_PaintPresetList (benchmark::State& state)
{
    PageList page;

    for (auto _ : state)
    {
        juce::Graphics g (page.image);
        page.list.paint (g);
        benchmark::DoNotOptimize (page.image.getPixelData());
    }
}
BENCHMARK (BM_PaintPresetList)->Unit (benchmark::kMicrosecond);

static void BM_Baseline_FillPresetListArea (benchmark::State& state)
{
    PageList page;

    for (auto _ : state)
    {
        juce::Graphics g (page.image);
        g.fillAll (page.list.background);
        benchmark::DoNotOptimize (page.image.getPixelData());
    }
}
BENCHMARK (BM_Baseline_FillPresetListArea)->Unit (benchmark::kMicrosecond);
