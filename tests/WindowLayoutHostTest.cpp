// A project with two instances of the bundles, as a host holds them: of the
// windows the user zoomed or sized, the one changed last keeps its layout in
// the shared settings file, whichever instance shuts down last; a window the
// user only opened, moved or never saw writes nothing there, and nothing of
// the layout is written as a window closes or an instance shuts down. A host
// asks whether an instance has an editor by making its view and releasing it
// unseen (JUCE's hasEditor, as Ardour does for every plug-in it loads). Some
// hosts (Ardour) never let a plug-in's window get smaller than it opened,
// and only hide a closed one: its editor goes when the host quits.
#include "host/HostUnderTest.h"
#include "model/EditorGeometry.h"
#include "model/SettingsBlock.h"
#include "support/DisplayAtoms.h"
#include "support/EmbeddedWindowInput.h"
#include "support/FileVersion.h"
#include "support/MessageLoop.h"
#include "support/WindowPixels.h"
#include "support/XDisplayWatch.h"
#include "ui/editor/KarvexAudioProcessorEditor.h"
#include "ui/widgets/CorButton.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace
{
namespace Geo = karvex::EditorGeometry;
using karvex::SettingsBlock;

constexpr unsigned long downKeysym = 0xff54, returnKeysym = 0xff0d, escapeKeysym = 0xff1b;

/** The zoom menu's items, top to bottom: 33, 50, 75, 100, 125 and 150 %. */
constexpr int zoomItem (int percent)
{
    return percent == 33 ? 1 : percent == 50 ? 2 : percent == 75 ? 3 : percent == 100 ? 4 : percent == 125 ? 5 : 6;
}

/** Lets the plug-in take a size as settled: its quiet time after the last
    resize passes twice over, as it does before a user's next move. */
void letLayoutSettle()
{
    karvex::runMessageLoopForTimerTicks (2 * karvex::KarvexAudioProcessorEditor::layoutSettleMs, 1);
}

/** How the host treats the plug-in's window. */
enum class HostStyle
{
    /** Closing the window deletes the editor (JUCE's own hosts). */
    editorGoesAtClose,

    /** As Ardour: the window never gets smaller than it opened (after a zoom
        out the host sets the plug-in's window back to that size), closing it
        only hides it, and the editors go when the host quits. */
    keepsOpeningSize
};

/** A bundle's window in a window of the host's own, as EditorHostTest opens it. */
class HostWindow
{
public:
    explicit HostWindow (juce::AudioPluginInstance& plugin, juce::Point<int> at = { 40, 40 },
                         HostStyle hostStyle = HostStyle::editorGoesAtClose)
        : style (hostStyle)
    {
        window.setUsingNativeTitleBar (false);
        editor = plugin.createEditorIfNeeded();

        if (editor == nullptr)
            return;

        window.setContentNonOwned (editor, true);
        window.setTopLeftPosition (at);
        window.setVisible (true);
        karvex::runMessageLoopUntil ([this] { return ! pluginArea().isEmpty(); });

        // As Ardour's window does, the host first gives the new window the
        // size its own window has (here the smallest the plug-in allows),
        // then the size the plug-in asked for: sizes nobody chose pass while
        // the window is already on the screen.
        const auto asked = pluginArea();
        editor->setSize (1, 1);
        karvex::runMessageLoopUntil ([&] { return pluginArea().getWidth() != asked.getWidth(); });
        editor->setSize (asked.getWidth(), asked.getHeight());
        karvex::runMessageLoopUntil ([&] { return pluginArea().getWidth() == asked.getWidth(); });
        openingSize = pluginArea();

        // The user's first move comes once the window has settled.
        letLayoutSettle();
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
        panel's bottom right, then the menu's item by the keys. True once the
        plug-in's window took the new height. */
    bool chooseZoom (int percent)
    {
        const auto plugin = pluginWindow();
        const auto before = pluginArea();

        if (! karvex::giveEmbeddedWindowTheKeys (plugin))
            return false;

        // The processor's first window opens under the about panel, which
        // Esc closes (where no panel is open, Esc does nothing): the click
        // that follows it then reaches the zoom field, at the panel's bottom
        // right, just above the strip of the keyboard, which a new
        // instance's window keeps hidden. One click: a second one while the
        // menu is still coming up would dismiss it.
        const auto windowsBefore = karvex::shownTopLevelWindows().size();
        const auto menuUp = [&] { return karvex::shownTopLevelWindows().size() > windowsBefore; };
        const int panelBottom = before.getHeight() - Geo::hiddenKeyboardStrip;

        karvex::pressKeyOnEmbeddedWindow (plugin, escapeKeysym);
        karvex::clickEmbeddedWindow (plugin, { before.getWidth() - karvex::CorButton::fieldWidth + 15, panelBottom - 7 });

        if (! karvex::runMessageLoopUntil (menuUp))
            return false;

        for (int i = 0; i < zoomItem (percent); ++i)
            karvex::pressKeyOnEmbeddedWindow (plugin, downKeysym);

        karvex::pressKeyOnEmbeddedWindow (plugin, returnKeysym);
        return karvex::runMessageLoopUntil ([&] { return pluginArea().getHeight() != before.getHeight(); });
    }

    /** After the plug-in made its window smaller, a host that keeps the
        opening size sets it back to at least that size. True when it did. */
    bool keepOpeningSize()
    {
        const auto now = pluginArea();
        const int w = juce::jmax (now.getWidth(), openingSize.getWidth());
        const int h = juce::jmax (now.getHeight(), openingSize.getHeight());

        if (style != HostStyle::keepsOpeningSize || (w == now.getWidth() && h == now.getHeight()))
            return false;

        editor->setSize (w, h);
        return karvex::runMessageLoopUntil ([&] { return pluginArea().getWidth() == w && pluginArea().getHeight() == h; });
    }

    /** The user closes the window in a host that keeps the editor: the
        window is only hidden. */
    void hide()   { window.setVisible (false); }

    /** The host makes its window wider, as the user dragging its edge. */
    bool widen (int width)
    {
        editor->setSize (width, editor->getHeight());
        return karvex::runMessageLoopUntil ([&] { return pluginArea().getWidth() == width; });
    }

    /** The user moves the host's window, and the plug-in's with it. */
    bool moveTo (juce::Point<int> place)
    {
        window.setTopLeftPosition (place);
        karvex::runMessageLoopUntil ([&] { return windowOriginOnScreen() == place; });

        // Whatever the move sets going in the plug-in has had its turn.
        return karvex::runMessageLoopForTimerTicks (20, 40);
    }

    juce::Point<int> windowOriginOnScreen()   { return karvex::windowOriginOnScreen (*window.getPeer()); }

    const HostStyle style;
    juce::DocumentWindow window { "host", juce::Colours::black, 0 };
    juce::AudioProcessorEditor* editor = nullptr;
    juce::Rectangle<int> openingSize;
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

karvex::FileVersion settingsFileVersion()   { return karvex::fileVersionOf (karvex::getSettingsFile()); }

enum class Bundle { instrument, control };

const char* binaryOf (Bundle b)   { return b == Bundle::instrument ? KARVEX_INSTRUMENT_BINARY : KARVEX_CONTROL_BINARY; }

enum Who { first = 0, second = 1 };

/** What the user, or the host, does with an instance's window. */
struct Step
{
    enum Kind { unseen, open, zoom, widen, move, close } kind;
    Who who;
    int value = 0;      // the zoom in percent, the width
};

Step unseenView (Who w)              { return { Step::unseen, w }; }
Step openWindow (Who w)              { return { Step::open, w }; }
Step zoomTo (Who w, int percent)     { return { Step::zoom, w, percent }; }
Step widenTo (Who w, int width)      { return { Step::widen, w, width }; }
Step moveWindow (Who w)              { return { Step::move, w }; }
Step closeWindow (Who w)             { return { Step::close, w }; }

/** Whose layout the file holds at the end: the one the user left in the
    first or the second instance's window, or none written since the session
    began. */
enum class Kept { firsts, seconds, nothingWritten };

struct Session
{
    const char* name;
    Bundle bundles[2];
    bool earlierSession;        // the file holds what a window zoomed to 125 % left
    std::vector<Step> steps;
    Who shutsDownLast;
    Kept kept;
    HostStyle host = HostStyle::editorGoesAtClose;
};

void PrintTo (const Session& row, std::ostream* out)   { *out << row.name; }

/** Where an instance's window opens: side by side, each whole on the screen. */
juce::Point<int> placeOf (Who w)      { return w == first ? juce::Point<int> { 40, 40 } : juce::Point<int> { 1420, 40 }; }
juce::Point<int> movedPlaceOf (Who w) { return placeOf (w) + juce::Point<int> { 90, 130 }; }

/** The session before: an Instrument's window zoomed to 125 %, then the
    project closed. */
Layout runEarlierSession()
{
    hosttest::Host host (KARVEX_INSTRUMENT_BINARY);
    auto instance = host.instantiate();

    if (instance == nullptr)
        return {};

    Layout left;
    {
        HostWindow window (*instance);

        if (window.chooseZoom (125))
            left = { 1250, window.pluginArea().getWidth(), window.pluginArea().getHeight() };
    }

    instance.reset();
    karvex::dispatchPendingMessages();
    return left;
}

class SharedWindowLayout : public ::testing::TestWithParam<Session> {};
} // namespace

TEST_P (SharedWindowLayout, TheLayoutTheUserChangedLastIsTheOneKept)
{
    if (! karvex::prepareDisplayAtoms())
        GTEST_SKIP() << "no display";

    // A machine where no window was opened yet: every window opens at 100 %.
    // The pointer is away from the windows, where no tooltip comes up that
    // could pass for the zoom menu.
    karvex::getSettingsFolder().deleteRecursively();
    karvex::movePointerOnDisplay ({ 2700, 1190 });

    const auto& row = GetParam();

    if (row.earlierSession)
    {
        ASSERT_EQ (runEarlierSession().zoom, 1250);
    }

    const auto versionBefore = settingsFileVersion();
    std::unique_ptr<hosttest::Host> hosts[2] { std::make_unique<hosttest::Host> (binaryOf (row.bundles[first])),
                                               std::make_unique<hosttest::Host> (binaryOf (row.bundles[second])) };
    ASSERT_TRUE (hosts[first]->found() && hosts[second]->found());

    std::unique_ptr<juce::AudioPluginInstance> instances[2] { hosts[first]->instantiate(), hosts[second]->instantiate() };
    ASSERT_TRUE (instances[first] != nullptr && instances[second] != nullptr);

    std::unique_ptr<HostWindow> windows[2];
    Layout left[2];

    for (const auto& step : row.steps)
    {
        auto& window = windows[step.who];
        static const char* const kinds[] { "unseen view", "opening", "zoom", "widening", "move", "closing" };
        SCOPED_TRACE (std::string (kinds[step.kind]) + " of the " + (step.who == first ? "first" : "second") + " instance's window");

        switch (step.kind)
        {
            case Step::unseen:
                // The host asks whether it has an editor: its view is made
                // and released without ever being attached to a window.
                ASSERT_TRUE (instances[step.who]->hasEditor());
                karvex::dispatchPendingMessages();
                break;

            case Step::open:
                window = std::make_unique<HostWindow> (*instances[step.who], placeOf (step.who), row.host);
                ASSERT_FALSE (window->pluginArea().isEmpty());
                break;

            case Step::zoom:
            {
                ASSERT_TRUE (window->chooseZoom (step.value));

                // A host that keeps the opening size sets the window back to
                // it after a zoom out: that size goes with the zoom, stored
                // once it has settled.
                const auto zoomStored = settingsFileVersion();

                if (window->keepOpeningSize())
                {
                    EXPECT_TRUE (karvex::runMessageLoopUntil ([&] { return settingsFileVersion() != zoomStored; }))
                        << "the size the host set after the zoom was not stored with it";
                }

                left[step.who] = { step.value * 10, window->pluginArea().getWidth(), window->pluginArea().getHeight() };
                break;
            }

            case Step::widen:
            {
                const auto before = settingsFileVersion();
                ASSERT_TRUE (window->widen (step.value));
                left[step.who].width = window->pluginArea().getWidth();

                // The user's size is stored once it has settled, not when
                // the window closes.
                EXPECT_TRUE (karvex::runMessageLoopUntil ([&] { return settingsFileVersion() != before; }))
                    << "the width the user set was not stored";
                break;
            }

            case Step::move:
                ASSERT_TRUE (window->moveTo (movedPlaceOf (step.who)));
                break;

            case Step::close:
                if (row.host == HostStyle::keepsOpeningSize)
                {
                    window->hide();
                }
                else
                {
                    const auto before = settingsFileVersion();
                    window.reset();
                    EXPECT_EQ (settingsFileVersion(), before) << "the window wrote its layout as it closed: " << layoutInSettingsFile();
                }
                break;
        }
    }

    // The host quits once every change has settled: the editors it kept go,
    // then the instances, each in the order of the shut-down; none of them
    // writes the layout.
    letLayoutSettle();
    const auto versionBeforeShutDown = settingsFileVersion();
    const Who shutsDownFirst = row.shutsDownLast == first ? second : first;

    for (const Who w : { shutsDownFirst, row.shutsDownLast })
        windows[w].reset();

    for (const Who w : { shutsDownFirst, row.shutsDownLast })
        instances[w].reset();

    karvex::dispatchPendingMessages();
    EXPECT_EQ (settingsFileVersion(), versionBeforeShutDown) << "written at the shut-down: " << layoutInSettingsFile();

    if (row.kept == Kept::nothingWritten)
    {
        EXPECT_EQ (settingsFileVersion(), versionBefore) << "the settings file was written: " << layoutInSettingsFile();
        return;
    }

    const Who keptWho = row.kept == Kept::firsts ? first : second;
    const auto expected = left[keptWho];
    EXPECT_EQ (layoutInSettingsFile(), expected);

    // A new instance of that bundle opens its window at it; the window opened
    // and closed again, and its instance shut down, write nothing: the file
    // holds what an opening at that layout works out.
    const auto versionKept = settingsFileVersion();
    hosttest::Host again (binaryOf (row.bundles[keptWho]));
    auto reopened = again.instantiate();
    ASSERT_NE (reopened, nullptr);
    {
        HostWindow window (*reopened);
        EXPECT_EQ (window.pluginArea().getWidth(), expected.width);
        EXPECT_EQ (window.pluginArea().getHeight(), expected.height);
    }
    reopened.reset();
    karvex::dispatchPendingMessages();
    EXPECT_EQ (settingsFileVersion(), versionKept) << "reopened unchanged, the window wrote its layout again";
}

constexpr Bundle instrument = Bundle::instrument, control = Bundle::control;

INSTANTIATE_TEST_SUITE_P (Projects, SharedWindowLayout, ::testing::Values (
    // One window zoomed and widened, the other instance's view made and
    // released unseen, on a machine where no window was opened before.
    Session { "InstrumentShownControlUnseen_ControlShutsDownLast", { instrument, control }, false,
              { unseenView (second), openWindow (first), zoomTo (first, 125), widenTo (first, 1300), closeWindow (first) },
              second, Kept::firsts },
    Session { "InstrumentShownControlUnseen_InstrumentShutsDownLast", { instrument, control }, false,
              { unseenView (second), openWindow (first), zoomTo (first, 125), widenTo (first, 1300), closeWindow (first) },
              first, Kept::firsts },
    Session { "TwoInstruments_UnseenOneShutsDownLast", { instrument, instrument }, false,
              { unseenView (second), openWindow (first), zoomTo (first, 125), widenTo (first, 1300), closeWindow (first) },
              second, Kept::firsts },
    Session { "TwoInstruments_ShownOneShutsDownLast", { instrument, instrument }, false,
              { unseenView (second), openWindow (first), zoomTo (first, 125), widenTo (first, 1300), closeWindow (first) },
              first, Kept::firsts },

    // Both windows zoomed: the later change is kept, in either order of the
    // changes and of the shut-downs, with the windows open one after the
    // other or both at once.
    Session { "BothZoomed_ControlLast_ControlShutsDownLast", { instrument, control }, false,
              { openWindow (first), zoomTo (first, 125), widenTo (first, 1300), closeWindow (first),
                openWindow (second), zoomTo (second, 75), closeWindow (second) },
              second, Kept::seconds },
    Session { "BothZoomed_ControlLast_InstrumentShutsDownLast", { instrument, control }, false,
              { openWindow (first), zoomTo (first, 125), widenTo (first, 1300), closeWindow (first),
                openWindow (second), zoomTo (second, 75), closeWindow (second) },
              first, Kept::seconds },
    Session { "BothZoomed_InstrumentLast_ControlShutsDownLast", { instrument, control }, false,
              { openWindow (second), zoomTo (second, 75), closeWindow (second),
                openWindow (first), zoomTo (first, 125), widenTo (first, 1300), closeWindow (first) },
              second, Kept::firsts },
    Session { "BothZoomed_InstrumentLast_InstrumentShutsDownLast", { instrument, control }, false,
              { openWindow (second), zoomTo (second, 75), closeWindow (second),
                openWindow (first), zoomTo (first, 125), widenTo (first, 1300), closeWindow (first) },
              first, Kept::firsts },
    Session { "BothOpenAtOnce_ControlZoomedLast_ClosedFirst", { instrument, control }, false,
              { openWindow (first), openWindow (second), zoomTo (first, 125), zoomTo (second, 75),
                closeWindow (second), closeWindow (first) },
              first, Kept::seconds },
    Session { "BothOpenAtOnce_InstrumentZoomedLast_ClosedFirst", { instrument, control }, false,
              { openWindow (first), openWindow (second), zoomTo (second, 75), zoomTo (first, 125),
                closeWindow (first), closeWindow (second) },
              second, Kept::firsts },

    // The file holds what an earlier session's window at 125 % left. One
    // window zoomed to 75 %, the other's only opened and closed: 75 % is
    // kept, whichever shuts down last.
    Session { "AfterAnEarlierSession_InstrumentZoomedControlOpened_ControlShutsDownLast", { instrument, control }, true,
              { openWindow (first), zoomTo (first, 75), closeWindow (first), openWindow (second), closeWindow (second) },
              second, Kept::firsts },
    Session { "AfterAnEarlierSession_InstrumentZoomedControlOpened_InstrumentShutsDownLast", { instrument, control }, true,
              { openWindow (first), zoomTo (first, 75), closeWindow (first), openWindow (second), closeWindow (second) },
              first, Kept::firsts },

    // Windows the user only opened, or opened away from the screen's corner
    // and moved, write nothing.
    Session { "AfterAnEarlierSession_BothOpenedNothingChanged", { instrument, control }, true,
              { openWindow (first), closeWindow (first), openWindow (second), closeWindow (second) },
              second, Kept::nothingWritten },
    Session { "AfterAnEarlierSession_ShownAwayFromTheCornerAndOnlyMoved", { instrument, instrument }, true,
              { openWindow (second), moveWindow (second), closeWindow (second) },
              first, Kept::nothingWritten },

    // A host that keeps a window at least at its opening size and only hides
    // a closed one (Ardour): the size it sets back after a zoom out goes
    // with that zoom, and the editors, destroyed at quit in either order,
    // write nothing over the change made last.
    Session { "KeepsOpeningSize_ControlTo75ThenInstrumentTo125_ControlShutsDownLast", { instrument, control }, false,
              { openWindow (second), zoomTo (second, 75), closeWindow (second),
                openWindow (first), zoomTo (first, 125), closeWindow (first) },
              second, Kept::firsts, HostStyle::keepsOpeningSize },
    Session { "KeepsOpeningSize_ControlTo75ThenInstrumentTo125_InstrumentShutsDownLast", { instrument, control }, false,
              { openWindow (second), zoomTo (second, 75), closeWindow (second),
                openWindow (first), zoomTo (first, 125), closeWindow (first) },
              first, Kept::firsts, HostStyle::keepsOpeningSize },
    Session { "KeepsOpeningSize_InstrumentTo125ThenControlTo75_ControlShutsDownLast", { instrument, control }, false,
              { openWindow (first), zoomTo (first, 125), closeWindow (first),
                openWindow (second), zoomTo (second, 75), closeWindow (second) },
              second, Kept::seconds, HostStyle::keepsOpeningSize },
    Session { "KeepsOpeningSize_InstrumentTo125ThenControlTo75_InstrumentShutsDownLast", { instrument, control }, false,
              { openWindow (first), zoomTo (first, 125), closeWindow (first),
                openWindow (second), zoomTo (second, 75), closeWindow (second) },
              first, Kept::seconds, HostStyle::keepsOpeningSize },

    // The user widens one window through the host, then zooms the other.
    Session { "KeepsOpeningSize_InstrumentWidenedThenControlZoomed_ControlShutsDownLast", { instrument, control }, false,
              { openWindow (first), widenTo (first, 1300), closeWindow (first),
                openWindow (second), zoomTo (second, 125), closeWindow (second) },
              second, Kept::seconds, HostStyle::keepsOpeningSize },
    Session { "KeepsOpeningSize_InstrumentWidenedThenControlZoomed_InstrumentShutsDownLast", { instrument, control }, false,
              { openWindow (first), widenTo (first, 1300), closeWindow (first),
                openWindow (second), zoomTo (second, 125), closeWindow (second) },
              first, Kept::seconds, HostStyle::keepsOpeningSize },

    // Both windows only opened and closed: nothing written, at quit either.
    Session { "KeepsOpeningSize_AfterAnEarlierSession_BothOpenedNothingChanged_ControlShutsDownLast", { instrument, control }, true,
              { openWindow (first), closeWindow (first), openWindow (second), closeWindow (second) },
              second, Kept::nothingWritten, HostStyle::keepsOpeningSize },
    Session { "KeepsOpeningSize_AfterAnEarlierSession_BothOpenedNothingChanged_InstrumentShutsDownLast", { instrument, control }, true,
              { openWindow (first), closeWindow (first), openWindow (second), closeWindow (second) },
              first, Kept::nothingWritten, HostStyle::keepsOpeningSize }),
    [] (const auto& row) { return std::string (row.param.name); });
