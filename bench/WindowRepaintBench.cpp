// The plug-in window on the display as a user feels it: each step timed from
// the action to the window's finished repaint (the peer's own repaint path,
// performAnyPendingRepaintsNow, which paints and puts the pixels on the
// window), beside the baseline of the same run: a window of the same size
// that draws one finished image. At 1000 x 750 (zoom 100 %) and
// 2760 x 1065 (zoom 150 %). Needs a display (DISPLAY); without one every
// benchmark here skips itself.
//
// First openings are measured once per process, so run them alone:
//   karvex_bench --benchmark_filter=FirstOpening
// (the empty JUCE editor of the same size is its baseline there).
#include "model/EditorGeometry.h"
#include "plugin/KarvexAudioProcessor.h"
#include "ui/editor/KarvexAudioProcessorEditor.h"
#include "ui/editor/MainComp.h"
#include "ui/panels/EditorPanel.h"
#include "bench/emptyplugin/EmptyJuceProcessor.h"
#include "tests/host/HostUnderTest.h"
#include "tests/support/DisplayAtoms.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/WindowPixels.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <vector>


namespace
{
bool windowBenchHasDisplay()
{
    // The window manager's atoms made first: on a bare display JUCE's first
    // window would otherwise end the process.
    static const bool ready = [] {
        const char* d = std::getenv ("DISPLAY");
        return d != nullptr && *d != 0 && karvex::prepareDisplayAtoms();
    }();
    return ready;
}

/** Paints what waits and puts it on the window, as the peer's vblank would,
    and returns when the window system has finished putting it there. */
void windowBenchFlush (juce::Component& c)
{
    if (auto* peer = c.getPeer())
    {
        peer->performAnyPendingRepaintsNow();
        karvex::waitUntilPutOnScreen (*peer);
    }
}

/** Lets the window system settle a new window (mapping, first expose). */
void windowBenchSettle (juce::Component& c)
{
    for (int i = 0; i < 5; ++i)
    {
        karvex::runMessageLoopFor (10);
        windowBenchFlush (c);
    }
}

/** The baseline: a window of a size that draws one finished image. */
class FinishedImageWindow : public juce::Component
{
public:
    FinishedImageWindow (int w, int h)
        : finished (juce::Image::RGB, w, h, true)
    {
        finished.clear (finished.getBounds(), juce::Colours::darkgrey);
        setOpaque (true);
        setSize (w, h);
        addToDesktop (0);
        setTopLeftPosition (0, 0);
        setVisible (true);
        windowBenchSettle (*this);
    }

    void paint (juce::Graphics& g) override   { g.drawImageAt (finished, 0, 0); }

private:
    juce::Image finished;
};

karvex::KarvexAudioProcessor& windowBenchProcessor()
{
    static karvex::KarvexAudioProcessor processor;
    return processor;
}

/** The plug-in window on the display at a width and a zoom, scrolled to 0. */
struct OpenPluginWindow
{
    OpenPluginWindow (int width, int panelHeight)
    {
        auto& p = windowBenchProcessor();
        editor.reset (dynamic_cast<karvex::KarvexAudioProcessorEditor*> (p.createEditor()));
        editor->addToDesktop (0);
        editor->setTopLeftPosition (0, 0);
        editor->setVisible (true);
        windowBenchSettle (*editor);

        main().applyEditorScale (karvex::MainComp::zoomChosen, (float) panelHeight);
        editor->setSize (width, editor->getHeight());
        windowBenchSettle (*editor);
    }

    ~OpenPluginWindow()
    {
        editor.reset();
        windowBenchProcessor().model.takeEvents();
    }

    karvex::MainComp& main()   { return editor->getMainComp(); }

    void addSizeCounters (benchmark::State& state) const
    {
        state.counters["width"] = editor->getWidth();
        state.counters["height"] = editor->getHeight();
    }

    std::unique_ptr<karvex::KarvexAudioProcessorEditor> editor;
};

// 1000 x 750 at 100 %, 2760 x 1065 at 150 %: the panel heights of the two zooms.
void windowBenchSizes (benchmark::internal::Benchmark* b)
{
    b->Args ({ 1000, 630 })->Args ({ 2760, 945 })->Unit (benchmark::kMillisecond)->UseRealTime();
}

#define KARVEX_WINDOW_BENCH_NEEDS_DISPLAY(state)          \
    if (! windowBenchHasDisplay())                        \
    {                                                     \
        state.SkipWithError ("needs a display (DISPLAY)"); \
        return;                                           \
    }
}

