// The write dialog: its layout, choosing the slot, renaming and the category
// on its display, and WRITE storing exactly what the display shows into the
// chosen slot of the synthesizer and of the working bank.
#include "WindowDriving.h"

#include "librarian/BankComp.h"
#include "model/Bank_Program.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/WriteSnd.h"

using namespace karvex;
using namespace karvex::windowdriving;

namespace
{
// Works the dialog inside an open window: openDialog() shows it, a row selected in the grid
// becomes the program number on the display, and clicks on the display lead to the rename box or
// the category menu, depending on x. Name and category stay with the dialog until WRITE is
// pressed, which then changes the edit buffer, the working bank and, through an open port, the
// synthesizer. Changes arrive partly as messages, so the helpers drain the queue before a result
// is read.
class WriteSndTest : public OpenWindowTest
{
protected:
    // Needs the dialog closed, since the call is a toggle. It checks with EXPECT because an ASSERT
    // cannot be used in a function that returns a value.
    WriteSnd& openDialog()
    {
        main().toggleWriteDialog();
        bed.drain();
        EXPECT_TRUE (main().writeDialogOpen);
        return *main().writeDialog;
    }

    /** A click on the dialog's display at x; its report arrives as a change message. */
    void clickDisplay (float x)
    {
        auto& display = main().writeDialog->writeDisplay;
        const juce::Point<float> p (x, 30.0f);
        display.mouseDown (mouseEventFor (display, p, p));
        bed.drain();
    }

    // x = 40 falls on the name, which opens the rename box. setText() replaces the whole text at
    // once, so the limit on typed keys is tested separately, key by key. A failed ASSERT ends only
    // this helper, not the test calling it.
    void rename (const juce::String& text, bool ok)
    {
        clickDisplay (40.0f);
        auto& dialog = *main().writeDialog;
        ASSERT_TRUE (dialog.isRenaming);
        dialog.renameBox->editor->setText (text);
        auto* button = ok ? dialog.renameBox->okButton : dialog.renameBox->cancelButton;
        clickAt (*button, button->getLocalBounds().getCentre());
    }

