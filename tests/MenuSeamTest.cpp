// Menus through the seam: what each menu of the model holds and what its
// answer does (scripted), and the real asynchronous popup on a display.
#include "support/DisplayAtoms.h"
#include "support/EditorTestBed.h"
#include "support/MidiTestBed.h"
#include "support/MessageLoop.h"

#include "ui/editor/AppBar.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
// The scripted runner stands in for the popup, so a menu is answered before the show call returns
// and a test can check the result on its next line.
class MenuSeamTest : public ::testing::Test
{
protected:
    std::shared_ptr<ScriptedMenuRunner> menus = std::make_shared<ScriptedMenuRunner>();
    // Declared after menus because members are initialised in the order of their declaration, and
    // this one takes a copy of that pointer.
    ScopedMenuRunner installed { menus };
    ParameterTable table;
    juce::Component target;
};
}

TEST_F (MenuSeamTest, CategoryMenuGivesIdsOneToEight)
{
    // Starts at -1, which is neither an item's id nor the 0 of a dismissal, so the check below
    // also proves that the callback ran.
    int chosen = -1;
    // An answer has to be queued before the menu is shown. It serves one menu, and a menu shown
    // with none queued counts as dismissed.
    menus->answerNext (4);
    table.showCategoryMenu (target, [&] (int id) { chosen = id; });

    EXPECT_EQ (chosen, 4);
    EXPECT_EQ (menus->lastMenu(), "1 SYNTH\n2 LEAD\n3 BASS\n4 BRASS\n5 STRINGS\n6 PIANO\n7 KEY\n8 SE/VOC");
    EXPECT_EQ (menus->targets.back().getComponent(), &target);
    EXPECT_EQ (menus->placements.back(), MenuPlacement::underTarget);
}

TEST_F (MenuSeamTest, ItemMenuShowsItsSeparators)
{
    // The table keeps its items between calls, so the list is emptied before it is built. The item
    // with id 0 comes out as the separator line and cannot be chosen.
    table.clearMenuItems();
    table.addMenuItem (11, "Load Single Preset File");
    table.addMenuItem (0, "");
    table.addMenuItem (14, "Load Program Bank from File");

    int chosen = -1;
    table.showItemMenu (target, [&] (int id) { chosen = id; });

    EXPECT_EQ (chosen, 0) << "no answer given: dismissed";
    EXPECT_EQ (menus->lastMenu(), "11 Load Single Preset File\n-----\n14 Load Program Bank from File");
}

TEST_F (MenuSeamTest, ValueMenuAnswerBecomesTheValueAndADismissalNothing)
{
    // The index is only good while the table keeps its order, so the name is asserted before
    // anything is concluded from the menu's values.
    constexpr int bendRange = 24;
    ASSERT_EQ (table.longName[bendRange], "BEND RANGE");

    // One entry per callback, so the size shows that the dismissed menu called back too, with no
    // value in it. Only the first menu has an answer queued.
    std::vector<std::optional<int>> answers;
    menus->answerNext (99988);
    table.showValueMenu (bendRange, target, [&] (std::optional<int> v) { answers.push_back (v); });
    table.showValueMenu (bendRange, target, [&] (std::optional<int> v) { answers.push_back (v); });

    ASSERT_EQ (answers.size(), 2u);
    // The id is the value moved up by 100000: 99988 - 100000 = -12. A negative value thus gets a
    // positive id, and a value of 0 stays apart from the 0 that means dismissed.
    EXPECT_EQ (answers[0], std::optional<int> (-12));
    EXPECT_EQ (answers[1], std::nullopt);
    EXPECT_TRUE (menus->lastMenu().startsWith ("99988 "));
}

TEST_F (MenuSeamTest, ChannelChoiceSetsTheChannelThenCallsBack)
{
    EditorTestBed bed;
    auto& model = bed.model();
    int afterChoices = 0;

    // While the bed lives its own runner receives the menus, so the answer is queued there and not
    // in the fixture's.
    bed.menus->answerNext (5);
    // Taking the events also empties the list. Those left from building the bed go here, so that
    // the comparison below sees just what the choice caused.
    model.takeEvents();
    model.showChannelMenu (target, [&] { ++afterChoices; });

    EXPECT_EQ (model.midiChannel.get(), 5);
    EXPECT_EQ (model.getSettingByte (SettingsBlock::midiChannelByte), 5);
    EXPECT_EQ (afterChoices, 1);
    EXPECT_EQ (model.takeEvents(), juce::Array<EventCode::Code> (EventCode::make (EventCode::ChannelChanged)));
    EXPECT_TRUE (bed.menus->lastMenu().startsWith ("1 Channel 1\n2 Channel 2\n"));
    EXPECT_TRUE (bed.menus->lastMenu().endsWith ("\n16 Channel 16"));

    // Unlike the item menu, which passes 0 on, a dismissed channel menu does not call back: the
    // count stays at 1 and no event is raised.
    model.showChannelMenu (target, [&] { ++afterChoices; });   // dismissed
    EXPECT_EQ (model.midiChannel.get(), 5);
    EXPECT_EQ (afterChoices, 1);
    EXPECT_TRUE (model.takeEvents().isEmpty());
}

