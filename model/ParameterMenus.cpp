#include "model/ParameterTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace karvex
{

namespace
{
    constexpr int numCategories = 8;
}

std::unique_ptr<juce::LookAndFeel_V2> createMenuLookAndFeel()
{
    auto lookAndFeel = std::make_unique<juce::LookAndFeel_V2>();
    lookAndFeel->setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff000000));
    lookAndFeel->setColour (juce::PopupMenu::textColourId, juce::Colour (0xffffffff));
    lookAndFeel->setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xffffffff));
    lookAndFeel->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff808080));
    lookAndFeel->setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xffffffff));
    return lookAndFeel;
}

//==============================================================================
juce::PopupMenu ParameterTable::buildCategoryMenu() const
{
    juce::PopupMenu menu;

    for (int c = 0; c < numCategories; ++c)
        menu.addItem (c + 1, getCategoryName (c), true, false);

    return menu;
}

//==============================================================================
void ParameterTable::clearMenuItems()
{
    menuItemTexts.clearQuick();
    menuItemTexts.minimiseStorageOverheads();
    menuItemIds.clear();
}

void ParameterTable::addMenuItem (int id, const juce::String& text)
{
    menuItemIds.add (id);
    menuItemTexts.add (text);
}

juce::PopupMenu ParameterTable::buildItemMenu() const
{
    juce::PopupMenu menu;

    for (int i = 0; i < menuItemTexts.size(); ++i)
    {
        // The two lists are filled in pairs; a text without an id (or with an
        // id of 0 or below, which a menu cannot return) is a separator.
        const bool hasId = i < menuItemIds.size() && menuItemIds[i] > 0;

        if (hasId)
            menu.addItem (menuItemIds[i], menuItemTexts[i], true, false);
        else
            menu.addSeparator();
    }

    return menu;
}

//==============================================================================
juce::PopupMenu ParameterTable::buildValueMenu (int id) const
{
    const auto row = (size_t) id;
    const int lo = minimum[row].get();
    const int hi = (int) std::lround (maximum[row].get());
    const int type = displayType[row];
    const int current = value[row].get();

    juce::PopupMenu menu;

    // Every value of the range, negative ones included: a menu that started
    // at 0 could never pick the lower half of a signed parameter.
    for (int v = lo; v <= hi; ++v)
    {
        const auto text = getValueText (type, v);

        if (text == unknownValueText)
            continue;

        menu.addItem (valueToMenuItemId (v), text, true, v == current);
    }

    return menu;
}

} // namespace karvex
