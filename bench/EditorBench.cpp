// The plug-in window: opening it (the editor and its panels built, the first
// paint, the pictures already decoded by an earlier opening) beside the
// baseline of repainting the finished window, in the same run. The counter
// says how many pictures an opening decoded: none once the skin is kept.
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/KarvexAudioProcessorEditor.h"
#include "ui/widgets/SkinPictures.h"

#include <benchmark/benchmark.h>

namespace
{
karvex::KarvexAudioProcessor& windowProcessor()
{
    static karvex::KarvexAudioProcessor processor;
    return processor;
}
}

static void BM_OpenEditorAndPaint (benchmark::State& state)
{
    auto& p = windowProcessor();

    // The first opening of the processor's life decodes the pictures.
    delete p.createEditor();
    const int decodedBefore = karvex::SkinPictures::getCacheMisses();

    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (image.getPixelData());
    }

    state.counters["pictures decoded per opening"] = benchmark::Counter (
        (double) (karvex::SkinPictures::getCacheMisses() - decodedBefore) / (double) state.iterations());
    p.model.takeEvents();
}
BENCHMARK (BM_OpenEditorAndPaint)->Unit (benchmark::kMillisecond);

static void BM_Baseline_RepaintOpenWindow (benchmark::State& state)
{
    auto& p = windowProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditor());

    for (auto _ : state)
    {
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        benchmark::DoNotOptimize (image.getPixelData());
    }

    p.model.takeEvents();
}
BENCHMARK (BM_Baseline_RepaintOpenWindow)->Unit (benchmark::kMillisecond);