static void BM_Window_Baseline_FinishedImage (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    const int w = (int) state.range (0);
    const int h = karvex::EditorGeometry::contentHeight ((int) state.range (1), false);
    FinishedImageWindow window (w, h);

    for (auto _ : state)
    {
        window.repaint();
        windowBenchFlush (window);
    }

    state.counters["width"] = w;
    state.counters["height"] = h;
}
BENCHMARK (BM_Window_Baseline_FinishedImage)->Apply (windowBenchSizes);

static void BM_Window_RepaintWithCachesKept (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    OpenPluginWindow window ((int) state.range (0), (int) state.range (1));

    for (auto _ : state)
    {
        window.editor->repaint();
        windowBenchFlush (*window.editor);
    }

    window.addSizeCounters (state);
}
BENCHMARK (BM_Window_RepaintWithCachesKept)->Apply (windowBenchSizes);

static void BM_Window_ProgramChange (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    OpenPluginWindow window ((int) state.range (0), (int) state.range (1));
    auto& model = windowBenchProcessor().model;
    int program = 0;

    for (auto _ : state)
    {
        program = 1 - program;
        model.selectProgram (program, false, false);
        window.main().refreshAllSections();
        windowBenchFlush (*window.editor);
    }

    window.addSizeCounters (state);
}
BENCHMARK (BM_Window_ProgramChange)->Apply (windowBenchSizes);

static void BM_Window_ScrollStep (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    OpenPluginWindow window ((int) state.range (0), (int) state.range (1));
    auto& panel = *window.main().editorPanel;
    int offset = 500;

    for (auto _ : state)
    {
        offset = offset == 500 ? 520 : 500;
        panel.scrollTo (offset);
        windowBenchFlush (*window.editor);
    }

    window.addSizeCounters (state);
}
BENCHMARK (BM_Window_ScrollStep)->Apply (windowBenchSizes);

static void BM_Window_ZoomGripDragStep (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    OpenPluginWindow window ((int) state.range (0), (int) state.range (1));
    const float panelHeight = (float) state.range (1);
    window.main().applyEditorScale (karvex::MainComp::zoomResizeStarted, panelHeight);
    bool up = false;

    for (auto _ : state)
    {
        up = ! up;
        window.main().applyEditorScale (karvex::MainComp::zoomResizing, panelHeight - (up ? 4.0f : 0.0f));
        windowBenchFlush (*window.editor);
    }

    window.main().applyEditorScale (karvex::MainComp::zoomResizeEnded, panelHeight);
    window.addSizeCounters (state);
}
BENCHMARK (BM_Window_ZoomGripDragStep)->Apply (windowBenchSizes);

static void BM_Window_ZoomFromMenu (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    OpenPluginWindow window ((int) state.range (0), (int) state.range (1));
    const float panelHeight = (float) state.range (1);
    bool other = false;

    for (auto _ : state)
    {
        other = ! other;
        window.main().applyEditorScale (karvex::MainComp::zoomChosen, panelHeight - (other ? 63.0f : 0.0f));
        windowBenchFlush (*window.editor);
    }

    window.main().applyEditorScale (karvex::MainComp::zoomChosen, panelHeight);
    window.addSizeCounters (state);
}
BENCHMARK (BM_Window_ZoomFromMenu)->Apply (windowBenchSizes);

static void BM_Window_CornerDragStep (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    OpenPluginWindow window ((int) state.range (0), (int) state.range (1));
    const int w = window.editor->getWidth(), h = window.editor->getHeight();
    bool narrower = false;

    for (auto _ : state)
    {
        narrower = ! narrower;
        window.editor->setSize (w - (narrower ? 4 : 0), h);
        windowBenchFlush (*window.editor);
    }

    window.addSizeCounters (state);
}
BENCHMARK (BM_Window_CornerDragStep)->Apply (windowBenchSizes);

