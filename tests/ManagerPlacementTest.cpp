// The library manager window under the window managers musicians run hosts
// under (twm, openbox), each on a large and a small screen of its own: closed
// (Esc, DONE, its close icon) and opened again, however often, it comes back
// where it was left, whole on the screen, and after the user moved it (by
// the window manager's title bar, by its own title strip) where the user put
// it. A window manager moves a new window a moment after it maps it, and
// JUCE sends a new window's place again at its first paint: neither may pass
// for a move of the user's. Clicks and keys go through the window's peer;
// the window manager's own moves are real pointer events (xdotool).
#include "support/EditorTestBed.h"
#include "support/MessageLoop.h"
#include "support/OwnScreen.h"
#include "support/TempFolderTest.h"
#include "support/WindowManager.h"
#include "support/WindowPixels.h"

#include "librarian/Lib_Manager_Win.h"
#include "librarian/Plugin_Bank.h"
#include "librarian/TextPrompts.h"

#include <gtest/gtest.h>

#include <optional>

using namespace karvex;
using WindowManagerKind = test::ScopedWindowManager::Kind;

namespace
{
struct PlacementScreen
{
    WindowManagerKind windowManager;
    int width, height;
    const char* name;
};

const PlacementScreen placementScreens[] = {
    { WindowManagerKind::twm,     3800, 2000, "twm_3800x2000" },
    { WindowManagerKind::twm,     1920, 1080, "twm_1920x1080" },
    { WindowManagerKind::openbox, 3800, 2000, "openbox_3800x2000" },
    { WindowManagerKind::openbox, 1920, 1080, "openbox_1920x1080" },
};

void PrintTo (const PlacementScreen& screen, std::ostream* out)
{
    *out << screen.name;
}

// A window manager shows a window it maps and one it moves up to its border
// apart (twm's is 2 pixels): what must never add up is its title bar.
constexpr int placementBorder = 2;

const juce::Point<int> managerSize { 1000, 620 };

class ManagerPlacement : public test::TempFolderTest,
                         public ::testing::WithParamInterface<PlacementScreen>
{
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        const auto& screen = GetParam();

        // A process has the one screen it made first.
        if (! test::useScreenOfSize (screen.width, screen.height))
        {
            ranElsewhere = true;
            EXPECT_TRUE (test::passesInProcessOfItsOwn()) << "failed in a process of its own (above)";
            return;
        }

        windowManager.emplace (screen.windowManager);
        ASSERT_TRUE (windowManager->started()) << screen.name << ": the window manager did not start";

        // It frames windows from the moment it runs; one shown before would
        // be taken in where it already is.
        ASSERT_TRUE (waitForWindowManager()) << screen.name << ": the window manager never framed a window";

        bed.emplace();
        bed->synth.setFaults ({ true });
        bed->openEditor();
        bed->main().closeAboutPanel();
        bed->drain();
    }

    void TearDown() override
    {
        bed.reset();
        windowManager.reset();
        TempFolderTest::TearDown();
    }

    Lib_Manager_Win& window()      { return *bed->main().managerWindow; }
    juce::ComponentPeer& peer()    { return *window().getPeer(); }

    juce::Rectangle<int> screenArea() const    { return { GetParam().width, GetParam().height }; }

    /** Opens the manager as the LIBRARY button does, past the box it opens
        with, and returns where it then stays. */
    juce::Point<int> open()
    {
        bed->main().openLibraryManager();
        bed->drain();

        if (window().getPeer() == nullptr)
        {
            ADD_FAILURE() << "the manager has no window";
            return {};
        }

        // The window manager took the window's mapping before the probe's.
        EXPECT_TRUE (waitForWindowManager() && isShownInWindowManagerFrame (peer()))
            << "the window manager never showed the manager";

        if (auto* box = window().getManager().presetBankPage->setCurrentBox.get(); box != nullptr && box->isVisible())
            click (*box->cancelButton);

        return settledOrigin();
    }

    enum class Closing { esc, done, closeIcon };

    /** Closes it and waits until the window manager has taken it away. */
    void close (Closing how)
    {
        auto& manager = window().getManager();

        if (how == Closing::esc)
        {
            // The keys are the strip's once the window has them.
            manager.keyStrip->grabKeyboardFocus();
            peer().handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
            peer().handleKeyUpOrDown (false);
            bed->drain();
        }
        else
        {
            click (how == Closing::done ? *manager.presetBankPage->getButton (Plugin_Bank::doneIndex)
                                        : static_cast<juce::Component&> (*manager.windowTools));
        }

        ASSERT_FALSE (window().isVisible()) << "the manager did not close";
        waitForWindowManager();
        deliverWindowSystemEvents();
        bed->drain();
    }

