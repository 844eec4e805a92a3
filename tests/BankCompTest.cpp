// The program-bank view: its category pads, its menu buttons' change codes,
// its layout, and how the window answers the codes while the view is shown.
#include "support/EditorTestBed.h"
#include "support/MessageLoop.h"
#include "support/ScriptedFileDialogs.h"

#include "base/SettingsFiles.h"

#include "WidgetTestSupport.h"
#include "librarian/BankComp.h"
#include "librarian/FileMan.h"
#include "ui/editor/MsgCont.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
// Records the view's changeCode as it stands when the notification is delivered, so codes fills up
// only once the pending messages have been dispatched. It holds the view by reference and must be
// declared after it: locals are destroyed in reverse order, and the destructor still needs a
// living view to unregister from.
struct BankCompChanges : juce::ChangeListener
{
    explicit BankCompChanges (BankComp& v) : view (v)   { view.addChangeListener (this); }
    ~BankCompChanges() override                          { view.removeChangeListener (this); }
    void changeListenerCallback (juce::ChangeBroadcaster*) override   { codes.add (view.changeCode); }

    BankComp& view;
    juce::Array<int> codes;
};

void clickButton (ZysBut& b)   { widget_test::click (b, 3, 3, 4, 4); }

class BankCompTest : public ::testing::Test
{
protected:
    // Replaces the bank's content with 300 known programs, so that row counts don't depend on what
    // the model loaded. Byte 12 of each 316-byte program is its category: 0, 3, 6 up to 297 get
    // category 2, which makes 100 programs, and the other 200 get category 5.
    void SetUp() override
    {
        auto& bank = *bed.model().workingBank;
        bank.data.assign ((size_t) Bank_Program::bankSize, 0);

        for (int n = 0; n < 300; ++n)
            bank.data[(size_t) (n * 316 + 12)] = (juce::uint8) (n % 3 == 0 ? 2 : 5);
    }

    EditorTestBed bed;
};
} // namespace

TEST_F (BankCompTest, PadsFilterTheGridAndLightOnePad)
{
    BankComp view (bed.processor.get());
    BankCompChanges counter (view);
    view.layoutForHeight (500);

    // One digit per pad in pad order, so a single comparison shows which pad is lit and that the
    // others are dark.
    auto lit = [&view]
    {
        juce::String s;
        for (auto* b : view.categoryButtons)
            s << (b->toggleState ? "1" : "0");
        return s;
    };

    // Before the first click no pad is lit and the grid lists the whole bank.
    EXPECT_EQ (lit(), "00000000");
    EXPECT_EQ (view.grid.rowCount, 300);

    clickButton (*view.categoryButtons[5]);
    EXPECT_EQ (lit(), "00000100");

    // Pad 5 has to go dark when pad 2 is lit; the pads exclude each other.
    clickButton (*view.categoryButtons[2]);
    EXPECT_EQ (lit(), "00100000");
    EXPECT_EQ (view.grid.filterMode, 1);
    EXPECT_EQ (view.grid.filterCategory, 2);
    // An assertion, because the loop below runs over rowCount and would check nothing if the grid
    // were empty.
    ASSERT_EQ (view.grid.rowCount, 100);
    for (int r = 0; r < view.grid.rowCount; ++r)
        EXPECT_EQ (view.grid.getProgramAt (r) % 3, 0);

    // A second click on the lit pad does not switch the filter off: the pad stays lit and the 100
    // rows stay.
    clickButton (*view.categoryButtons[2]);
    EXPECT_EQ (lit(), "00100000");
    EXPECT_EQ (view.grid.rowCount, 100);

    // Pads must not notify the window. The queue is emptied first, since a change message still
    // waiting there would otherwise go unnoticed.
    karvex::dispatchPendingMessages();
    EXPECT_TRUE (counter.codes.isEmpty());
}

TEST_F (BankCompTest, MenuButtonsSendOneChangeEachWithTheirCode)
{
    BankComp view (bed.processor.get());
    BankCompChanges counter (view);

    const std::pair<ZysBut*, int> rows[] = { { &view.fileButton, 890 }, { &view.midiButton, 891 }, { &view.presetsButton, 201 } };

    for (const auto& [button, code] : rows)
    {
        SCOPED_TRACE (button->caption);
        counter.codes.clear();
        clickButton (*button);
        karvex::dispatchPendingMessages();
        // The array built from one int holds that int as its only element, so this demands exactly
        // one notification as well as the right code.
        EXPECT_EQ (counter.codes, juce::Array<int> (code));
        EXPECT_EQ (button->getButtonId(), 6);
        EXPECT_EQ (button->fontHeight, 11.0f);
    }

    // The hidden OK button is the window's, not the view's.
    counter.codes.clear();
    clickButton (view.okButton);
    // The handler is called directly because the switch is hidden here. One dispatch follows both
    // clicks, and 206 is the one code that may come out of it.
    view.useLoadedDataSwitch.mouseDown (widget_test::mouseAt (view.useLoadedDataSwitch, 3, 6));
    karvex::dispatchPendingMessages();
    EXPECT_EQ (counter.codes, juce::Array<int> (206));
    EXPECT_FALSE (view.okButton.isVisible());
    EXPECT_FALSE (view.useLoadedDataSwitch.isVisible());
}

