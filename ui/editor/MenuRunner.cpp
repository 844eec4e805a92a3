#include "ui/editor/MenuRunner.h"

#include "model/ParameterTable.h"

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
    std::shared_ptr<juce::LookAndFeel> lookAndFeel (createMenuLookAndFeel());
    menu.setLookAndFeel (lookAndFeel.get());

    auto options = juce::PopupMenu::Options().withTargetComponent (&target);

    if (placement == MenuPlacement::atMouse)
        options = options.withTargetScreenArea (juce::Rectangle<int> {}.withPosition (
                                                    juce::Desktop::getMousePosition()).withSize (1, 1));

    auto watcher = std::make_shared<TargetWatcher> (target);

    menu.showMenuAsync (options, [lookAndFeel, watcher, onChosen = std::move (onChosen)] (int result)
    {
        if (watcher->isTargetAlive() && onChosen)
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
