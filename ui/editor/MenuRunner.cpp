#include "ui/editor/MenuRunner.h"

#include "model/ParameterTable.h"
#include "ui/editor/FocusAfterAWindowGoes.h"

namespace karvex
{

namespace
{
    std::shared_ptr<MenuRunner>& installedRunner()
    {
        static std::shared_ptr<MenuRunner> runner;
        return runner;
    }

    /** Closes the open menus when the menu's target is deleted: JUCE would
        notice only at the next mouse movement, and until then a menu of a
        closed window would stay on screen. Once the target is gone the
        answer is never handed on, even one given during the deletion. */
    class TargetWatcher : private juce::ComponentListener
    {
    public:
        explicit TargetWatcher (juce::Component& t) : target (&t)   { t.addComponentListener (this); }

        ~TargetWatcher() override
        {
            if (auto* t = target.getComponent(); t != nullptr && ! targetGone)
                t->removeComponentListener (this);
        }

        bool isTargetAlive() const noexcept   { return ! targetGone && target != nullptr; }

    private:
        void componentBeingDeleted (juce::Component& c) override
        {
            targetGone = true;
            c.removeComponentListener (this);
            juce::PopupMenu::dismissAllActiveMenus();
        }

        juce::Component::SafePointer<juce::Component> target;
        bool targetGone = false;
    };

    /** The component of the menu's window that held the keys when the menu
        opened, and what became of the menu once the user chose from it. The
        menu's own window never takes the window system's focus (MenuLook),
        but a window manager moves it while the menu is open and when it
        goes: twm, whose focus follows the pointer, lets the keys go to
        whatever window is under the pointer as it goes into the menu, and
        gives the focus to the host's window when the menu's window goes and
        the pointer is over it again (the host, offered the focus, keeps it
        for itself: in Ardour, GTK's focus window of the plug-in's window,
        not ours). JUCE, which saw our window lose the focus, records no
        component of ours with the keys then, and so gives nothing back. A
        choice made in the menu is the user still working in this window:
        the keys go back to where they were. */
    class KeysBeforeMenu
    {
    public:
        explicit KeysBeforeMenu (juce::Component& target)
        {
            auto* focused = juce::Component::getCurrentlyFocusedComponent();

            if (focused != nullptr && focused->getTopLevelComponent() == target.getTopLevelComponent())
                holder = focused;
        }

        /** A window of the menu, as JUCE puts it on the desktop. */
        void addMenuWindow (juce::Component& window)   { menuWindows.add (&window); }

        /** While the choice is handled, before JUCE acts on it (an item's
            own callback): the menu leaves the screen now, where JUCE would
            take it away only when it gets to the answer, on a busy machine
            well after, and the moment it went becomes the stamp of the
            requests that give the keys back. A click of the user's in
            another window meanwhile then keeps the keys there. */
        void chosen()
        {
            auto* h = holder.getComponent();

            if (h == nullptr || h->getPeer() == nullptr || ! h->isShowing())
                return;

            focusReturn = std::make_shared<FocusAfterAWindowGoes> (*h);

            // Off the screen only: the component stays visible, for JUCE ends
            // the menu's modal state with no answer when it is hidden.
            for (auto& window : menuWindows)
                if (auto* w = window.getComponent(); w != nullptr && w->isVisible())
                    if (auto* peer = w->getPeer())
                        peer->setVisible (false);

            focusReturn->windowWent();

            // When it takes the menu away, JUCE brings the window of the
            // component with the keys to the front and asks for them, stamped
            // "now", of a window the host may have hidden or destroyed
            // meanwhile. The keys go back from here instead
            // (giveBackAfterChoice), stamped with the menu's going, and only
            // to a window that can take them; nowhere when the user turned
            // to another window.
            if (auto* focused = juce::Component::getCurrentlyFocusedComponent();
                focused != nullptr && focused->getTopLevelComponent() == h->getTopLevelComponent())
                focused->giveAwayKeyboardFocus();
        }

        /** After a choice: the window system's focus to the holder's window,
            stamped with the moment the menu went (a window manager's request
            may come after the choice, on a busy machine well after), and
            JUCE's back to the holder unless a component of ours holds the
            keys again (JUCE gives them back itself when it saw them stay).
            Nothing where the user turned to another window before the choice
            was handled, nor after a dismissal, which may be the user turning
            to another application. */
        void giveBackAfterChoice (int result) const
        {
            auto* h = holder.getComponent();

            // Asked of JUCE alone: the host may have destroyed its window,
            // and ours with it, and isShowing() would ask the window system.
            if (result == 0 || focusReturn == nullptr || focusReturn->userTurnedElsewhere()
                || h == nullptr || h->getPeer() == nullptr || ! h->isVisible())
                return;

            // A window that cannot take the keys (the host hid or destroyed
            // its own, and ours with it) is asked nothing more.
            if (! focusReturn->takeFocus())
                return;

            if (juce::Component::getCurrentlyFocusedComponent() == nullptr)
                h->grabKeyboardFocus();
        }

    private:
        juce::Component::SafePointer<juce::Component> holder;
        juce::Array<juce::Component::SafePointer<juce::Component>> menuWindows;
        std::shared_ptr<FocusAfterAWindowGoes> focusReturn;
    };

