// A project with two instances of the bundles, as a host holds them: the
// window the user opened, zoomed and widened keeps its layout in the shared
// settings file, whichever instance shuts down last. A host asks whether an
// instance has an editor by making its view and releasing it unseen
// (JUCE's hasEditor, as Ardour does for every plug-in it loads); that editor
// must leave no layout of its own for its instance to write back.
#include "host/HostUnderTest.h"
#include "model/EditorGeometry.h"
#include "model/SettingsBlock.h"
#include "support/DisplayAtoms.h"
#include "support/EmbeddedWindowInput.h"
#include "support/MessageLoop.h"
#include "support/WindowPixels.h"
#include "support/XDisplayWatch.h"
#include "ui/widgets/CorButton.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace
{
namespace Geo = karvex::EditorGeometry;
using karvex::SettingsBlock;

constexpr unsigned long downKeysym = 0xff54, returnKeysym = 0xff0d;

/** The zoom menu's items, top to bottom: 33, 50, 75, 100, 125 and 150 %. */
constexpr int zoomItem (int percent)
{
    return percent == 33 ? 1 : percent == 50 ? 2 : percent == 75 ? 3 : percent == 100 ? 4 : percent == 125 ? 5 : 6;
}

/** A bundle's window in a window of the host's own, as EditorHostTest opens it. */
class HostWindow
{
public:
    explicit HostWindow (juce::AudioPluginInstance& plugin)
    {
        window.setUsingNativeTitleBar (false);
        editor = plugin.createEditorIfNeeded();

        if (editor == nullptr)
            return;

        window.setContentNonOwned (editor, true);
        window.setTopLeftPosition (40, 40);
        window.setVisible (true);
        karvex::runMessageLoopUntil ([this] { return ! pluginArea().isEmpty(); });
    }

    ~HostWindow()
    {
        // JUCE's hosting answers a resize of the plug-in's window with a call
        // it posts to its embedding component, which this window owns: that
        // call is made while the window still exists, not after.
        karvex::deliverWindowSystemEvents();
        karvex::dispatchPendingMessages();
        window.clearContentComponent();
        delete editor;
        karvex::dispatchPendingMessages();
    }

    juce::pointer_sized_uint pluginWindow()   { return karvex::embeddedWindowIn (window); }
    juce::Rectangle<int> pluginArea()         { return karvex::embeddedWindowArea (pluginWindow()); }

    /** Chooses a zoom as the user does: a click on the zoom field at the
        panel's bottom right, then the menu's item by the keys. The window
        opened at 100 %; true once the plug-in's window took the new height. */
    bool chooseZoom (int percent)
    {
        const auto plugin = pluginWindow();
        const auto before = pluginArea();

        if (! karvex::giveEmbeddedWindowTheKeys (plugin))
            return false;

        // The processor's first window opens under the about panel, which
        // the first click closes: the user clicks the field again.
        const auto windowsBefore = karvex::shownTopLevelWindows().size();
        const auto menuUp = [&] { return karvex::shownTopLevelWindows().size() > windowsBefore; };
        const int panelBottom = Geo::barHeight + Geo::basePanelHeight;

        for (int click = 0; click < 3 && ! menuUp(); ++click)
        {
            karvex::clickEmbeddedWindow (plugin, { before.getWidth() - karvex::CorButton::fieldWidth + 15, panelBottom - 7 });
            karvex::runMessageLoopForTimerTicks (20, 10);
        }

        if (! karvex::runMessageLoopUntil (menuUp))
            return false;

        for (int i = 0; i < zoomItem (percent); ++i)
            karvex::pressKeyOnEmbeddedWindow (plugin, downKeysym);

        karvex::pressKeyOnEmbeddedWindow (plugin, returnKeysym);
        return karvex::runMessageLoopUntil ([&] { return pluginArea().getHeight() != before.getHeight(); });
    }

    /** The host makes its window wider, as the user dragging its edge. */
    bool widen (int width)
    {
        editor->setSize (width, editor->getHeight());
        return karvex::runMessageLoopUntil ([&] { return pluginArea().getWidth() == width; });
    }

    juce::DocumentWindow window { "host", juce::Colours::black, 0 };
    juce::AudioProcessorEditor* editor = nullptr;
};

struct Layout
{
    int zoom = 0, width = 0, height = 0;

    bool operator== (const Layout& o) const   { return zoom == o.zoom && width == o.width && height == o.height; }
};

std::ostream& operator<< (std::ostream& out, const Layout& l)
{
    return out << "zoom " << l.zoom << ", " << l.width << " x " << l.height;
}

Layout layoutInSettingsFile()
{
    juce::MemoryBlock bytes;
    karvex::getSettingsFile().loadFileAsData (bytes);
    SettingsBlock block;
    block.setBytes (bytes);
    return { block.getInt (SettingsBlock::editPageZoom), block.getInt (SettingsBlock::editorWidth),
             block.getInt (SettingsBlock::editorHeight) };
}

enum class Bundle { instrument, control };

const char* binaryOf (Bundle b)   { return b == Bundle::instrument ? KARVEX_INSTRUMENT_BINARY : KARVEX_CONTROL_BINARY; }

struct TwoInstances
{
    const char* name;
    Bundle first, second;
    int secondZoom;             // 0: the second's view is made and released unseen
    bool firstShutsDownFirst;
};

void PrintTo (const TwoInstances& row, std::ostream* out)   { *out << row.name; }

class SharedWindowLayout : public ::testing::TestWithParam<TwoInstances> {};
} // namespace

