// The keys of the plug-in window, held as a host on Linux holds it (a child
// of the host's own window in the window system), after a choice made with
// clicks in one of its menus. The clicks come in as X delivers them: a button
// press asks for the window system's focus for the window it falls in, the
// menu's own window too, and that window is gone by the time the choice is
// acted on; under a window manager the pointer's way into the menu and back
// moves the focus as well. The next key, sent where the window system then
// sends keys, must still reach the plug-in window: Esc answers the restart
// box a model switch shows.
#include "support/BusyMachine.h"
#include "support/EachWindowManager.h"
#include "support/EditorTestBed.h"
#include "support/HostWindow.h"
#include "support/MessageLoop.h"
#include "support/ProgressWait.h"
#include "support/WindowPixels.h"
#include "support/WindowSystemFocus.h"
#include "support/XDisplayWatch.h"

#include "ui/editor/AppBar.h"
#include "ui/editor/MsgCont.h"
#include "ui/keyboard/KeyBrd.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace karvex;

namespace
{
/** The plug-in window in a host's window on the display, over a silent
    simulated synthesizer, with the real (asynchronous) menus, and the keys
    in it as after the user's click there. */
class HostedMenuBed
{
public:
    HostedMenuBed()
    {
        bed.synth.setFaults ({ true });
        bed.openEditor();
        bed.main().closeAboutPanel();
        host = std::make_unique<EmbeddingHostWindow> (bed.getEditor(), juce::Point<int> { 20, 20 });
        bed.drain();

        EXPECT_TRUE (runMessageLoopUntil ([this]
        {
            auto& peer = editorPeer();

            if (! peer.isFocused())
                peer.grabFocus();

            return peer.isFocused() && bed.main().keyboardPanel->keyPlayStrip.hasKeyboardFocus (false);
        })) << "the plug-in window never had the keys";
    }

    ~HostedMenuBed()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        host.reset();
        bed.closeEditor();
    }

    MainComp& main()                     { return bed.main(); }
    juce::ComponentPeer& editorPeer()    { return *bed.getEditor().getPeer(); }

    /** A button press and its release at p of target, into the peer of
        target's window, with the display's pointer put there. As JUCE's X
        event handling does for every press, the press first records the
        button as held and brings the window to the front, asking for the
        keys. A user's click lasts long enough for what the press set going
        in the window system to come back before the release: its events
        are delivered first. */
    void click (juce::Component& target, juce::Point<int> p)
    {
        auto* top = target.getTopLevelComponent();
        auto* peer = top->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto at = top->getLocalPoint (&target, p).toFloat();
        const juce::ModifierKeys up, down (juce::ModifierKeys::leftButtonModifier);
        using Source = juce::MouseInputSource;
        clickTime += 1000;

        // The pointer is there too: the window system's own crossing and
        // motion events, delivered with the press's, agree with the click.
        // A hand takes far longer from reaching a place to pressing there
        // than a window manager takes to answer the crossing (twm gives the
        // keys to the window the pointer came into, the host's): its answer
        // comes before the press, not in the same moment.
        movePointerOnDisplay (windowOriginOnScreen (*peer) + at.roundToInt());

        if (underWindowManager)
            waitForWindowManager();

        deliverWindowSystemEvents();

        peer->handleMouseEvent (Source::InputSourceType::mouse, at, up, Source::defaultPressure, Source::defaultOrientation, clickTime);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
        peer->toFront (true);
        peer->handleMouseEvent (Source::InputSourceType::mouse, at, down, Source::defaultPressure, Source::defaultOrientation, clickTime + 1);

        deliverWindowSystemEvents();
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();

        if (top->getPeer() == peer)
            peer->handleMouseEvent (Source::InputSourceType::mouse, at, up, Source::defaultPressure, Source::defaultOrientation, clickTime + 2);

        dispatchPendingMessages();
    }