//==============================================================================
namespace
{
using karvex::bench::EmptyJuceProcessor;

/** Opens an editor on the display and returns when its first paint is on the window. */
template <typename Opener>
void windowBenchOpenAndShow (Opener&& open)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (open());
    editor->addToDesktop (0);
    editor->setVisible (true);
    windowBenchFlush (*editor);
}
}

static void BM_Window_FirstOpening_EmptyJuceEditor (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    EmptyJuceProcessor p;

    for (auto _ : state)
        windowBenchOpenAndShow ([&p] { return p.createEditor(); });
}
BENCHMARK (BM_Window_FirstOpening_EmptyJuceEditor)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_Window_FirstOpening_PluginEditor (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    karvex::KarvexAudioProcessor p;

    for (auto _ : state)
        windowBenchOpenAndShow ([&p] { return p.createEditor(); });

    p.model.takeEvents();
}
BENCHMARK (BM_Window_FirstOpening_PluginEditor)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();

// The empty editor at the size the plug-in window opens at, first in its
// process too: run it alone,
//   karvex_bench --benchmark_filter=OpeningFirstAtPluginSize
static void BM_Window_OpeningFirstAtPluginSize_EmptyJuceEditor (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    EmptyJuceProcessor p;
    {
        // The window's width and the height its panel settles at, read
        // without making a window.
        karvex::KarvexAudioProcessor plugin;
        namespace Geo = karvex::EditorGeometry;
        p.editorWidth = plugin.model.getEditorWidth();
        p.editorHeight = Geo::contentHeight (Geo::openingPanelHeight (plugin.model.getSettingInt (karvex::SettingsBlock::editPageHeight)), false);
    }

    for (auto _ : state)
        windowBenchOpenAndShow ([&p] { return p.createEditor(); });

    state.counters["width"] = p.editorWidth;
    state.counters["height"] = p.editorHeight;
}
BENCHMARK (BM_Window_OpeningFirstAtPluginSize_EmptyJuceEditor)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_Window_LaterOpening_EmptyJuceEditor (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    EmptyJuceProcessor p;
    windowBenchOpenAndShow ([&p] { return p.createEditor(); });

    for (auto _ : state)
        windowBenchOpenAndShow ([&p] { return p.createEditor(); });
}
BENCHMARK (BM_Window_LaterOpening_EmptyJuceEditor)->Unit (benchmark::kMillisecond)->UseRealTime();

// The empty editor at the plug-in window's size: what JUCE's own window
// costs at that size (its window image is cleared and put on the display).
static void BM_Window_LaterOpening_EmptyJuceEditorOfThePluginsSize (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    EmptyJuceProcessor p;
    {
        karvex::KarvexAudioProcessor plugin;
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditor());
        p.editorWidth = editor->getWidth();
        p.editorHeight = editor->getHeight();
        editor.reset();
        plugin.model.takeEvents();
    }
    windowBenchOpenAndShow ([&p] { return p.createEditor(); });

    for (auto _ : state)
        windowBenchOpenAndShow ([&p] { return p.createEditor(); });

    state.counters["width"] = p.editorWidth;
    state.counters["height"] = p.editorHeight;
}
BENCHMARK (BM_Window_LaterOpening_EmptyJuceEditorOfThePluginsSize)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_Window_LaterOpening_PluginEditor (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    karvex::KarvexAudioProcessor p;
    windowBenchOpenAndShow ([&p] { return p.createEditor(); });

    for (auto _ : state)
        windowBenchOpenAndShow ([&p] { return p.createEditor(); });

    p.model.takeEvents();
}
BENCHMARK (BM_Window_LaterOpening_PluginEditor)->Unit (benchmark::kMillisecond)->UseRealTime();