    void mouse (juce::Point<float> at, juce::ModifierKeys mods)
    {
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 eventTime += 20);
    }

    void click (juce::Component& c)
    {
        const auto at = window().getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        eventTime += 1000;
        mouse (at, {});
        mouse (at, juce::ModifierKeys::leftButtonModifier);
        mouse (at, {});
        bed->drain();
    }

    /** Presses the title strip, moves the pointer by `by` in one step (the
        window follows it) and lets go where the pointer then is in the
        window. A click of a hand moves it a pixel or so. */
    void dragByTitleStrip (juce::Point<int> by)
    {
        const auto before = windowOriginOnScreen (peer());
        const juce::Point<float> grab { 300.0f, 10.0f };
        eventTime += 1000;
        mouse (grab, {});
        mouse (grab, juce::ModifierKeys::leftButtonModifier);
        mouse (grab + by.toFloat(), juce::ModifierKeys::leftButtonModifier);
        const auto now = settledOrigin();
        mouse ((before + by - now).toFloat() + grab, {});
        settledOrigin();
    }

    /** Drags the window by the window manager's own handle, as the user
        does with the real pointer: twm's title bar over the window, or
        anywhere on it with Alt held under openbox, which puts no title bar
        on a window that asks for none. Each step reaches the window manager
        before the next: openbox starts a move only on a motion it saw after
        the press. twm takes the drag in a loop of its own, which answers
        nothing else until the button is let go, and which it leaves at
        once when it finds the button up: the button stays down until the
        window has followed the pointer. */
    void dragByWindowManager (juce::Point<int> by)
    {
        const auto origin = windowOriginOnScreen (peer());
        const bool twm = GetParam().windowManager == WindowManagerKind::twm;
        const auto grab = origin + (twm ? juce::Point<int> { managerSize.x / 2, -6 } : managerSize / 2);
        const auto to = [] (juce::Point<int> p)
        {
            return juce::StringArray { "mousemove", juce::String (p.x), juce::String (p.y) };
        };

        xdotool (to (grab));

        if (twm)
        {
            // It starts its drag from where it finds the pointer: a pixel at
            // a time until the window follows, the rest of the way at once.
            xdotool ({ "mousedown", "1" }, false);

            for (int pixels = 0; windowOriginOnScreen (peer()) == origin; ++pixels)
            {
                ASSERT_LT (pixels, 1000) << "twm never moved the window with the pointer";
                xdotool ({ "mousemove_relative", "--", "0", "1" }, false);
                deliverWindowSystemEvents();
            }

            const auto followed = windowOriginOnScreen (peer()) - origin;
            xdotool ({ "mousemove_relative", "--", juce::String (by.x - followed.x), juce::String (by.y - followed.y) }, false);
            xdotool ({ "mouseup", "1" });
        }
        else
        {
            for (const auto& step : { juce::StringArray { "keydown", "alt" }, juce::StringArray { "mousedown", "1" },
                                      to (grab + juce::Point<int> { 10, 10 }), to (grab + by),
                                      juce::StringArray { "mouseup", "1" }, juce::StringArray { "keyup", "alt" } })
            {
                xdotool (step);
            }
        }

        EXPECT_NE (settledOrigin(), origin) << "the window manager never moved the window";
    }

    /** Real pointer and keyboard events (XTest); then, unless told not to
        (twm in a drag answers nothing else), waits until the window manager
        has had them. */
    void xdotool (juce::StringArray command, bool waitForAnswer = true)
    {
        command.insert (0, "/usr/bin/xdotool");
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (command)) << "xdotool is not installed";
        const auto said = process.readAllProcessOutput();
        process.waitForProcessToFinish (-1);
        ASSERT_EQ (process.getExitCode(), 0u) << command.joinIntoString (" ") << ": " << said;

        if (waitForAnswer)
        {
            ASSERT_TRUE (waitForWindowManager()) << "the window manager stopped answering after "
                                                 << command.joinIntoString (" ");
        }
    }

    /** The window's place once the window manager has answered everything
        asked of it and the window has heard of everything it did, and what
        the window asked in turn (a paint, a request of its own) is answered
        as well: two rounds in a row that change nothing. */
    juce::Point<int> settledOrigin()
    {
        std::optional<juce::Point<int>> last;

        // A window that kept moving for this many rounds would never stop.
        for (int round = 0; round < 50; ++round)
        {
            peer().performAnyPendingRepaintsNow();
            waitUntilPutOnScreen (peer());

            if (! waitForWindowManager())
                break;

            deliverWindowSystemEvents();
            bed->drain();
            const auto origin = windowOriginOnScreen (peer());

            if (last == origin)
                return origin;

            last = origin;
        }

        ADD_FAILURE() << "the window never settled";
        return last.value_or (juce::Point<int>());
    }

    bool wholeOnScreen (juce::Point<int> origin) const
    {
        return screenArea().contains (juce::Rectangle<int> (origin.x, origin.y, managerSize.x, managerSize.y));
    }

    static bool withinBorderOf (juce::Point<int> a, juce::Point<int> b)
    {
        return std::abs (a.x - b.x) <= placementBorder && std::abs (a.y - b.y) <= placementBorder;
    }

    /** Closes it each way in turn and opens it again, `times` times: every
        opening where `expected` is, whole on the screen. */
    void reopenAt (juce::Point<int> expected, int times)
    {
        static const std::pair<Closing, const char*> closings[] = {
            { Closing::esc, "Esc" }, { Closing::done, "DONE" }, { Closing::closeIcon, "the close icon" }
        };

        for (int opening = 1; opening <= times; ++opening)
        {
            const auto& [how, name] = closings[(size_t) opening % std::size (closings)];
            close (how);
            const auto now = open();
            EXPECT_TRUE (withinBorderOf (now, expected) && wholeOnScreen (now))
                << "opening " << opening << " after " << name << " at " << now.toString() << ", expected at "
                << expected.toString() << " on the " << screenArea().getWidth() << " x " << screenArea().getHeight()
                << " screen";
        }
    }

    bool ranElsewhere = false;
    std::optional<test::ScopedWindowManager> windowManager;
    std::optional<EditorTestBed> bed;
    juce::int64 eventTime = juce::Time::currentTimeMillis();
};
} // namespace

