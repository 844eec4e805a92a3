// The keys of the plug-in window, held as a host on Linux holds it (a child
// of the host's own window in the window system), after a choice made with
// clicks in one of its menus. The clicks come in as X delivers them: a button
// press brings the window it falls in to the front with the keys, so the
// menu's own window has the window system's focus when the choice is made,
// and that window is gone by the time the choice is acted on. The next key,
// sent where the window system then sends keys, must still reach the
// plug-in window: Esc answers the restart box a model switch shows.
#include "support/EditorTestBed.h"
#include "support/HostWindow.h"
#include "support/MessageLoop.h"
#include "support/WindowPixels.h"
#include "support/XDisplayWatch.h"

#include "ui/editor/AppBar.h"
#include "ui/editor/MsgCont.h"
#include "ui/keyboard/KeyBrd.h"

#include <gtest/gtest.h>

#include <functional>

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
        button as held and brings the window to the front with the keys.
        A user's click lasts long enough for what the press set going in the
        window system to come back before the release: its events are
        delivered, and then betweenPressAndRelease must hold. */
    void click (juce::Component& target, juce::Point<int> p, const std::function<bool()>& betweenPressAndRelease = {})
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
        movePointerOnDisplay (windowOriginOnScreen (*peer) + at.roundToInt());
        deliverWindowSystemEvents();

        peer->handleMouseEvent (Source::InputSourceType::mouse, at, up, Source::defaultPressure, Source::defaultOrientation, clickTime);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
        peer->toFront (true);
        peer->handleMouseEvent (Source::InputSourceType::mouse, at, down, Source::defaultPressure, Source::defaultOrientation, clickTime + 1);

        ASSERT_TRUE (runMessageLoopUntil ([&]
        {
            deliverWindowSystemEvents();
            return ! betweenPressAndRelease || betweenPressAndRelease();
        })) << "the press never took effect";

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
                click (*item, item->getLocalBounds().getCentre(), [&]
                {
                    return menu == nullptr || juce::Component::getCurrentlyFocusedComponent() == nullptr;
                });

            return menu == nullptr;
        })) << "the menu never took the choice";
    }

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
} // namespace

TEST (HostedMenuKeysWindowTest, AfterAChoiceInAMenuTheNextKeyReachesThePluginWindow)
{
    const MenuChoiceRow rows[] = {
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

    for (const auto& row : rows)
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
            b.editorPeer().handleKeyPress (row.press);
            b.editorPeer().handleKeyUpOrDown (false);
            dispatchPendingMessages();
            EXPECT_TRUE (runMessageLoopUntil ([&] { return row.keyDone (b); }));
        }

        EXPECT_EQ (errors.errorsSoFar(), 0) << errors.lastError();
    }
}

