// The model's menus as the window shows them: the model builds each menu and
// applies the answer; showing it goes through the window's menu seam, so these
// members live with the window rather than in the data side.
#include "model/MidiCntrState.h"
#include "model/ParameterTable.h"
#include "ui/editor/MenuRunner.h"

namespace karvex
{

void ParameterTable::showCategoryMenu (juce::Component& target, std::function<void (int)> onChosen) const
{
    showMenu (buildCategoryMenu(), target, std::move (onChosen));
}

void ParameterTable::showItemMenu (juce::Component& target, std::function<void (int)> onChosen) const
{
    showMenu (buildItemMenu(), target, std::move (onChosen));
}

void ParameterTable::showValueMenu (int id, juce::Component& target,
                                    std::function<void (std::optional<int>)> onValue) const
{
    showMenu (buildValueMenu (id), target, [onValue = std::move (onValue)] (int result)
    {
        if (onValue)
            onValue (result == 0 ? std::nullopt : std::optional<int> (menuItemIdToValue (result)));
    });
}

void MidiCntrState::showChannelMenu (juce::Component& target, std::function<void()> afterChoice)
{
    // The answer comes while the target still exists, and the target belongs
    // to the editor, which the host deletes before the processor and its model.
    showMenu (buildChannelMenu(), target, [this, afterChoice = std::move (afterChoice)] (int choice)
    {
        if (choice == 0)
            return;

        applyChannelChoice (choice);

        if (afterChoice)
            afterChoice();
    });
}

} // namespace karvex
