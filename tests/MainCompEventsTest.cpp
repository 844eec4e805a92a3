// What the window does with each kind of model event, the "nothing" rows
// included, and how events posted on other threads reach it.
#include "support/EditorTestBed.h"
#include "support/HeardSoFar.h"
#include "support/ControlRepaintLog.h"

#include "librarian/BankComp.h"
#include "librarian/Lib_Manager_Win.h"
#include "librarian/Plugin_Bank.h"
#include "ui/editor/AppBar.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panels/EditorPanel.h"

#include <gtest/gtest.h>

#include <thread>

using namespace karvex;

namespace
{
/** A short account of the state the events may change. */
juce::String stateOf (MainComp& main)
{
    auto& kb = *main.keyboardPanel;
    return "mod " + juce::String (kb.modWheel.value) + (kb.modWheel.lastFromUser ? " user" : "")
         + ", pitch " + juce::String (kb.pitchWheel.value)
         + ", bank list " + juce::String (main.model.bankListShown ? "shown" : "closed")
         + ", osc " + juce::String (main.oscChooserOpen ? main.oscChooserParameter : -1)
         + ", grid " + juce::String (main.bankListView->grid.selectedProgram)
         + ", velocity " + juce::String (kb.velocityIndicator.velocity)
         + ", octave " + juce::String (kb.octaveStrip.baseNote)
         + ", status " + kb.statusText;
}

class MainCompEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bed.synth.setFaults ({ true });   // no identity reply arriving in the middle of a row
        bed.openEditor();
        bed.drain();

        // Every repaint the sections' controls are asked for, prefixed by
        // the section: one section's parameter repaints its own control, a
        // new program every control of every section (none has been drawn
        // yet, so every one would draw something new).
        // The bar's, the keyboard's and the manager's part show in their
        // state (stateOf) and, for repaints, on the live window (the
        // on-screen tests).
        refreshes.watch (bed.main().appBar->sectionPanel, "bar section");

        for (int s = EditorPanel::firstSection; s <= EditorPanel::lastSection; ++s)
            refreshes.watch (*bed.main().editorPanel->getSection (s), "section " + juce::String (s));
    }

    /** The refreshes since the last look. */
    juce::StringArray takeObserved()   { return refreshes.take(); }

    /** Posts the codes, drains, and returns what the window did. */
    juce::StringArray handle (std::initializer_list<EventCode::Code> codes)
    {
        for (auto c : codes)
            bed.model().postEvent (c);

        bed.drain();
        return takeObserved();
    }

    EditorTestBed bed;
    test::ControlRepaintLog refreshes;
};

}

TEST_F (MainCompEventsTest, ParameterAndMidiEventsReachOnlyTheirControl)
{
    ASSERT_EQ (bed.model().parameterTable.section[15], 0);
    ASSERT_EQ (bed.model().parameterTable.section[58], 2);

    struct Row { const char* what; std::initializer_list<EventCode::Code> codes; juce::StringArray calls; };
    const Row rows[] = {
        { "split key", { 0x1000000F }, lines ({ "bar section: 15" }) },
        { "section 2", { 0x1000003A }, lines ({ "section 2: 58" }) },
        { "placeholders and program", { 0x100000EA, 0x100003E7, 0x100003E8, 0x100003EB }, {} },
        { "volume and pan", { 0x100003E9, 0x100003EA }, {} },   // their knobs only: see the on-screen tests
        { "engine events", { 0x30000000, 0x30000005 }, {} },
        { "unknown kind", { 0x0FF00000 }, {} },
        { "channel changed", { 0x48000000 }, {} },
        { "state restored", { 2 }, {} },
        { "controller 7", { EventCode::controller (1, 7, 99) }, {} },
        { "notes", { EventCode::noteOn (1, 60, 100), EventCode::noteOff (1, 60) }, {} },
    };

    for (const auto& row : rows)
    {
        const auto before = stateOf (bed.main());
        EXPECT_EQ (handle (row.codes), row.calls) << row.what;
        EXPECT_EQ (stateOf (bed.main()), before) << row.what;
    }
}

TEST_F (MainCompEventsTest, WheelsMoveWithoutSendingAnythingBack)
{
    auto& kb = *bed.main().keyboardPanel;
    bed.synth.clearHeard();

    handle ({ 0x0B0000E4 });
    EXPECT_EQ (kb.modWheel.value, 100);
    EXPECT_FALSE (kb.modWheel.lastFromUser);

    handle ({ 0x0BF000C8 });   // channel 16, value 72
    EXPECT_EQ (kb.modWheel.value, 72);

    handle ({ 0x0E000040 });
    EXPECT_EQ (kb.pitchWheel.value, 64);
    EXPECT_FALSE (kb.pitchWheel.lastFromUser);

    handle ({ 0x0E3FFF00 | 0x7F });
    EXPECT_EQ (kb.pitchWheel.value, 127);

    EXPECT_TRUE (bed.synth.getHeard().channelMessages.empty());
}