TEST_P (ManagerPlacement, OpensWhereItWasLeftEveryTime)
{
    if (ranElsewhere)
        return;

    // The first opening centres it; the window manager's frame lies round
    // it, its title bar (if any) above.
    const auto first = open();
    const auto centred = screenArea().getCentre() - managerSize / 2;
    EXPECT_TRUE (std::abs (first.x - centred.x) <= placementBorder && first.y >= centred.y - placementBorder
                 && first.y <= centred.y + 40)
        << "first opening at " << first.toString() << ", centred is " << centred.toString();

    // A click on its title strip at an opening, with the pixel a hand moves
    // in a click, there and back, is no move.
    dragByTitleStrip ({ 1, 1 });
    dragByTitleStrip ({ -1, -1 });

    reopenAt (first, 10);
}

TEST_P (ManagerPlacement, OpensWhereTheUserMovedIt)
{
    if (ranElsewhere)
        return;

    const auto first = open();

    struct Move { const char* how; juce::Point<int> by; bool byWindowManager; };
    const Move moves[] = {
        { "by the window manager's title bar", { -400, -200 }, true },
        { "by its own title strip",            { 300, 150 },   false },
    };

    auto place = first;

    for (const auto& move : moves)
    {
        SCOPED_TRACE (std::string ("moved ") + move.how);

        if (move.byWindowManager)
            dragByWindowManager (move.by);
        else
            dragByTitleStrip (move.by);

        const auto moved = settledOrigin();
        EXPECT_TRUE (withinBorderOf (moved, place + move.by)) << "moved to " << moved.toString() << " from " << place.toString();
        reopenAt (moved, 3);
        place = moved;
    }

    // Left mostly past the screen's corner by its strip, it comes back whole
    // on the screen, moved no further than that takes.
    const auto pastCorner = screenArea().getBottomRight() - juce::Point<int> { 200, 100 };
    dragByTitleStrip (pastCorner - place);
    close (Closing::done);
    const auto back = open();
    EXPECT_TRUE (wholeOnScreen (back) && back.x >= screenArea().getRight() - managerSize.x - 10
                 && back.y >= screenArea().getBottom() - managerSize.y - 10)
        << "opened at " << back.toString() << " after it was left at " << pastCorner.toString();
}

INSTANTIATE_TEST_SUITE_P (Screens, ManagerPlacement, ::testing::ValuesIn (placementScreens),
                          [] (const ::testing::TestParamInfo<PlacementScreen>& row) { return std::string (row.param.name); });
