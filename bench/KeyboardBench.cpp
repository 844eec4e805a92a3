// The keyboard panel: a full repaint at scale 1.0 and one glissando step (a
// key released, the next pressed, and the repaints they cause), beside the
// baseline of drawing the 65 key pictures alone, in the same run.
#include "model/MidiCntrState.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/widgets/ZysResor.h"

#include <benchmark/benchmark.h>

namespace
{
karvex::MidiCntrState& keyboardModel()
{
    // Built at the first call and shared by the benchmarks here, which all reach it before their
    // timed loops.
    static karvex::MidiCntrState model;
    return model;
}

std::unique_ptr<karvex::KeyBrd> makePanel()
{
    auto panel = std::make_unique<karvex::KeyBrd> (&keyboardModel());
    // The same 1000 x 172 area as the baseline's image: 20 pixels above the keys and 152 of white
    // key.
    panel->applyScale (1.0f, 0, 1000, 172);
    return panel;
}
}

static void BM_Baseline_DrawKeyPictures (benchmark::State& state)
{
    auto& skin = keyboardModel().getSkin();
    juce::Image image (juce::Image::ARGB, 1000, 172, true);
    juce::Graphics g (image);
    // One octave of the pattern, 0 for a white key and 1 for a black one.
    static constexpr int types[12] = { 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0 };

    for (auto _ : state)
    {
        // `white` counts the white keys drawn so far and advances on those alone. A black key sits
        // 10 pixels left of the next white one: key 0 lands at x = 232, key 1 at 232 + 25 - 10 =
        // 247 and key 2 at 257.
        for (int k = 0, white = 0; k < 65; ++k)
        {
            if (types[k % 12] == 0)
                g.drawImage (skin.whiteKeyImage, 232 + 25 * white++, 20, 25, 152, 0, 0, 25, 152);
            else
                g.drawImage (skin.blackKeyImage, 232 + 25 * white - 10, 20, 16, 100, 0, 0, 16, 100);
        }

        benchmark::DoNotOptimize (image.getPixelData());
    }
}
BENCHMARK (BM_Baseline_DrawKeyPictures)->Unit (benchmark::kMicrosecond);

static void BM_RepaintKeyboardPanel (benchmark::State& state)
{
    auto panel = makePanel();
    juce::Image image (juce::Image::ARGB, panel->getWidth(), panel->getHeight(), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        panel->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelData());
    }
}
BENCHMARK (BM_RepaintKeyboardPanel)->Unit (benchmark::kMicrosecond);

static void BM_GlissandoStep (benchmark::State& state)
{
    auto panel = makePanel();
    auto& keys = panel->piano.keys;
    juce::Image image (juce::Image::ARGB, panel->getWidth(), panel->getHeight(), true);
    int k = 0;
    // Held before the timing starts, so that the first round has a key to release.
    keys[0]->press (60);

    for (auto _ : state)
    {
        // After key 64 the run wraps to key 0, so the loop can go on for as many rounds as the
        // library asks.
        const int next = (k + 1) % 65;
        keys[(size_t) k]->release();
        keys[(size_t) next]->press (60);

        // What the two keys' timers repaint.
        for (int i : { k, next })
        {
            // Each key gets its own Graphics because setOrigin adds to the origin already set. The
            // key paints from its own top left corner, hence the sum of the keyboard's position
            // and the key's.
            auto& key = *keys[(size_t) i];
            juce::Graphics g (image);
            g.setOrigin (panel->piano.getPosition() + key.getPosition());
            key.paintEntireComponent (g, true);
        }

        k = next;
        benchmark::DoNotOptimize (image.getPixelData());
    }

    // The loop always ends with key k down.
    keys[(size_t) k]->release();
}
BENCHMARK (BM_GlissandoStep)->Unit (benchmark::kMicrosecond);
