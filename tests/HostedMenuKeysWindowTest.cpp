// The keys of the plug-in window, held as a host on Linux holds it (a child
// of the host's own window in the window system), after a choice made with
// clicks in one of its menus. The clicks come in as X delivers them: a button
// press asks for the window system's focus for the window it falls in, the
// menu's own window too, and that window is gone by the time the choice is
// acted on; under a window manager the pointer's way into the menu and back
// moves the focus as well. The next key, sent where the window system then
// sends keys, must still reach the plug-in window: Esc answers the restart
// box a model switch shows.
#include "support/AnotherClient.h"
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
#include "ui/editor/FocusAfterAWindowGoes.h"
#include "ui/editor/MsgCont.h"
#include "ui/keyboard/KeyBrd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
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
    /** In a window of the test's own JUCE, or, where given, in the window of
        another client (a host's, as a GTK host holds the plug-in's). */
    explicit HostedMenuBed (juce::pointer_sized_uint anotherClientsWindow = 0)
    {
        bed.synth.setFaults ({ true });
        bed.openEditor();
        bed.main().closeAboutPanel();

        if (anotherClientsWindow != 0)
        {
            bed.getEditor().setTopLeftPosition (0, 0);
            bed.getEditor().addToDesktop (0, (void*) anotherClientsWindow);
            bed.getEditor().setVisible (true);
        }
        else
        {
            host = std::make_unique<EmbeddingHostWindow> (bed.getEditor(), juce::Point<int> { 20, 20 });
        }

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
    void click (juce::Component& target, juce::Point<int> p, bool thenDeliverMessages = true, bool pointerGoesThere = true)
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
        // Left where it is, the pointer is where the user went since: the
        // window system's events of that come after the click's.
        if (pointerGoesThere)
        {
            movePointerOnDisplay (windowOriginOnScreen (*peer) + at.roundToInt());

            if (underWindowManager)
                waitForWindowManager();

            deliverWindowSystemEvents();
        }

        peer->handleMouseEvent (Source::InputSourceType::mouse, at, up, Source::defaultPressure, Source::defaultOrientation, clickTime);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
        peer->toFront (true);
        peer->handleMouseEvent (Source::InputSourceType::mouse, at, down, Source::defaultPressure, Source::defaultOrientation, clickTime + 1);

        if (pointerGoesThere)
            deliverWindowSystemEvents();
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();

        if (top->getPeer() == peer)
            peer->handleMouseEvent (Source::InputSourceType::mouse, at, up, Source::defaultPressure, Source::defaultOrientation, clickTime + 2);

        if (thenDeliverMessages)
            dispatchPendingMessages();
    }

    /** Opens the bar's menu at buttonIndex with a click on its button; the
        menu's window once it is up (a window of its own, modal while open),
        none when it never came. */
    juce::Component* openBarMenu (int buttonIndex)
    {
        auto* button = main().appBar->menuButtons[buttonIndex];

        if (button == nullptr)
            return nullptr;

        click (*button, button->getLocalBounds().getCentre());
        juce::Component* menu = nullptr;

        runMessageLoopUntil ([&]
        {
            if (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != nullptr && modal->isOnDesktop() && modal->isShowing())
                menu = modal;

            return menu != nullptr;
        });

        return menu;
    }

    /** Opens the bar's menu at buttonIndex with a click on its button, and
        chooses the menu's item at itemIndex with a click on it. */
    void chooseFromBarMenu (int buttonIndex, int itemIndex)
    {
        juce::Component::SafePointer<juce::Component> menu (openBarMenu (buttonIndex));
        ASSERT_TRUE (menu != nullptr) << "no menu opened";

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

    /** Opens the bar's menu at buttonIndex and chooses its item at
        itemIndex, with clicks, as chooseFromBarMenu does; returns as soon as
        the menu has taken the choice, before anything it posted (the answer
        among it) is delivered: a loaded machine's plug-in may get to those
        only after the user has gone on. */
    void chooseFromBarMenuLeavingTheAnswerWaiting (int buttonIndex, int itemIndex,
                                                   const std::function<void()>& beforeTheChoiceIsHandled = {})
    {
        juce::Component::SafePointer<juce::Component> menu (openBarMenu (buttonIndex));
        ASSERT_TRUE (menu != nullptr) << "no menu opened";
        ASSERT_LT (itemIndex, menu->getNumChildComponents());
        juce::Component::SafePointer<juce::Component> item (menu->getChildComponent (itemIndex));

        if (beforeTheChoiceIsHandled)
        {
            // The menu takes a click once it has been up a moment (JUCE's
            // guard against the release of the click that opened it). What
            // the user did after the click on the item, before the plug-in
            // got to it, has happened when it is handled: the pointer is
            // where the user left it, and the window system's events of that
            // wait behind the click's.
            ASSERT_TRUE (runMessageLoopForTimerTicks (50, 6));
            beforeTheChoiceIsHandled();
            click (*item, item->getLocalBounds().getCentre(), false, false);
            ASSERT_TRUE (menu == nullptr || ! menu->isCurrentlyModal (false)) << "the menu did not take the choice";
            return;
        }

        // The menu is modal until it takes the choice; in its first moments
        // it takes no click, and the message loop runs between the tries.
        ASSERT_TRUE (runMessageLoopUntil ([&]
        {
            if (menu != nullptr && menu->isCurrentlyModal (false) && item != nullptr)
                click (*item, item->getLocalBounds().getCentre(), false);

            return menu == nullptr || ! menu->isCurrentlyModal (false);
        })) << "the menu never took the choice";
    }

    /** Where the window system's focus is, for a failure's message. */
    juce::String whereTheKeysAre()
    {
        return describeWindowSystemFocus ({ { "the plug-in window", &bed.getEditor() },
                                            { "the host's window", host != nullptr ? &host->hostWindow : nullptr } });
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

// The user chooses from a menu, then at once clicks a window of another
// application (or the host's main window) and types there, while the plug-in
// is still busy, as on a loaded machine: it gets to the menu's answer only
// after the click. The keys stay where the user turned, every time: the
// plug-in's request for them after the choice is stamped with the moment the
// menu went, which the click outdates.
TEST (HostedMenuKeysWindowTest, UnderAWindowManagerAClickInAnotherApplicationRightAfterAChoiceKeepsTheKeysThere)
{
    // Twenty of each in the plain build; five under a sanitizer.
    constexpr int choices = underSanitizer ? 5 : 20;

    const int framedRounds = test::underEachWindowManager ([]
    {
        XErrorCounter errors;
        HostedMenuBed b;
        b.underWindowManager = true;

        test::AnotherClientWindow other ({ 1800, 300, 500, 300 });
        ASSERT_TRUE (other.isOpen() && other.waitUntilShown()) << "the other application's window never showed";
        ASSERT_TRUE (b.keysSettledInPluginWindow()) << "the keys went to " << b.whereTheKeysAre();

        juce::StringArray lost;

        for (int i = 0; i < choices; ++i)
        {
            SCOPED_TRACE ("EDIT, Copy Program, choice " + std::to_string (i + 1));
            b.main().clipboardFull = false;
            const int keysBefore = other.keysReceived();

            // Every other time the plug-in is late even to the choice: the
            // click in the other window comes before it is handled.
            const bool clickBeforeTheChoiceIsHandled = i % 2 == 1;

            const auto clickAndTypeInTheOtherWindow = [&]
            {
                // A hand takes a moment from one click to the next; then the
                // click in the other window, and a key once the window
                // manager has answered it.
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
                test::clickOnScreen (other.centre());
                ASSERT_TRUE (other.waitForWindowManager()) << "the window manager stopped answering";
                ASSERT_TRUE (other.hasFocus()) << "the window manager did not give the clicked window the keys";
                test::typeLetter ('k');
            };

            if (clickBeforeTheChoiceIsHandled)
            {
                b.chooseFromBarMenuLeavingTheAnswerWaiting (b.main().appBar->editButtonIndex, 0, clickAndTypeInTheOtherWindow);
            }
            else
            {
                // The plug-in's message thread is busy from the choice on.
                b.chooseFromBarMenuLeavingTheAnswerWaiting (b.main().appBar->editButtonIndex, 0);

                if (! ::testing::Test::HasFatalFailure())
                    clickAndTypeInTheOtherWindow();
            }

            if (::testing::Test::HasFatalFailure())
                return;

            // The plug-in gets to the answer, and to whatever it and the
            // window manager do after it; then the next key.
            ASSERT_TRUE (runMessageLoopUntil ([&] { return b.main().clipboardFull; })) << "the choice was not acted on";
            ASSERT_TRUE (runMessageLoopForTimerTicks (50, 10));
            ASSERT_TRUE (other.waitForWindowManager());
            test::typeLetter ('k');

            const int keys = other.keysReceived() - keysBefore;

            if (keys != 2)
                lost.add ("choice " + juce::String (i + 1) + (clickBeforeTheChoiceIsHandled ? " (clicked before it was handled)" : "")
                          + ": " + juce::String (keys) + " of 2 keys reached the other window; "
                          + "the keys went to " + b.whereTheKeysAre());

            // The user turns back to the plug-in window for the next choice.
            ASSERT_TRUE (b.keysSettledInPluginWindow()) << "the keys went to " << b.whereTheKeysAre();
        }

        EXPECT_TRUE (lost.isEmpty()) << lost.size() << " of " << (underSanitizer ? 5 : 20) << " choices took the keys from the window "
                                     << "the user clicked:\n" << lost.joinIntoString ("\n");
        EXPECT_EQ (errors.errorsSoFar(), 0) << errors.lastError();
    });

    if (framedRounds == 0)
        GTEST_SKIP() << "no window manager frames the windows here (neither twm nor openbox is installed)";
}

// A menu that goes without a choice leaves the keys where they are: where
// they were before it opened after a click in the menu that chooses nothing
// (a press in a window asks for the keys, the menu's too, which must not
// take them) and Esc; in the window of another application after the user
// clicked there and the menu went.
TEST (HostedMenuKeysWindowTest, UnderAWindowManagerAMenuThatGoesWithoutAChoiceLeavesTheKeysWhereTheyAre)
{
    const int framedRounds = test::underEachWindowManager ([]
    {
        XErrorCounter errors;
        HostedMenuBed b;
        b.underWindowManager = true;

        test::AnotherClientWindow other ({ 1800, 300, 500, 300 });
        ASSERT_TRUE (other.isOpen() && other.waitUntilShown()) << "the other application's window never showed";
        ASSERT_TRUE (b.keysSettledInPluginWindow()) << "the keys went to " << b.whereTheKeysAre();

        const auto openEditMenu = [&b] { return b.openBarMenu (b.main().appBar->editButtonIndex); };

        {
            SCOPED_TRACE ("a click on the menu's separator, then Esc");
            juce::Component::SafePointer<juce::Component> menu (openEditMenu());
            ASSERT_TRUE (menu != nullptr) << "no menu opened";

            // EDIT: Copy, Paste, a separator, Find.
            auto* separator = menu->getChildComponent (2);
            ASSERT_NE (separator, nullptr);
            b.click (*separator, separator->getLocalBounds().getCentre());
            ASSERT_TRUE (menu != nullptr) << "the click on the separator closed the menu";
            EXPECT_FALSE (menu->getPeer()->isFocused()) << "the menu's window took the keys at a click in it";

            if (menu != nullptr)
            {
                menu->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
                menu->getPeer()->handleKeyUpOrDown (false);
            }

            ASSERT_TRUE (runMessageLoopUntil ([&] { return menu == nullptr; })) << "the menu stayed open";
            EXPECT_FALSE (b.main().clipboardFull) << "the click on the separator chose something";
        }

        {
            SCOPED_TRACE ("a click in another application's window");
            ASSERT_TRUE (b.keysSettledInPluginWindow()) << "the keys went to " << b.whereTheKeysAre();
            juce::Component::SafePointer<juce::Component> menu (openEditMenu());
            ASSERT_TRUE (menu != nullptr) << "no menu opened";
            const int keysBefore = other.keysReceived();

            test::clickOnScreen (other.centre());
            ASSERT_TRUE (other.waitForWindowManager());
            ASSERT_TRUE (other.hasFocus()) << "the window manager did not give the clicked window the keys";

            // The menu goes as JUCE takes it away when it sees the click
            // outside it, after it heard of the keys' going.
            deliverWindowSystemEvents();
            dispatchPendingMessages();
            juce::PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE (runMessageLoopUntil ([&] { return menu == nullptr; })) << "the menu stayed open";
            ASSERT_TRUE (runMessageLoopForTimerTicks (50, 10));
            ASSERT_TRUE (other.waitForWindowManager());
            test::typeLetter ('k');
            EXPECT_EQ (other.keysReceived() - keysBefore, 1) << "the keys went to " << b.whereTheKeysAre();
        }

        EXPECT_EQ (errors.errorsSoFar(), 0) << errors.lastError();
    });

    if (framedRounds == 0)
        GTEST_SKIP() << "no window manager frames the windows here (neither twm nor openbox is installed)";
}

// A GTK host ends the process at the first X error. Right after a choice in
// one of the plug-in's menus, before the plug-in got to the answer, the host
// hides its own window, which holds the plug-in's; it takes the plug-in's
// view out and destroys its window then, or once the plug-in has answered.
// Whatever the plug-in does to give the keys back makes no X error.
TEST (HostedMenuKeysWindowTest, TheHostsWindowGoneRightAfterAChoiceMakesNoXError)
{
    for (const bool destroyedBeforeTheAnswer : { true, false })
    {
        SCOPED_TRACE (destroyedBeforeTheAnswer ? "hidden and destroyed before the answer" : "hidden before the answer");
        test::AnotherClientWindow host ({ 20, 20, 1000, 700 });
        ASSERT_TRUE (host.isOpen() && host.waitUntilViewable());

        XErrorCounter errors;
        HostedMenuBed b (host.windowId());

        b.main().clipboardFull = false;
        b.chooseFromBarMenuLeavingTheAnswerWaiting (b.main().appBar->editButtonIndex, 0);
        ASSERT_FALSE (::testing::Test::HasFatalFailure());

        // The view goes before the window that holds it, as a host closing
        // a plug-in's window takes it out.
        const auto closeHostWindow = [&]
        {
            b.bed.getEditor().removeFromDesktop();
            host.destroy();
        };

        host.unmap();

        if (destroyedBeforeTheAnswer)
            closeHostWindow();

        ASSERT_TRUE (runMessageLoopUntil ([&] { return b.main().clipboardFull; })) << "the choice was not acted on";
        ASSERT_TRUE (runMessageLoopForTimerTicks (50, 10));

        if (! destroyedBeforeTheAnswer)
            closeHostWindow();

        EXPECT_EQ (errors.errorsSoFar(), 0) << errors.lastError();
    }
}

// The keys' way back asks nothing that fails of a window that went under it:
// the host destroys its window, and the plug-in's in it, between the act that
// sent a window of ours away and the plug-in's request for the keys.
TEST (HostedMenuKeysWindowTest, AskingForTheKeysOfAWindowTheHostDestroyedMakesNoXError)
{
    for (const bool destroyedBeforeTheWindowWent : { true, false })
    {
        SCOPED_TRACE (destroyedBeforeTheWindowWent ? "destroyed before the window went" : "destroyed after");
        test::AnotherClientWindow host ({ 20, 20, 300, 200 });
        ASSERT_TRUE (host.isOpen() && host.waitUntilViewable());

        juce::Component view;
        view.setBounds (0, 0, 300, 200);
        view.setWantsKeyboardFocus (true);
        view.addToDesktop (0, (void*) host.windowId());
        view.setVisible (true);
        deliverWindowSystemEvents();

        {
            // Only the requests of the keys' way back are made meanwhile: no
            // message of JUCE's is delivered.
            XErrorCounter errors;
            auto keysBack = std::make_unique<FocusAfterAWindowGoes> (view);

            if (destroyedBeforeTheWindowWent)
                host.destroy();

            keysBack->windowWent();

            if (! destroyedBeforeTheWindowWent)
                host.destroy();

            EXPECT_FALSE (keysBack->takeFocus()) << "the keys were asked for a window that is gone";
            keysBack.reset();
            EXPECT_EQ (errors.errorsSoFar(), 0) << errors.lastError();
        }

        // What JUCE asks when the view goes, of a window the host destroyed
        // under it, is JUCE's: a host takes the view out first.
        XErrorCounter juceOwn;
        view.removeFromDesktop();
    }
}