TEST_F (MainCompEventsTest, KeyboardStatusVelocityOctaveAndBankList)
{
    auto& model = bed.model();
    model.setSettingByte (SettingsBlock::keyboardVelocityByte, 0x50);
    model.setSettingByte (SettingsBlock::keyboardOctaveByte, 0xF4);

    auto& kb = *bed.main().keyboardPanel;
    EXPECT_TRUE (handle ({ 0x42100000, 0x42200000 }).isEmpty());
    EXPECT_EQ (kb.velocityIndicator.velocity, 80);
    EXPECT_EQ (kb.octaveStrip.baseNote, 0) << "-12 is below the lowest octave";
    model.setSettingByte (SettingsBlock::keyboardOctaveByte, 36);
    handle ({ 0x42200000 });
    EXPECT_EQ (kb.octaveStrip.baseNote, 36);
    model.setSettingByte (SettingsBlock::keyboardVelocityByte, 0x90);
    handle ({ 0x42100000 });
    EXPECT_EQ (kb.velocityIndicator.velocity, 0) << "-112 is below the indicator's range";

    handle ({ 0x41000000 });
    EXPECT_EQ (kb.statusText, "OFF-LINE");
    handle ({ 0x41100000 });
    EXPECT_EQ (kb.statusText, "Vespiral ON-LINE");

    const auto before = stateOf (bed.main());
    EXPECT_TRUE (handle ({ 0x42500000, 0x42000000 }).isEmpty());
    EXPECT_EQ (stateOf (bed.main()), before);

    handle ({ 0x42300000 });
    EXPECT_TRUE (model.bankListShown);
    EXPECT_TRUE (bed.main().bankListView->isVisible());
    handle ({ 0x42400000 });
    EXPECT_FALSE (model.bankListShown);
    EXPECT_FALSE (bed.main().bankListView->isVisible());
}

TEST_F (MainCompEventsTest, ProgramEventsRefreshSectionsAndFollowTheGrid)
{
    auto& main = bed.main();
    auto& model = bed.model();
    auto& grid = main.bankListView->grid;

    // A transfer's events without its progress box change nothing.
    const auto before = stateOf (main);
    EXPECT_EQ (handle ({ 0x44000104, 0x43000000 }), juce::StringArray());
    EXPECT_EQ (stateOf (main), before);

    // A loaded program refreshes every section and the bar, and moves the
    // grid to the current program only when it is elsewhere.
    model.parameterTable.value[1000] = 42;
    const auto calls = handle ({ 0x40000000 });
    EXPECT_EQ (calls.size(), 27 + 1);
    EXPECT_TRUE (calls.contains ("section 1: every control"));
    EXPECT_TRUE (calls.contains ("section 27: every control"));
    EXPECT_TRUE (calls.contains ("bar section: every control"));
    EXPECT_EQ (main.appBar->display.programNumber, 42);
    EXPECT_EQ (grid.selectedProgram, 42);
    EXPECT_EQ (grid.getProgramAt (grid.selectedRow), 42) << "the highlight is on the current program's row";

    grid.scrollTo (7);
    const int top = grid.scrollPosition;
    handle ({ 0x40000000 });
    EXPECT_EQ (grid.selectedProgram, 42);
    EXPECT_EQ (grid.scrollPosition, top) << "an unchanged selection leaves the grid alone";

    // Loaded for the write dialog or the EDIT menu: sections only.
    model.parameterTable.value[1000] = 7;
    handle ({ 0x40000002, 0x40000004 });
    EXPECT_EQ (grid.selectedProgram, 42);

    // A bank change re-applies the grid's own filter; the highlighted
    // program stays lit when the filter still shows it.
    grid.setRowFilter (1, 3);
    grid.selectedRow = 2;
    grid.selectedProgram = grid.getProgramAt (2);
    const int lit = grid.selectedProgram;
    handle ({ 0x46000000 });
    EXPECT_EQ (grid.filterMode, 1);
    EXPECT_EQ (grid.filterCategory, 3);
    EXPECT_EQ (grid.getProgramAt (grid.selectedRow), lit);

    grid.selectedRow = -1;
    handle ({ 0x46000000 });
    EXPECT_EQ (grid.selectedRow, -1) << "nothing lit stays unlit";
}

TEST_F (MainCompEventsTest, ManagerEventsNeedTheManagerWindow)
{
    auto& main = bed.main();
    EXPECT_EQ (handle ({ 0x50000000, 0x40000001 }).size(), 27 + 1) << "sections only: no manager window";

    main.managerWindow = std::make_unique<Lib_Manager_Win> (bed.processor.get(), false);
    auto& page = *main.managerWindow->getManager().presetBankPage;
    bed.model().currentHostProgram = -1;
    EXPECT_TRUE (handle ({ 0x50000000 }).isEmpty());
    EXPECT_EQ (bed.model().currentHostProgram.get(), 0);
    EXPECT_EQ (page.presetList->selectedRow, 0);

    bed.model().currentHostProgram = 17;
    handle ({ 0x50000000 });
    EXPECT_EQ (page.presetList->selectedRow, 17);
    EXPECT_EQ (page.presetList->selectedProgram, 17);

    // SET CURRENT opens over the page only while the page is shown.
    page.setVisible (true);
    handle ({ 0x40000001 });
    ASSERT_NE (page.setCurrentBox, nullptr);
    EXPECT_TRUE (page.setCurrentBox->isVisible());
}

TEST_F (MainCompEventsTest, OscillatorTypeEventOpensTheDialogForItsParameter)
{
    handle ({ 0x6000001C });
    EXPECT_TRUE (bed.main().oscChooserOpen);
    EXPECT_EQ (bed.main().oscChooserParameter, 28);
}

TEST_F (MainCompEventsTest, BurstFromAnotherThreadIsHandledInOneDrainInOrder)
{
    std::thread poster ([this]
    {
        for (int id : { 60, 58, 59 })
            bed.model().postEvent (EventCode::make (EventCode::ParameterChanged, (juce::uint32) id));
    });
    poster.join();

    EXPECT_TRUE (bed.main().isUpdatePending());
    bed.main().handleUpdateNowIfNeeded();

    for (int id : { 58, 59, 60 })
        ASSERT_EQ (bed.model().parameterTable.section[(size_t) id], 2) << "one log shows the order";

    EXPECT_EQ (takeObserved().joinIntoString ("; "),
               "section 2: 60; section 2: 58; section 2: 59");
    EXPECT_FALSE (bed.main().isUpdatePending());
}