TEST_P (SharedWindowLayout, TheLayoutTheUserLastLeftIsTheOneKept)
{
    if (! karvex::prepareDisplayAtoms())
        GTEST_SKIP() << "no display";

    // A machine where no window was opened yet: every window opens at 100 %.
    // The pointer is away from the windows, where no tooltip comes up that
    // could pass for the zoom menu.
    karvex::getSettingsFolder().deleteRecursively();
    karvex::movePointerOnDisplay ({ 1900, 1190 });

    const auto& row = GetParam();
    hosttest::Host firstHost (binaryOf (row.first)), secondHost (binaryOf (row.second));
    ASSERT_TRUE (firstHost.found() && secondHost.found());

    auto first = firstHost.instantiate();
    auto second = secondHost.instantiate();
    ASSERT_TRUE (first != nullptr && second != nullptr);

    // The host asks whether the second has an editor: its view is made and
    // released without ever being attached to a window.
    ASSERT_TRUE (second->hasEditor());
    karvex::dispatchPendingMessages();

    Layout firstLeft, secondLeft;
    {
        HostWindow window (*first);
        ASSERT_FALSE (window.pluginArea().isEmpty());
        ASSERT_TRUE (window.chooseZoom (125));
        ASSERT_TRUE (window.widen (1300));
        firstLeft = { 1250, window.pluginArea().getWidth(), window.pluginArea().getHeight() };
    }

    if (row.secondZoom != 0)
    {
        HostWindow window (*second);
        ASSERT_FALSE (window.pluginArea().isEmpty());
        ASSERT_TRUE (window.chooseZoom (row.secondZoom));
        secondLeft = { row.secondZoom * 10, window.pluginArea().getWidth(), window.pluginArea().getHeight() };
    }

    if (row.firstShutsDownFirst)
    {
        first.reset();
        second.reset();
    }
    else
    {
        second.reset();
        first.reset();
    }

    karvex::dispatchPendingMessages();

    // The user's layout, of the later of two windows the user changed.
    const auto expected = row.secondZoom != 0 && row.firstShutsDownFirst ? secondLeft : firstLeft;
    EXPECT_EQ (layoutInSettingsFile(), expected);

    // A new instance of that bundle opens its window at it.
    hosttest::Host again (binaryOf (row.secondZoom != 0 && row.firstShutsDownFirst ? row.second : row.first));
    auto reopened = again.instantiate();
    ASSERT_NE (reopened, nullptr);
    {
        HostWindow window (*reopened);
        EXPECT_EQ (window.pluginArea().getWidth(), expected.width);
        EXPECT_EQ (window.pluginArea().getHeight(), expected.height);
    }
    reopened.reset();
    karvex::dispatchPendingMessages();
}

INSTANTIATE_TEST_SUITE_P (Projects, SharedWindowLayout, ::testing::Values (
    TwoInstances { "InstrumentShownControlUnseen_InstrumentShutsDownFirst", Bundle::instrument, Bundle::control, 0, true },
    TwoInstances { "InstrumentShownControlUnseen_ControlShutsDownFirst", Bundle::instrument, Bundle::control, 0, false },
    TwoInstances { "TwoInstruments_ShownOneShutsDownFirst", Bundle::instrument, Bundle::instrument, 0, true },
    TwoInstances { "TwoInstruments_UnseenOneShutsDownFirst", Bundle::instrument, Bundle::instrument, 0, false },
    TwoInstances { "BothZoomed_ControlShutsDownLast", Bundle::instrument, Bundle::control, 75, true },
    TwoInstances { "BothZoomed_InstrumentShutsDownLast", Bundle::instrument, Bundle::control, 75, false }),
    [] (const auto& row) { return std::string (row.param.name); });