    /** Opens the bar's menu at buttonIndex with a click on its button, and
        chooses the menu's item at itemIndex with a click on it. */
    void chooseFromBarMenu (int buttonIndex, int itemIndex)
    {
        auto* button = main().appBar->menuButtons[buttonIndex];
        ASSERT_NE (button, nullptr);
        click (*button, button->getLocalBounds().getCentre());

        // The menu is a window of its own, modal while open.
        juce::Component::SafePointer<juce::Component> menu;
        ASSERT_TRUE (runMessageLoopUntil ([&]
        {
            if (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != nullptr && modal->isOnDesktop() && modal->isShowing())
                menu = modal;

            return menu != nullptr;
        })) << "no menu opened";

        // The menu's window holds one child per item, in the menu's order.
        ASSERT_LT (itemIndex, menu->getNumChildComponents());
        juce::Component::SafePointer<juce::Component> item (menu->getChildComponent (itemIndex));

        // A menu takes no click in its first moments (JUCE's guard against
        // the release of the click that opened it): click until it answers.
        ASSERT_TRUE (runMessageLoopUntil ([&]
        {
            if (menu != nullptr && item != nullptr)
                click (*item, item->getLocalBounds().getCentre());

            return menu == nullptr;
        })) << "the menu never took the choice";
    }

    /** Where the window system's focus is, for a failure's message. */
    juce::String whereTheKeysAre()
    {
        return describeWindowSystemFocus ({ { "the plug-in window", &bed.getEditor() },
                                            { "the host's window", &host->hostWindow } });
    }

    /** The keys in the plug-in window for good, as after the user's click
        there: a window manager that frames the host's window gives that
        window the focus a moment after it maps it, and twm whenever the
        pointer comes in. False when they never stayed. */
    bool keysSettledInPluginWindow()
    {
        return runMessageLoopUntil ([this]
        {
            return waitUntilWindowHasKeys (editorPeer()) && runMessageLoopForTimerTicks (50, 10)
                && hasWindowSystemFocus (bed.getEditor());
        });
    }

    /** Set where a window manager runs: clicks then wait for its answer to
        the pointer's arrival. */
    bool underWindowManager = false;

    EditorTestBed bed;
    ScopedMenuRunner realMenus { std::make_shared<AsyncMenuRunner>() };
    std::unique_ptr<EmbeddingHostWindow> host;

private:
    juce::int64 clickTime = juce::Time::currentTimeMillis();
};

/** A choice in a menu of the bar, what it shows, a key, and what the key does. */
struct MenuChoiceRow
{
    const char* choice;
    const char* key;
    std::function<void (HostedMenuBed&)> choose;
    std::function<bool (HostedMenuBed&)> shown;
    juce::KeyPress press;
    std::function<bool (HostedMenuBed&)> keyDone;
};

std::vector<MenuChoiceRow> menuChoiceRows()
{
    return {
        { "MODEL, the other model (the restart box)", "Esc",
          [] (HostedMenuBed& b)
          {
              // The item of the model not chosen now: the menu lists both in order.
              const int other = b.bed.model().parameterTable.modelVariant.get() == 0 ? 1 : 0;
              b.chooseFromBarMenu (b.main().appBar->modelButtonIndex, other);
          },
          [] (HostedMenuBed& b) { return b.main().messageBox != nullptr && b.main().messageBox->isShowing(); },
          juce::KeyPress (juce::KeyPress::escapeKey),
          [] (HostedMenuBed& b) { return b.main().messageBox == nullptr; } },
        { "EDIT, Copy Program", "F6",
          [] (HostedMenuBed& b) { b.chooseFromBarMenu (b.main().appBar->editButtonIndex, 0); },
          [] (HostedMenuBed& b) { return b.main().clipboardFull; },
          juce::KeyPress (juce::KeyPress::F6Key),
          [] (HostedMenuBed& b) { return b.bed.model().bankListShown; } },
    };
}