TEST_F (BankCompTest, LayoutKeepsWholeRowsAndPlacesThePads)
{
    BankComp view (bed.processor.get());

    // Pairs of view height and expected grid height. The grid grows in whole steps, so the space
    // left over varies: 160 at height 500 but 154 at 630. Heights too small for a row give 0 and
    // never a negative height.
    const std::pair<int, int> heights[] = { { 500, 340 }, { 163, 0 }, { 630, 476 }, { 100, 0 } };

    for (const auto& [h, gridHeight] : heights)
    {
        SCOPED_TRACE (h);
        view.layoutForHeight (h);
        // The view itself takes the full height asked for, even where the grid inside it shrinks
        // to nothing.
        EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 100, 390, h));
        EXPECT_EQ (view.grid.getBounds(), juce::Rectangle<int> (34, 120, 336, gridHeight));
    }

    // Pads are 28 wide at a pitch of 46. The last one starts at 342 and ends at 370, flush with
    // the grid's right edge at 34 + 336.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (view.categoryButtons[i]->getBounds(), juce::Rectangle<int> (20 + 46 * i, 40, 28, 53));

    EXPECT_EQ (view.fileButton.getBounds(), juce::Rectangle<int> (20, 4, 70, 16));
    EXPECT_EQ (view.midiButton.getBounds(), juce::Rectangle<int> (98, 4, 70, 16));
    EXPECT_EQ (view.presetsButton.getBounds(), juce::Rectangle<int> (176, 4, 70, 16));
    EXPECT_EQ (view.useLoadedDataSwitch.getPosition(), juce::Point<int> (264, 76));
    // Returning false tells JUCE that the key was not used, so it can travel on to the parent
    // components.
    EXPECT_FALSE (view.keyPressed (juce::KeyPress ('a')));

    // The dark box around the grid shows between its rounded edge and the
    // frame's side piece; above the pads lies the window's background.
    view.layoutForHeight (500);
    // The loop above ended at height 100 with an empty grid, hence the new layout before
    // rendering. At 500 the grid spans y 120 to 460, so the sampled strip at x 23 to 26 and y 220
    // to 320 lies beside it.
    const auto picture = widget_test::render (view);
    EXPECT_TRUE (widget_test::regionIs (picture, { view.grid.getX() - 11, view.grid.getY() + 100, 3, 100 }, juce::Colour (0xff090909), 2));
    EXPECT_FALSE (widget_test::near (picture.getPixelAt (380, 10), juce::Colour (0xff090909), 20));
}

// Captions are fixed when a view is built. Both views are read after the variant has gone back to
// 0, so the second one shows that it keeps the names it was built with.
TEST_F (BankCompTest, CaptionsFollowTheModelAtConstruction)
{
    bed.model().parameterTable.modelVariant = 0;
    BankComp first (bed.processor.get());
    bed.model().parameterTable.modelVariant = 1;
    BankComp second (bed.processor.get());
    bed.model().parameterTable.modelVariant = 0;

    juce::StringArray a, b;
    for (int i = 0; i < 8; ++i)
    {
        a.add (first.categoryButtons[i]->caption);
        b.add (second.categoryButtons[i]->caption);
    }

    EXPECT_EQ (a.joinIntoString (","), "SYNTH,LEAD,BASS,BRASS,STRINGS,PIANO,KEY,SE/VOC");
    EXPECT_EQ (b.joinIntoString (","), "SYNTH,LEAD,BASS,PAD/AIRY,BELL/DY,MOTION,SE/VOC,MISC");
    EXPECT_TRUE (first.categoryButtons[0]->imageToggleStyle);
    EXPECT_TRUE (first.categoryButtons[0]->onImage.isValid());
}