    /** Tells the menu's keys of a choice while JUCE handles it. */
    class ChoiceHandled : public juce::PopupMenu::CustomCallback
    {
    public:
        explicit ChoiceHandled (std::shared_ptr<KeysBeforeMenu> k) : keys (std::move (k)) {}

        bool menuItemTriggered() override
        {
            keys->chosen();
            return true;
        }

    private:
        std::shared_ptr<KeysBeforeMenu> keys;
    };

    /** The menus' look, createMenuLookAndFeel's colours, whose windows (a
        submenu's too) keep the window system's focus where it is. */
    class MenuLook : public juce::LookAndFeel_V2
    {
    public:
        explicit MenuLook (std::shared_ptr<KeysBeforeMenu> k) : keys (std::move (k))
        {
            const auto look = createMenuLookAndFeel();

            for (auto id : { juce::PopupMenu::backgroundColourId, juce::PopupMenu::textColourId,
                             juce::PopupMenu::headerTextColourId, juce::PopupMenu::highlightedBackgroundColourId,
                             juce::PopupMenu::highlightedTextColourId })
                setColour (id, look->findColour (id));
        }

        void preparePopupMenuWindow (juce::Component& window) override
        {
            juce::LookAndFeel_V2::preparePopupMenuWindow (window);
            keepMenuWindowFromTakingTheFocus (window);
            keys->addMenuWindow (window);
        }

    private:
        std::shared_ptr<KeysBeforeMenu> keys;
    };

    void describeInto (const juce::PopupMenu& menu, const juce::String& indent, juce::StringArray& lines)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu, false); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSeparator)
            {
                lines.add (indent + "-----");
            }
            else if (item.isSectionHeader)
            {
                lines.add (indent + "# " + item.text);
            }
            else if (item.subMenu != nullptr)
            {
                lines.add (indent + "> " + item.text);
                describeInto (*item.subMenu, indent + "  ", lines);
            }
            else
            {
                auto line = indent + juce::String (item.itemID) + " " + item.text;

                if (item.isTicked)
                    line << " [x]";

                if (! item.isEnabled)
                    line << " (off)";

                lines.add (line);
            }
        }
    }
}

//==============================================================================
void AsyncMenuRunner::show (juce::PopupMenu menu, juce::Component& target,
                            std::function<void (int)> onChosen, MenuPlacement placement)
{
    // The menu window refers to its look-and-feel by a weak reference: the
    // callback owns it, and JUCE destroys the callback only when the menu
    // has closed.
    auto keys = std::make_shared<KeysBeforeMenu> (target);
    std::shared_ptr<juce::LookAndFeel> lookAndFeel = std::make_shared<MenuLook> (keys);
    menu.setLookAndFeel (lookAndFeel.get());

    // Every item, a submenu's too, tells of its choice as JUCE handles it.
    const juce::ReferenceCountedObjectPtr<juce::PopupMenu::CustomCallback> choiceHandled (new ChoiceHandled (keys));

    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (auto& item = it.getItem(); item.subMenu == nullptr && ! item.isSeparator && ! item.isSectionHeader)
            item.customCallback = choiceHandled;

    auto options = juce::PopupMenu::Options().withTargetComponent (&target);

    if (placement == MenuPlacement::atMouse)
        options = options.withTargetScreenArea (juce::Rectangle<int> {}.withPosition (
                                                    juce::Desktop::getMousePosition()).withSize (1, 1));

    auto watcher = std::make_shared<TargetWatcher> (target);

    // The menu's window is gone by the time this runs. The keys go back
    // before the answer is acted on, so that a box the answer shows, or a
    // panel that takes the keys itself, finds them in its window.
    menu.showMenuAsync (options, [lookAndFeel, watcher, keys, onChosen = std::move (onChosen)] (int result)
    {
        if (! watcher->isTargetAlive())
            return;

        keys->giveBackAfterChoice (result);

        if (onChosen)
            onChosen (result);
    });
}

//==============================================================================
void ScriptedMenuRunner::show (juce::PopupMenu menu, juce::Component& target,
                               std::function<void (int)> onChosen, MenuPlacement placement)
{
    shown.push_back (menu);
    placements.push_back (placement);
    targets.emplace_back (&target);

    int answer = 0;

    if (! answers.empty())
    {
        answer = answers.front();
        answers.erase (answers.begin());
    }

    if (onChosen)
        onChosen (answer);
}

juce::String ScriptedMenuRunner::lastMenu() const
{
    return shown.empty() ? juce::String() : describeMenu (shown.back());
}

//==============================================================================
std::shared_ptr<MenuRunner> getMenuRunner()
{
    auto& runner = installedRunner();

    if (runner == nullptr)
        runner = std::make_shared<AsyncMenuRunner>();

    return runner;
}

void setMenuRunner (std::shared_ptr<MenuRunner> runner)
{
    installedRunner() = std::move (runner);
}

void showMenu (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onChosen,
               MenuPlacement placement)
{
    // Held for the call: a scripted answer may install another runner.
    auto runner = getMenuRunner();
    runner->show (std::move (menu), target, std::move (onChosen), placement);
}

juce::String describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    describeInto (menu, {}, lines);
    return lines.joinIntoString ("\n");
}

} // namespace karvex
