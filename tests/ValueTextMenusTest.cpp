/*
 * Checks the popup menus that ParameterTable builds from its rows, its category names and its own
 * item lists, and the colours of the look-and-feel made for menus. No menu is shown: itemsOf
 * flattens each into plain records, which the tests compare with expected ids, texts and flags.
 * Value menus carry encoded ids that menuItemIdToValue turns back into parameter values, while
 * category and item menus are checked by their plain ids. Item menus are built from two lists in
 * the table, which have to be filled before the build.
 */
#include "model/ParameterTable.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using karvex::ParameterTable;

namespace
{
// Holds copies of the item parts the tests compare, so the records outlive the iterator and the
// temporary menu they were read from.
struct ShownItem
{
    bool separator;
    int id;
    std::string text;
    bool enabled;
    bool ticked;
};

std::vector<ShownItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<ShownItem> items;

    // The iterator starts before the first item, so next() has to come before getItem(); an empty
    // menu ends the loop at once and gives an empty vector. Submenus are not entered, as the
    // iterator does that only on request.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.isSeparator, item.itemID, item.text.toStdString(), item.isEnabled, item.isTicked });
    }

    return items;
}
}

// A row offers maximum - minimum + 1 entries: -12 to 12 gives 25, -100 to 100 gives 201. Entries
// are counted in stored values, not in what they show, so the row from -2400 ct to +2400 ct has
// 127. Decoding the first and last id shows that negative values survive the trip through a
// positive menu id.
TEST (ValueMenus, SignedParametersListEveryValueFromMinimumToMaximum)
{
    struct Case { int id; int count; const char* first; const char* last; };
    const Case cases[] =
    {
        {  24, 25,  "-12",      "12" },       // BEND RANGE
        {  20, 97,  "-48",      "48" },       // TRANSPOSE
        { 229, 201, "-100%",    "100%" },     // SWING
        {  23, 127, "-2400 ct", "+2400 ct" }, // LFO2 & JS+Y
        { 230, 8,   "1 Step",   "8 Steps" },  // LAST STEP starts at 1
        {  13, 3,   "Single",   "Split" },    // VOICE MODE
    };

    ParameterTable table;

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("id " + std::to_string (c.id));
        const auto items = itemsOf (table.buildValueMenu (c.id));

        // Stops the test on a wrong count, because front() and back() on an empty vector are
        // undefined.
        ASSERT_EQ ((int) items.size(), c.count);
        EXPECT_EQ (items.front().text, c.first);
        EXPECT_EQ (items.back().text, c.last);
        EXPECT_EQ (ParameterTable::menuItemIdToValue (items.front().id), table.minimum[(size_t) c.id].get());
        EXPECT_EQ (ParameterTable::menuItemIdToValue (items.back().id), (int) table.maximum[(size_t) c.id].get());

        for (const auto& item : items)
        {
            EXPECT_FALSE (item.separator);
            EXPECT_GT (item.id, 0);      // 0 is what a dismissed menu returns
            EXPECT_TRUE (item.enabled);
        }
    }
}

TEST (ValueMenus, CurrentValueIsTicked)
{
    ParameterTable table;
    table.setValue (24, -3);

    // Ticks are counted rather than ending the search at the first one, so a menu that marks
    // several entries fails too.
    int ticked = 0;
    for (const auto& item : itemsOf (table.buildValueMenu (24)))
    {
        if (item.ticked)
        {
            ++ticked;
            EXPECT_EQ (ParameterTable::menuItemIdToValue (item.id), -3);
            EXPECT_EQ (item.text, "-3");
        }
    }

    EXPECT_EQ (ticked, 1);
}

// Separates two kinds of missing text: a display type without meaning removes the entries, while a
// value in range without a name keeps its place. Keeping it gives 139 entries under both variants,
// so position and type number stay in step.
TEST (ValueMenus, ValuesWithoutMeaningAreLeftOutButEmptyTextsStay)
{
    ParameterTable table;

    // A row whose display type has no meaning offers nothing.
    const int placeholder = 500;
    table.displayType[(size_t) placeholder] = 99;
    EXPECT_EQ (table.buildValueMenu (placeholder).getNumItems(), 0);

    // On the first model the oscillator types past 127 have no name: they are
    // real, empty entries, not left out.
    table.modelVariant = 0;
    const auto first = itemsOf (table.buildValueMenu (28));
    ASSERT_EQ (first.size(), 139u);
    EXPECT_EQ (first[138].text, "");

    table.modelVariant = 1;
    const auto second = itemsOf (table.buildValueMenu (28));
    ASSERT_EQ (second.size(), 139u);
    EXPECT_EQ (juce::String (second[138].text), table.getOscTypeNameTalvi (138));
}