/** The row's key into the plug-in window, as the window system sends a key
    to the window with its focus; true when it did what the row expects. */
bool pressInPluginWindow (HostedMenuBed& b, const MenuChoiceRow& row)
{
    b.editorPeer().handleKeyPress (row.press);
    b.editorPeer().handleKeyUpOrDown (false);
    dispatchPendingMessages();
    return runMessageLoopUntil ([&] { return row.keyDone (b); });
}
} // namespace

TEST (HostedMenuKeysWindowTest, AfterAChoiceInAMenuTheNextKeyReachesThePluginWindow)
{
    for (const auto& row : menuChoiceRows())
    {
        SCOPED_TRACE (std::string (row.choice) + ", then " + row.key);
        XErrorCounter errors;
        HostedMenuBed b;

        row.choose (b);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return row.shown (b); })) << "the choice was not acted on";

        // The keys go where the window system sends them: to the plug-in's
        // own window, once it has them again.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return hasWindowSystemFocus (b.bed.getEditor()); }))
            << "the window system's focus stayed away from the plug-in window";

        if (hasWindowSystemFocus (b.bed.getEditor()))
        {
            EXPECT_TRUE (pressInPluginWindow (b, row));
        }

        EXPECT_EQ (errors.errorsSoFar(), 0) << errors.lastError();
    }
}

// Under a window manager, which acts on every focus change on its own
// connection whenever it gets to it, and on a machine whose every core is
// busy, so that it gets to it before, between or after the plug-in's own
// requests: after each choice the keys are the plug-in window's, and stay
// there once the window manager has done what it does, however often the
// user chooses.
TEST (HostedMenuKeysWindowTest, UnderAWindowManagerOnABusyMachineTheKeysStayInThePluginWindowAfterAChoice)
{
    // Twelve of each in the plain build, where a window manager's late act
    // showed on a few of them; three under a sanitizer.
    constexpr int choicesPerRow = underSanitizer ? 3 : 12;

    const int framedRounds = test::underEachWindowManager ([]
    {
        XErrorCounter errors;
        HostedMenuBed b;
        b.underWindowManager = true;

        ASSERT_TRUE (b.keysSettledInPluginWindow()) << "the keys went to " << b.whereTheKeysAre();

        const test::BusyMachine busy;
        juce::StringArray misses;
        int choices = 0;

        for (int i = 0; i < choicesPerRow; ++i)
        {
            for (const auto& row : menuChoiceRows())
            {
                SCOPED_TRACE (std::string (row.choice) + ", then " + row.key + ", choice " + std::to_string (i + 1));
                row.choose (b);
                ASSERT_TRUE (runMessageLoopUntil ([&] { return row.shown (b); })) << "the choice was not acted on";
                ++choices;

                // Whatever the window manager does after the menu went has
                // come in once the timer has had its turns.
                ASSERT_TRUE (runMessageLoopForTimerTicks (50, 10));

                if (! hasWindowSystemFocus (b.bed.getEditor()))
                {
                    misses.add (juce::String (row.choice) + " (" + juce::String (i + 1) + "): the keys went to "
                                + b.whereTheKeysAre());

                    // The user clicks the plug-in window again to go on.
                    ASSERT_TRUE (b.keysSettledInPluginWindow());
                }

                EXPECT_TRUE (pressInPluginWindow (b, row)) << row.key << " did nothing";

                if (b.bed.model().bankListShown)
                    b.main().closeBankList();
            }
        }

        EXPECT_TRUE (misses.isEmpty()) << misses.size() << " of " << choices << " choices lost the keys:\n"
                                       << misses.joinIntoString ("\n");
        EXPECT_EQ (errors.errorsSoFar(), 0) << errors.lastError();
    });

    if (framedRounds == 0)
        GTEST_SKIP() << "no window manager frames the windows here (neither twm nor openbox is installed)";
}