TEST_F (MenuSeamTest, ChannelLabelOfTheWindowFollowsTheChoice)
{
    EditorTestBed bed;
    bed.openEditor();

    // The synthesizer's answer to the opening's identity request sets the
    // channel it reports: the choice below must come after it, or the
    // answer sets the channel back.
    ASSERT_TRUE (waitUntilOutputDrained (*bed.model().ports));
    // These waits follow the exchange in order: the request has left, the synthesizer has heard
    // it, its answer has been delivered. The drain then runs what is still queued on the message
    // loop, before the label is read.
    ASSERT_TRUE (bed.synth.waitForHeard (1, midiWaitMs));
    ASSERT_TRUE (bed.synth.waitUntilDelivered (midiWaitMs));
    ASSERT_TRUE (bed.model().connected);
    bed.drain();

    auto& label = bed.main().appBar->channelLabel;
    EXPECT_EQ (label.text, "Channel: 1");

    bed.menus->answerNext (9);
    // Calls the label's listeners before it returns, so the menu has been shown and answered, and
    // the text updated, by the next line.
    label.sendSynchronousChangeMessage();
    EXPECT_EQ (label.text, "Channel: 9");
    EXPECT_EQ (bed.menus->targets.back().getComponent(), &label);
}

TEST (DescribeMenu, TicksDisabledHeadersAndSubmenus)
{
    // The submenu is filled first because addSubMenu takes it by value: items added to it
    // afterwards would not appear. Its lines are described with an indent of two spaces.
    juce::PopupMenu sub;
    sub.addItem (7, "Inner", true, true);

    juce::PopupMenu menu;
    menu.addSectionHeader ("Zoom");
    menu.addItem (1, "On", true, true);
    menu.addItem (2, "Off", false, false);
    menu.addSubMenu ("More", sub);

    EXPECT_EQ (describeMenu (menu), "# Zoom\n1 On [x]\n2 Off (off)\n> More\n  7 Inner [x]");
}

//==============================================================================
namespace
{
/** A visible window holding the target, as the plug-in window holds its labels. */
struct TargetWindow
{
    TargetWindow()
    {
        window.setUsingNativeTitleBar (false);
        label.setSize (120, 24);
        // The window does not delete the holder, which is a member here. Members go in reverse
        // order, so label and holder leave their parents before the window is destroyed.
        window.setContentNonOwned (&holder, false);
        holder.setSize (200, 100);
        holder.addAndMakeVisible (label);
        window.setBounds (100, 100, 200, 130);
        window.setVisible (true);
    }

    juce::DocumentWindow window { "menu target", juce::Colours::black, 0 };
    juce::Component holder;
    juce::Label label;
};

}

TEST (RealMenu, ChannelPopupOpensAndAnswersZeroWhenDismissed)
{
    if (! prepareDisplayAtoms())
        GTEST_SKIP() << "no display";

    EditorTestBed bed;
    // Declared after the bed to take over from its scripted runner; in the other order the script
    // would answer and no popup would open.
    ScopedMenuRunner real { std::make_shared<AsyncMenuRunner>() };
    TargetWindow host;
    // Counted once the host window is up, so that one more component on the desktop can only be
    // the popup.
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();

    std::vector<int> answers;
    showMenu (bed.model().buildChannelMenu(), host.label, [&] (int id) { answers.push_back (id); });

    ASSERT_TRUE (karvex::runMessageLoopUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > windowsBefore; }))
        << "the popup window opened";
    EXPECT_TRUE (answers.empty()) << "nothing waits for the menu";

    // Returns true only if a menu was open. The callback's 0 arrives later through the message
    // loop, hence the second wait.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    ASSERT_TRUE (karvex::runMessageLoopUntil ([&] { return ! answers.empty(); }));
    EXPECT_EQ (answers, std::vector<int> { 0 });
}

TEST (RealMenu, DeletedTargetClosesTheMenuAndCallsNothing)
{
    if (! prepareDisplayAtoms())
        GTEST_SKIP() << "no display";

    ScopedMenuRunner real { std::make_shared<AsyncMenuRunner>() };
    // Held by pointer so that the test can delete the target while its menu is open.
    auto host = std::make_unique<TargetWindow>();
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();

    int calls = 0;
    ParameterTable table;
    showMenu (table.buildCategoryMenu(), host->label, [&] (int) { ++calls; });
    ASSERT_TRUE (karvex::runMessageLoopUntil ([&] { return juce::Desktop::getInstance().getNumComponents() > windowsBefore; }));

    host.reset();
    // Fewer than before, not merely as many: with n components before, the popup makes n + 1, and
    // deleting the host alone would leave n. Only when the popup is gone too does the count reach
    // n - 1.
    EXPECT_TRUE (karvex::runMessageLoopUntil ([&] { return juce::Desktop::getInstance().getNumComponents() < windowsBefore; }))
        << "the popup closed with its target";
    ASSERT_TRUE (karvex::runMessageLoopForTimerTicks (10, 5));   // whatever the closing posted has been delivered
    EXPECT_EQ (calls, 0);
}