TEST (CategoryMenu, EightCategoriesAsItemsOneToEight)
{
    ParameterTable table;

    for (int variant = 0; variant <= 1; ++variant)
    {
        table.modelVariant = (juce::uint8) variant;
        const auto items = itemsOf (table.buildCategoryMenu());

        ASSERT_EQ (items.size(), 8u);
        for (int c = 0; c < 8; ++c)
        {
            // The id is the category number plus 1, which keeps 0 free for a dismissed menu;
            // category 3 has id 4.
            EXPECT_EQ (items[(size_t) c].id, c + 1);
            EXPECT_EQ (juce::String (items[(size_t) c].text), table.getCategoryName (c));
            EXPECT_TRUE (items[(size_t) c].enabled);
            EXPECT_FALSE (items[(size_t) c].ticked);
        }
    }

    // The loop above compares the menu only with getCategoryName, so an error common to both would
    // pass. Category 3 differs between the variants, and these fixed texts catch a builder that
    // ignores modelVariant.
    table.modelVariant = 0;
    EXPECT_EQ (itemsOf (table.buildCategoryMenu())[3].text, "BRASS");
    table.modelVariant = 1;
    EXPECT_EQ (itemsOf (table.buildCategoryMenu())[3].text, "PAD/AIRY");
}

TEST (ItemMenu, PresetBankLoadMenuWithSeparators)
{
    ParameterTable table;

    // Leftovers from an earlier menu must not show.
    table.addMenuItem (21, "Save Preset");
    table.clearMenuItems();
    // Both lists have to be emptied together, since a text and its id are paired by position.
    EXPECT_EQ (table.menuItemTexts.size(), 0);
    EXPECT_EQ (table.menuItemIds.size(), 0);

    // Items must appear in the order they are added, not sorted by id: 11 comes before 10. Ids of
    // 0 and -1 both ask for a separator.
    table.addMenuItem (11, "Load Single Preset File");
    table.addMenuItem (10, "Load Preset Bank File");
    table.addMenuItem (0, "");
    table.addMenuItem (14, "Load Program Bank from File");
    table.addMenuItem (-1, "");
    table.addMenuItem (1000, "Load All Vespiral Data");

    const auto items = itemsOf (table.buildItemMenu());
    ASSERT_EQ (items.size(), 6u);

    struct Expected { bool separator; int id; const char* text; };
    // The id and text in the separator rows are filler; the loop compares them only for real
    // items.
    const Expected expected[] =
    {
        { false, 11, "Load Single Preset File" },
        { false, 10, "Load Preset Bank File" },
        { true, 0, "" },
        { false, 14, "Load Program Bank from File" },
        { true, 0, "" },
        { false, 1000, "Load All Vespiral Data" },
    };

    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (items[i].separator, expected[i].separator);
        if (! expected[i].separator)
        {
            EXPECT_EQ (items[i].id, expected[i].id);
            EXPECT_EQ (items[i].text, expected[i].text);
            EXPECT_TRUE (items[i].enabled);
            EXPECT_FALSE (items[i].ticked);
        }
    }
}

// Fills the lists directly to let them differ in length. The four texts set the number of entries;
// ids 21, -3 and 20 give an item, a separator and an item, and the fourth text, having no id,
// becomes a separator. The negative id does not shift the pairing, so the third item keeps its own
// text.
TEST (ItemMenu, MissingIdsBecomeSeparators)
{
    ParameterTable table;
    table.clearMenuItems();

    // The lists filled out of step: more texts than ids.
    for (auto* text : { "Save Preset", "Spare", "Save Preset Bank as", "Extra" })
        table.menuItemTexts.add (text);
    table.menuItemIds.add (21);
    table.menuItemIds.add (-3);
    table.menuItemIds.add (20);

    const auto items = itemsOf (table.buildItemMenu());
    ASSERT_EQ (items.size(), 4u);
    EXPECT_FALSE (items[0].separator);
    EXPECT_EQ (items[0].id, 21);
    EXPECT_TRUE (items[1].separator);
    EXPECT_FALSE (items[2].separator);
    EXPECT_EQ (items[2].id, 20);
    EXPECT_EQ (items[2].text, "Save Preset Bank as");
    EXPECT_TRUE (items[3].separator);
}

TEST (MenuLookAndFeel, BlackMenuWithWhiteTextAndGreyHighlight)
{
    auto lookAndFeel = karvex::createMenuLookAndFeel();
    // Later lines dereference the pointer, so a null result has to end the test here.
    ASSERT_NE (lookAndFeel, nullptr);

    EXPECT_EQ (lookAndFeel->findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff000000));
    EXPECT_EQ (lookAndFeel->findColour (juce::PopupMenu::textColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (lookAndFeel->findColour (juce::PopupMenu::headerTextColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (lookAndFeel->findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xff808080));
    EXPECT_EQ (lookAndFeel->findColour (juce::PopupMenu::highlightedTextColourId), juce::Colour (0xffffffff));

    // Everything else keeps the defaults.
    juce::LookAndFeel_V2 defaults;
    // One sample of a colour id that has nothing to do with menus; it must equal what a plain
    // LookAndFeel_V2 gives.
    EXPECT_EQ (lookAndFeel->findColour (juce::TextButton::buttonColourId), defaults.findColour (juce::TextButton::buttonColourId));

    // Each call gives a new object that the caller owns.
    auto another = karvex::createMenuLookAndFeel();
    // Both objects are alive at this point, so equal addresses could only mean one shared object.
    EXPECT_NE (another.get(), lookAndFeel.get());
}