    void press (ZysBut& button)
    {
        clickAt (button, button.getLocalBounds().getCentre());
        bed.drain();
    }
};

TEST_F (WriteSndTest, InA750HighWindowTheGridShows16RowsBesideTheDisplay)
{
    // The height is set before the dialog opens, so that it is laid out for 750.
    main().setContentSize (main().getWidth(), 750);
    auto& dialog = openDialog();

    const auto gridInWindow = main().getLocalArea (&dialog, dialog.slotGrid.getBounds());
    const auto displayInWindow = main().getLocalArea (&dialog, dialog.writeDisplay.getBounds());
    // Sixteen rows in 608 pixels make 38 a row. The grid ends at 202 + 350 = 552, and the display
    // starts 30 further right at the same top edge.
    EXPECT_EQ (gridInWindow, juce::Rectangle<int> (202, 114, 350, 608));
    EXPECT_EQ (displayInWindow, juce::Rectangle<int> (582, 114, 258, 71));
    EXPECT_EQ (dialog.writeButton.getBounds(), juce::Rectangle<int> (582, 606, 70, 18));
    EXPECT_EQ (dialog.cancelButton.getBounds(), juce::Rectangle<int> (582, 578, 70, 18));
}

TEST_F (WriteSndTest, AnyGridActionMakesTheRowTheTarget)
{
    auto& dialog = openDialog();
    auto& grid = dialog.slotGrid;

    dialog.slotGrid.selectRow (77);
    EXPECT_EQ (dialog.writeDisplay.programNumber, 77);

    // A right click on the third visible row.
    const juce::Point<float> p (60.0f, 2.0f * WriteSnd::rowHeight + 10.0f);
    // The event is built by hand to carry the right button. Its y lies 10 pixels into the row
    // after two full ones, so it hits the row at firstVisibleRow + 2.
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent right (juce::Desktop::getInstance().getMainMouseSource(), p,
                                  juce::ModifierKeys::rightButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &grid, &grid, now, p, now, 1, false);
    grid.mouseDown (right);
    EXPECT_EQ (dialog.writeDisplay.programNumber, grid.getProgramAt (grid.firstVisibleRow + 2));
    // Without this, a click that changed nothing could pass if that row happened to be 77.
    EXPECT_NE (dialog.writeDisplay.programNumber, 77);
}

TEST_F (WriteSndTest, UpAndDownMoveTheTargetThroughTheGrid)
{
    auto& dialog = openDialog();
    dialog.slotGrid.selectRow (40);

    // The keys go to the window, not to the grid, and the window passes them on: 40 becomes 41,
    // then two steps up lead to 39.
    EXPECT_TRUE (main().keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (dialog.writeDisplay.programNumber, 41);
    main().keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    main().keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (dialog.writeDisplay.programNumber, 39);

    // Esc closes the dialog without writing.
    main().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (main().writeDialogOpen);
}

TEST_F (WriteSndTest, RenamingKeepsTheTwelveCharactersOfAProgramNameAndShowsThem)
{
    auto& dialog = openDialog();
    const auto shownBefore = dialog.writeDisplay.name;

    rename ("Typed but gone", false);
    EXPECT_FALSE (dialog.isRenaming);
    EXPECT_EQ (dialog.renameBox, nullptr);
    EXPECT_EQ (dialog.writeDisplay.name, shownBefore);

    // Typed key by key, the field refuses the 13th character: what is shown
    // is what will be stored.
    clickDisplay (40.0f);
    ASSERT_TRUE (dialog.isRenaming);
    auto& field = *dialog.renameBox->editor;
    // Emptied first, so that the twelve places are free for the typed text. Of the sixteen
    // characters sent, "Glassy Night" fills them and the last four are refused.
    field.setText ({});

    for (auto c : juce::String ("Glassy Night Pad"))
        field.keyPressed (juce::KeyPress (c, juce::ModifierKeys(), c));

    EXPECT_EQ (field.getText(), "Glassy Night");
    clickAt (*dialog.renameBox->okButton, dialog.renameBox->okButton->getLocalBounds().getCentre());
    EXPECT_EQ (dialog.newName, "Glassy Night");
    EXPECT_EQ (dialog.writeDisplay.name, "Glassy Night");

    rename ("Pad", true);
    // newName is padded to the full twelve characters, here with nine spaces, while the display
    // keeps the text unpadded. A longer name is cut to twelve, even where that leaves a space at
    // the end.
    EXPECT_EQ (dialog.newName, "Pad         ");
    EXPECT_EQ (dialog.writeDisplay.name, "Pad");

    dialog.setProgramName ("Longer than twelve");
    EXPECT_EQ (dialog.newName, "Longer than ");
    EXPECT_EQ (dialog.writeDisplay.name, "Longer than ");
}

TEST_F (WriteSndTest, TheCategoryChosenOnTheDisplayBecomesItsValueAndInfoLine)
{
    auto& dialog = openDialog();
    // The answer has to be waiting before the click opens the menu. Menu items count from 1 and
    // categories from 0, so item 4 gives category 3.
    bed.menus->answerNext (4);
    clickDisplay (200.0f);
    EXPECT_EQ (bed.menus->placements.back(), MenuPlacement::atMouse);
    EXPECT_EQ (dialog.writeDisplay.categoryIndex, 3);
    EXPECT_EQ (dialog.writeDisplay.infoLine, bed.model().parameterTable.getCategoryName (3));
}

TEST_F (WriteSndTest, WriteStoresTheShownProgramIntoTheChosenSlot)
{
    // The bank list is opened first so that its grid can be checked for the new name after the
    // write.
    main().toggleBankList();
    bed.drain();
    auto& dialog = openDialog();
    dialog.slotGrid.selectRow (212);
    EXPECT_EQ (LCD_Comp::formatProgramNumber (dialog.writeDisplay.programNumber), "213");
    rename ("Night Pad", true);
    bed.menus->answerNext (4);
    clickDisplay (200.0f);

    // Taken after renaming and choosing the category but before WRITE, when the edit buffer still
    // holds the old name and category.
    const auto edited = bed.model().parameterTable.encodeProgram();
    // Waits for earlier traffic before clearing; a late message would otherwise be counted among
    // the two that WRITE sends.
    heardBeforeMarker (bed);    // what was sent before has arrived
    bed.synth.clearHeard();
    press (dialog.writeButton);

    EXPECT_FALSE (main().writeDialogOpen);
    const auto heard = heardBeforeMarker (bed);
    ASSERT_EQ (heard.sysEx.size(), 2u);
    EXPECT_EQ (heard.sysEx[0].getSize(), 374u);
    EXPECT_EQ (heard.sysEx[1], bytes ({ 0xF0, 0x42, 0x30, 0x00, 0x01, 0x18, 0x11, 0x54, 0x01, 0xF7 }));

    // Only the name and the category differ from the edit buffer.
    auto expected = edited;
    // Bytes 0 to 11 of the record hold the name, padded with spaces, and byte 12 takes the
    // category. The same record is then expected in the synthesizer, the working bank and the edit
    // buffer.
    const juce::String name ("Night Pad   ");
    for (int i = 0; i < 12; ++i)
        expected[(size_t) i] = (juce::uint8) name[i];
    expected[12] = 3;

    const auto stored = bed.synth.getProgram (212);
    EXPECT_EQ (std::vector<juce::uint8> (stored.begin(), stored.end()), expected);
    EXPECT_EQ (bed.model().workingBank->getProgram (212), expected);
    EXPECT_EQ (bed.model().parameterTable.encodeProgram(), expected);
    EXPECT_EQ (bed.model().parameterTable.value[ParameterTable::idProgramNumber].get(), 212);
    EXPECT_EQ (main().bankListView->grid.getRowTexts (212).name.trimEnd(), "Night Pad");

    // The bar's display shows the new current program once the window refreshes.
    bed.drain();
    EXPECT_EQ (main().appBar->display.programText, "213");
    EXPECT_EQ (main().appBar->display.name.trimEnd(), "Night Pad");
}

TEST_F (WriteSndTest, WithoutAnOutputPortTheWorkingBankStillTakesTheProgram)
{
    bed.model().selectOutputPort (0);
    ASSERT_FALSE (bed.model().isOutputOpen());
    auto& dialog = openDialog();
    dialog.slotGrid.selectRow (212);
    rename ("Quiet", true);
    bed.synth.clearHeard();
    // Kept to show that slot 212 of the synthesizer is unchanged although the working bank has
    // taken the new name.
    const auto synthBefore = bed.synth.getProgram (212);

    press (dialog.writeButton);
    EXPECT_EQ (bed.model().workingBank->getProgramName (212).trimEnd(), "Quiet");
    EXPECT_EQ (bed.synth.getProgram (212), synthBefore);
    EXPECT_TRUE (bed.synth.getHeard().sysEx.empty());
}

TEST_F (WriteSndTest, CancelClosesWithoutWriting)
{
    auto& dialog = openDialog();
    dialog.slotGrid.selectRow (150);
    // Read after the slot is chosen, so the comparison covers the very slot that WRITE would have
    // replaced.
    const auto before = bed.model().workingBank->getProgram (150);
    press (dialog.cancelButton);
    EXPECT_FALSE (main().writeDialogOpen);
    EXPECT_EQ (bed.model().workingBank->getProgram (150), before);
}
} // namespace