//==============================================================================
// Resident memory of a process that holds 8 instances, each of whose windows
// was opened once and closed (then the first opened again), beside 8 empty
// JUCE plug-in instances treated the same way. Whole-process figures, so run
// each alone:
//   karvex_bench --benchmark_filter=Window_Memory_EightEmpty
//   karvex_bench --benchmark_filter=Window_Memory_EightPlugin
namespace
{
double windowBenchResidentMB()
{
    const auto statm = juce::File ("/proc/self/statm").loadFileAsString();
    const auto fields = juce::StringArray::fromTokens (statm, " ", {});
    return fields.size() > 1 ? fields[1].getDoubleValue() * (double) ::getpagesize() / (1024.0 * 1024.0) : 0.0;
}

template <typename Processor>
void windowBenchEightInstances (benchmark::State& state, std::function<void (Processor&)> tidy)
{
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<Processor>> instances;

        for (int i = 0; i < 8; ++i)
        {
            instances.push_back (std::make_unique<Processor>());
            windowBenchOpenAndShow ([&] { return instances.back()->createEditor(); });
            karvex::runMessageLoopFor (20);
        }

        state.counters["resident MB, 8 opened once and closed"] = windowBenchResidentMB();

        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (instances.front()->createEditor());
            editor->addToDesktop (0);
            editor->setVisible (true);
            windowBenchFlush (*editor);
            state.counters["resident MB, one of them open again"] = windowBenchResidentMB();
        }

        for (auto& p : instances)
            tidy (*p);
    }
}
}

static void BM_Window_Memory_EightEmptyJuceInstances (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    windowBenchEightInstances<EmptyJuceProcessor> (state, [] (EmptyJuceProcessor&) {});
}
BENCHMARK (BM_Window_Memory_EightEmptyJuceInstances)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_Window_Memory_EightPluginInstances (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    windowBenchEightInstances<karvex::KarvexAudioProcessor> (state, [] (karvex::KarvexAudioProcessor& p) { p.model.takeEvents(); });
}
BENCHMARK (BM_Window_Memory_EightPluginInstances)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();

//==============================================================================
// The same in a host: a process that loads a bundle through JUCE's VST3
// hosting and makes 8 instances of it, each of whose windows the host opens
// once and closes (then the first again), beside an empty JUCE plug-in's
// bundle built for the purpose and treated the same way. Whole-process
// figures, so run each alone:
//   karvex_bench --benchmark_filter=HostMemory_EightEmpty
//   karvex_bench --benchmark_filter=HostMemory_EightInstrument
namespace
{
/** Opens the instance's editor in a host window, lets the plug-in draw it,
    and closes it again. */
void windowBenchOpenAndCloseHosted (juce::AudioPluginInstance& instance)
{
    juce::DocumentWindow window ("host", juce::Colours::black, 0);
    window.setUsingNativeTitleBar (false);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());

    if (editor == nullptr)
        return;

    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (50, 50);
    window.setVisible (true);

    // The plug-in draws its window on its own timers, through the host's loop.
    karvex::runMessageLoopFor (300);
    window.clearContentComponent();
}

void windowBenchEightHostedInstances (benchmark::State& state, const char* binary)
{
    hosttest::Host host (binary);

    if (! host.found())
    {
        state.SkipWithError ("the bundle was not found");
        return;
    }

    for (auto _ : state)
    {
        std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;

        for (int i = 0; i < 8; ++i)
        {
            instances.push_back (host.instantiate());

            if (instances.back() == nullptr)
            {
                state.SkipWithError ("the bundle made no instance");
                return;
            }

            windowBenchOpenAndCloseHosted (*instances.back());
        }

        karvex::runMessageLoopFor (100);
        state.counters["resident MB, 8 opened once and closed"] = windowBenchResidentMB();

        windowBenchOpenAndCloseHosted (*instances.front());
        state.counters["resident MB, one of them opened again"] = windowBenchResidentMB();

        instances.clear();
        karvex::runMessageLoopFor (50);
    }
}
}

static void BM_Window_HostMemory_EightEmptyJucePluginInstances (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    windowBenchEightHostedInstances (state, KARVEX_EMPTY_PLUGIN_BINARY);
}
BENCHMARK (BM_Window_HostMemory_EightEmptyJucePluginInstances)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();

static void BM_Window_HostMemory_EightInstrumentInstances (benchmark::State& state)
{
    KARVEX_WINDOW_BENCH_NEEDS_DISPLAY (state)
    windowBenchEightHostedInstances (state, KARVEX_INSTRUMENT_BINARY);
}
BENCHMARK (BM_Window_HostMemory_EightInstrumentInstances)->Iterations (1)->Unit (benchmark::kMillisecond)->UseRealTime();