//==============================================================================
TEST_F (BankCompTest, TheWindowAnswersTheCodesOnlyWhileTheViewIsShown)
{
    bed.openEditor();
    bed.drain();
    auto& main = bed.main();
    auto& view = *main.bankListView;
    // Forgets whatever menus opening the window may have produced, so that the counts below start
    // at zero.
    bed.menus->shown.clear();

    // Hidden: no menu.
    clickButton (view.midiButton);
    bed.drain();
    EXPECT_TRUE (bed.menus->shown.empty());

    main.toggleBankList();
    ASSERT_TRUE (bed.model().bankListShown);

    clickButton (view.midiButton);
    bed.drain();
    // Exactly one menu: the click made while the view was hidden must not be answered late, once
    // the view appears.
    ASSERT_EQ (bed.menus->shown.size(), 1u);
    EXPECT_EQ (bed.menus->lastMenu(),
               "> Receive Program Bank \n  1000 FACTORY 001-100\n  1001 FACTORY 101-200\n  1002 USER 201-300\n"
               "1003 Receive All Banks\n-----\n"
               "> Transmit Bank to:\n  100 FACTORY 001-100\n  101 FACTORY 101-200\n  102 USER 201-300\n"
               "103 Transmit All Programs");

    clickButton (view.presetsButton);
    bed.drain();
    // The title names the model whose programs the restore takes: the running one.
    const juce::String modelName = bed.model().modelVariant == 1 ? "Vespiral Talvi" : "Vespiral";
    EXPECT_EQ (bed.menus->lastMenu(), "> Restore " + modelName + " Factory Presets from Bank: \n  1000 FACTORY 001-100\n"
                                      "  1001 FACTORY 101-200\n  1002 USER 201-300");

    clickButton (view.fileButton);
    bed.drain();
    EXPECT_TRUE (bed.menus->lastMenu().startsWith ("1003 Load Vespiral Data\n103 Save Vespiral Data\n-----\n> Load Program Bank to "));

    const bool before = bed.model().useLoadedData;
    view.useLoadedDataSwitch.mouseDown (widget_test::mouseAt (view.useLoadedDataSwitch, 3, 6));
    bed.drain();
    // The switch only sends its code; the window flips the model's flag when the code arrives,
    // which is why the queue is drained before the comparison.
    EXPECT_NE (bed.model().useLoadedData, before);

    // A chosen transfer starts from the menu.
    bed.menus->answerNext (1001);
    clickButton (view.midiButton);
    bed.drain();
    EXPECT_NE (main.progressBox, nullptr);
    EXPECT_EQ (bed.model().transferCode.get(), 1001);
    // Ends the transfer before the fixture goes away; it was started only to see that the menu
    // choice reaches it.
    main.stopBankTransfer();
}

TEST_F (BankCompTest, ARefusedBankFileNamesTheFileAndLeavesTheBank)
{
    // Shared ownership, because the lambda stored in FileMan's static default keeps its own
    // reference to the script. That default outlives this test's locals and is therefore reset at
    // the end.
    auto script = std::make_shared<test::FileDialogScript>();
    FileMan::setDefaultDialogs ([script] { return script->makeDialogs(); });

    const auto file = getSettingsFolder().getChildFile ("short.qzubn");
    // Three bytes, far from the 31,600 that a bank of 100 programs needs.
    file.replaceWithData ("abc", 3);

    bed.openEditor();
    bed.drain();
    auto& main = bed.main();
    main.toggleBankList();
    const auto bankBefore = bed.model().workingBank->data;

    // Both answers are scripted before the click: draining runs the menu and then the file dialog
    // in one go.
    script->willChoose (file.getFullPathName());
    bed.menus->answerNext (1001);
    clickButton (main.bankListView->fileButton);
    bed.drain();

    EXPECT_EQ (bed.model().workingBank->data, bankBefore);
    ASSERT_NE (main.messageBox, nullptr);
    EXPECT_TRUE (main.messageBox->messageLabel->getText().contains ("short.qzubn"));

    // A good bank file fills slots 100-199.
    juce::MemoryBlock good ((size_t) Bank_Program::subBankSize, false);
    good.fillWith (0x21);
    const auto goodFile = getSettingsFolder().getChildFile ("good.qzubn");
    goodFile.replaceWithData (good.getData(), good.getSize());
    // Answers the refusal's message box first, so that the check for a null messageBox below
    // speaks for the second load.
    main.msgButtonClicked (0, 1201);
    script->willChoose (goodFile.getFullPathName());
    bed.menus->answerNext (1001);
    clickButton (main.bankListView->fileButton);
    bed.drain();

    EXPECT_EQ (main.messageBox, nullptr);
    // Slot 150 lies inside the loaded range and holds the new bytes. Slot 99, the last one before
    // the range, must still hold its old ones.
    EXPECT_EQ (bed.model().workingBank->getProgram (150), std::vector<juce::uint8> (316, 0x21));
    EXPECT_EQ (bed.model().workingBank->getProgram (99), std::vector<juce::uint8> (bankBefore.begin() + 99 * 316, bankBefore.begin() + 100 * 316));

    FileMan::setDefaultDialogs ({});
    file.deleteFile();
    goodFile.deleteFile();
}
