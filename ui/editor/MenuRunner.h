#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace karvex
{

/** Where a popup menu opens: below its target component, or at the pointer. */
enum class MenuPlacement
{
    underTarget,
    atMouse
};

/** Shows popup menus for the whole plug-in. Every menu goes through the
    installed runner, so nothing ever waits inside a menu: a host may close the
    window or delete the plug-in while a menu is open, and no code of ours may
    then still be running on the objects it freed. The answer comes back
    later, through the callback, on the message thread. */
class MenuRunner
{
public:
    virtual ~MenuRunner() = default;

    /** onChosen gets the chosen item id, 0 when the menu was dismissed. */
    virtual void show (juce::PopupMenu menu, juce::Component& target,
                       std::function<void (int)> onChosen, MenuPlacement placement) = 0;
};

/** The runner of a plug-in in use: JUCE's asynchronous menu in the menu look
    of createMenuLookAndFeel. The look-and-feel lives as long as the menu is
    open, and the callback is called only while the target still exists; a
    menu whose target is deleted closes and calls nothing. */
class AsyncMenuRunner : public MenuRunner
{
public:
    void show (juce::PopupMenu menu, juce::Component& target,
               std::function<void (int)> onChosen, MenuPlacement placement) override;
};

/** A runner for tests and the window harness: answers at once with the next
    id given to answerNext (0, a dismissal, when none is left) and keeps every
    menu it was asked to show. */
class ScriptedMenuRunner : public MenuRunner
{
public:
    void show (juce::PopupMenu menu, juce::Component& target,
               std::function<void (int)> onChosen, MenuPlacement placement) override;

    /** Queues the answer to a coming menu; answers are used in order. */
    void answerNext (int id)    { answers.push_back (id); }

    /** The menus shown so far, oldest first, and where they were shown. */
    std::vector<juce::PopupMenu> shown;
    std::vector<MenuPlacement> placements;
    std::vector<juce::Component::SafePointer<juce::Component>> targets;

    /** describeMenu of the last menu shown; empty when none was. */
    juce::String lastMenu() const;

private:
    std::vector<int> answers;
};

/** Hands the menu to the installed runner. Message thread. */
void showMenu (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> onChosen,
               MenuPlacement placement = MenuPlacement::underTarget);

/** The runner menus go to; an AsyncMenuRunner unless one was installed. */
std::shared_ptr<MenuRunner> getMenuRunner();

/** Installs a runner; null puts the asynchronous one back. */
void setMenuRunner (std::shared_ptr<MenuRunner> runner);

/** Installs a runner for the life of a scope (a test's, the harness's), then
    puts the previous one back. */
class ScopedMenuRunner
{
public:
    explicit ScopedMenuRunner (std::shared_ptr<MenuRunner> runner)
        : previous (getMenuRunner())
    {
        setMenuRunner (std::move (runner));
    }

    ~ScopedMenuRunner()   { setMenuRunner (previous); }

    ScopedMenuRunner (const ScopedMenuRunner&) = delete;
    ScopedMenuRunner& operator= (const ScopedMenuRunner&) = delete;

private:
    std::shared_ptr<MenuRunner> previous;
};

/** One line per item: "<id> <text>", " [x]" after a ticked one, " (off)"
    after a disabled one; "-----" for a separator; a section header as
    "# <text>"; a submenu as "> <text>" followed by its own items indented by
    two spaces. */
juce::String describeMenu (const juce::PopupMenu& menu);

} // namespace karvex
