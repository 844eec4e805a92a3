// The application bar: where its children stand, what its tooltips say, what
// its display shows, and that a click on each child reaches its command.
#include "support/ControlRepaintLog.h"
#include "WindowDriving.h"

#include "librarian/BankComp.h"
#include "librarian/Lib_Manager_Win.h"
#include "ui/editor/AboutPanel.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/PanelStandIns.h"
#include "ui/editor/WriteSnd.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panels/EditorPanel.h"
#include "ui/panels/SectionPlaces.h"
#include "ui/widgets/SkinPictures.h"

using namespace karvex;
using namespace karvex::windowdriving;

namespace
{
// The window, model and processor the tests work on come from the inherited test bed. Both helpers
// look them up anew at each call and keep nothing, so they stay correct when a test closes the
// window and opens another.
class AppBarTest : public OpenWindowTest
{
protected:
    // Dereferences the bar without a check, so an editor window must be open when this is called.
    AppBar& bar()   { return *main().appBar; }

    // Writes the table only. A test that wants the display to follow has to call showEffectTypes()
    // afterwards.
    void setValue (int id, int v)   { bed.model().parameterTable.value[(size_t) id] = v; }
};
}

TEST_F (AppBarTest, ChildrenStandAtTheirPlacesWithTheirCaptionsAndTooltips)
{
    // The rows stand in the order of the buttons from left to right, since the loop below uses the
    // row's index for the place as well.
    struct Button { const char* caption; int id; const char* tooltip; };
    const Button menu[] = {
        { "BANKS", 99, "Show Program Banks  ( F6 )" }, { "FILE", 75, "" }, { "EDIT", 73, "" },
        { "MIDI", 77, "MIDI Settings  ( F7 )" }, { "SEND", 701, "Transmit Current Program" },
        { "RECV", 71, "Receive Current Program" }, { "WRITE", 969, "Write to Vespiral  (Ctrl+ W)" },
        { "KEYS", 967, "Show Mouse Piano" }, { "MODEL", 977, "Change Vespiral Model" },
    };

    ASSERT_EQ (bar().menuButtons.size(), 9);

    for (int i = 0; i < 9; ++i)
    {
        auto* b = bar().menuButtons[i];
        EXPECT_EQ (b->caption, menu[i].caption);
        EXPECT_EQ (b->getButtonId(), menu[i].id);
        EXPECT_EQ (b->getTooltip(), menu[i].tooltip) << menu[i].caption;
        // The buttons adjoin without gaps: BANKS covers 40 to 100, and MODEL, with i = 8, covers
        // 520 to 580.
        EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (40 + 60 * i, 3, 60, 16)) << menu[i].caption;
        EXPECT_EQ (b->fontHeight, 11.0f);
        EXPECT_TRUE (b->isVisible());
    }

    // These indices have to agree with the rows above, because they say under which button a menu
    // opens.
    EXPECT_EQ (bar().fileButtonIndex, 1);
    EXPECT_EQ (bar().editButtonIndex, 2);
    EXPECT_EQ (bar().sendButtonIndex, 4);
    EXPECT_EQ (bar().modelButtonIndex, 8);

    // VIEW continues the row at 580, which is 40 + 60 * 9, but it is a member of its own and not a
    // tenth entry of menuButtons.
    EXPECT_EQ (bar().viewButton.getBounds(), juce::Rectangle<int> (580, 3, 60, 16));
    EXPECT_EQ (bar().viewButton.getTooltip(), "");
    EXPECT_EQ (bar().channelLabel.getBounds(), juce::Rectangle<int> (648, 3, 70, 16));
    EXPECT_EQ (bar().channelLabel.text, "Channel: 1");

    // Each id is 2000 plus the number of the section the button scrolls to, so 2024 belongs to
    // section 24.
    const std::pair<const char*, int> sections[] = { { "OSCILLATORS", 2007 }, { "FILTER/AMP", 2004 },
                                                     { "EG-1/EG-2", 2002 }, { "LFO", 2005 },
                                                     { "VIRTUAL PAR", 2024 }, { "VOCODER", 2027 },
                                                     { "ARP/FX", 2025 } };
    ASSERT_EQ (bar().sectionButtons.size(), 7);

    for (int j = 0; j < 7; ++j)
    {
        auto* b = bar().sectionButtons[j];
        EXPECT_EQ (b->caption, sections[j].first);
        EXPECT_EQ (b->getButtonId(), sections[j].second);
        // The last button, with j = 6, covers 1206 to 1286, so a window has to be at least 1286
        // wide to show the whole row.
        EXPECT_EQ (b->getBounds(), juce::Rectangle<int> (726 + 80 * j, 3, 80, 16));
        EXPECT_EQ (b->fontHeight, 11.0f);
    }

    EXPECT_EQ (bar().display.getBounds(), juce::Rectangle<int> (20, 26, 258, 71));
    // The display starts at (20, 26) and the preset manager button reaches to (36, 36), so the two
    // overlap in a corner. Being always on top keeps the display in front there.
    EXPECT_TRUE (bar().display.isAlwaysOnTop());
    EXPECT_EQ (bar().sectionPanel.getBounds(), juce::Rectangle<int> (280, 24, 560, 84));
    EXPECT_EQ (bar().presetManagerButton.getBounds(), juce::Rectangle<int> (0, 0, 36, 36));
    EXPECT_EQ (bar().presetManagerButton.getTooltip(), "Preset Manager  ( F5 )");
    EXPECT_EQ (bar().logo.getWidth(), 200);
    EXPECT_EQ (bar().logo.getHeight(), 67);
    EXPECT_EQ (bar().getBounds(), juce::Rectangle<int> (0, 0, main().getWidth(), 100));
}

TEST_F (AppBarTest, ANarrowWindowCutsOffTheLastSectionButtonsAndNothingMoves)
{
    // The places are noted in child order before the window changes, and compared by the same
    // index afterwards.
    juce::Array<juce::Rectangle<int>> before;
    for (auto* c : bar().getChildren())
        before.add (c->getBounds());

    main().setContentSize (1000, main().getHeight());
    bed.drain();
    EXPECT_EQ (bar().getWidth(), 1000);

    for (int i = 0; i < bar().getNumChildComponents(); ++i)
        EXPECT_EQ (bar().getChildComponent (i)->getBounds(), before[i]) << i;

    // ARP/FX (1206-1286) lies past the bar's edge; LFO (966-1046) is cut in two.
    EXPECT_EQ (main().getComponentAt (juce::Point<int> (1246, 11)), nullptr);
    // x = 990 lies in the part of the LFO button that is still inside the 1000 wide bar, and that
    // part must still take clicks.
    EXPECT_EQ (main().getComponentAt (juce::Point<int> (990, 11)), bar().sectionButtons[3]);
}

TEST_F (AppBarTest, TheDisplayShowsTheProgramAndItsEffectTypes)
{
    // The five numbers go into the table, and the five texts are what the small fields must show,
    // in the same order: reverb or delay, modulation, pre-effect, arpeggiator, tempo. Each effect
    // type has names for 0 to 5. The last three rows go outside that range with 6 and -1, where
    // the field must be empty.
    struct Case { int rev, mod, pre, arp, tempo; const char* fields[5]; };
    const Case cases[] = {
        { 0, 0, 0, 1, 120, { "HALL", "FLAN", "DIST", "ARP", "120 BPM" } },
        { 1, 1, 1, 0, 20,  { "ROOM", "CHOR", "DEC", "", "20 BPM" } },
        { 2, 2, 2, 1, 300, { "PLAT", "UVIB", "RMOD", "ARP", "300 BPM" } },
        { 3, 3, 3, 1, 121, { "TAPE", "TREM", "EP.A", "ARP", "121 BPM" } },
        { 4, 4, 4, 1, 99,  { "MODD", "PHAS", "GT.A", "ARP", "99 BPM" } },
        { 5, 5, 5, 1, 60,  { "BPMD", "ROTR", "TONE", "ARP", "60 BPM" } },
        { 6, 2, 1, 1, 120, { "", "UVIB", "DEC", "ARP", "120 BPM" } },
        { -1, 6, 0, 1, 120, { "", "", "DIST", "ARP", "120 BPM" } },
        { 3, -1, 6, 0, 120, { "TAPE", "", "", "", "120 BPM" } },
    };

    for (const auto& c : cases)
    {
        setValue (ParameterTable::idRevDelayType, c.rev);
        setValue (ParameterTable::idModFxType, c.mod);
        setValue (ParameterTable::idPreFxType, c.pre);
        setValue (ParameterTable::idArpSwitch, c.arp);
        setValue (ParameterTable::idTempo, c.tempo);
        // setValue() has changed the table only, so this call is what brings the new values to the
        // display.
        bar().showEffectTypes();

        for (int f = 0; f < 5; ++f)
            EXPECT_EQ (bar().display.smallFields[(size_t) f], c.fields[f]) << "field " << f << " rev " << c.rev;
    }

    setValue (ParameterTable::idProgramNumber, 41);
    setValue (ParameterTable::idCategory, 2);
    test::ControlRepaintLog refreshes;
    // The log has to be watching before showEffectTypes() runs, or it would miss the repaint that
    // is checked at the end.
    refreshes.watch (bar().sectionPanel);
    bar().showEffectTypes();   // the bar's section, not drawn yet, repaints every control
    EXPECT_EQ (bar().display.programNumber, 41);
    EXPECT_EQ (bar().display.categoryIndex, 2);
    EXPECT_EQ (bar().display.name, bed.model().parameterTable.getProgramName());
    EXPECT_EQ (bar().display.infoLine, "BASS");
    EXPECT_TRUE (refreshes.take().contains ("every control"));
}

TEST_F (AppBarTest, AnEffectTypeChangedOnScreenShowsOnTheDisplayAtOnce)
{
    // Starts from a known type, so that the later "PLAT" can only come from the change and not
    // from the program that was loaded.
    setValue (ParameterTable::idRevDelayType, 0);
    bar().showEffectTypes();
    bed.drain();
    ASSERT_EQ (bar().display.smallFields[0], "HALL");

    // The change arrives through the processor's listener interface. The test does not call
    // showEffectTypes() after it, so the display has to be refreshed by the change itself.
    static_cast<Cable_Listener*> (bed.processor.get())->parameterChanged (ParameterTable::idRevDelayType, 2);
    bed.drain();
    EXPECT_EQ (bed.model().parameterTable.value[ParameterTable::idRevDelayType].get(), 2);
    EXPECT_EQ (bar().display.smallFields[0], "PLAT");

    // A control the display does not repeat leaves it alone.
    bar().display.smallFields[0] = "mark";
    // "mark" is no effect name. Had this change refilled the fields, the first one would read
    // "PLAT" again, since the table still holds 2.
    static_cast<Cable_Listener*> (bed.processor.get())->parameterChanged (178, 30);
    bed.drain();
    EXPECT_EQ (bar().display.smallFields[0], "mark");
}

TEST_F (AppBarTest, AClickOnEachChildRunsItsCommand)
{
    auto& model = bed.model();
    // The children of the top row are 16 high and start at y = 3, so y = 11 is their middle. The
    // menu buttons have their centres at x = 70 + 60 * i.
    const auto centre = [] (int x) { return juce::Point<int> (x, 11); };

    // Puts the window back between steps, so that no panel left open by one click is in the way of
    // the next.
    auto closeAll = [&]
    {
        main().closeBankList();
        main().closeWriteDialog();
        main().closeMidiSetup();
        bed.drain();
    };

    // BANKS, MIDI, WRITE: their panels.
    clickAt (main(), centre (70));
    EXPECT_TRUE (model.bankListShown);
    // The second click on the same button has to close the list again, so BANKS works as a toggle.
    clickAt (main(), centre (70));
    EXPECT_FALSE (model.bankListShown);

    clickAt (main(), centre (250));
    EXPECT_TRUE (main().midiSetupOpen);
    closeAll();

    clickAt (main(), centre (430));
    EXPECT_TRUE (main().writeDialogOpen);
    closeAll();

    // FILE, EDIT, SEND, MODEL: a menu under their own button.
    for (int i : { 1, 2, 4, 8 })
    {
        // The count is taken before the click, so that the check finds exactly one new menu and
        // not one left from an earlier round.
        const auto shown = bed.menus->shown.size();
        clickAt (main(), centre (70 + 60 * i));
        ASSERT_EQ (bed.menus->shown.size(), shown + 1) << i;
        EXPECT_EQ (bed.menus->targets.back().getComponent(), bar().menuButtons[i]) << i;
        EXPECT_EQ (bed.menus->placements.back(), MenuPlacement::underTarget);
    }

    // RECV asks for the current program.
    heardBeforeMarker (bed);
    // Together with the call above, this gets rid of earlier traffic, so that the single SysEx
    // message counted below belongs to the click.
    bed.synth.clearHeard();
    // Any value but 0 will do here: it shows that the click itself sets the reason to 0.
    model.dumpReason = 4;
    clickAt (main(), centre (370));
    const auto heard = heardBeforeMarker (bed);
    ASSERT_EQ (heard.sysEx.size(), 1u);
    EXPECT_EQ (heard.sysEx[0], currentProgramRequest);
    EXPECT_EQ (model.dumpReason.get(), 0);

    // KEYS: the keyboard shows and hides.
    clickAt (main(), centre (490));
    // The keyboard adds 152 to the window's height of 750, and hiding it must take away exactly as
    // much.
    EXPECT_EQ (main().getHeight(), 902);
    clickAt (main(), centre (490));
    EXPECT_EQ (main().getHeight(), 750);

    // VIEW: the zoom menu under VIEW; 50% makes the panel half as high.
    bed.menus->answerNext (50);
    clickAt (main(), centre (610));
    EXPECT_EQ (bed.menus->targets.back().getComponent(), &bar().viewButton);
    // Half of the full panel height of 630. The next line goes back to 630, so that the steps
    // after it run at full size.
    EXPECT_EQ (main().editorPanel->getHeight(), 315);
    main().applyEditorScale (MainComp::zoomChosen, 630.0f);

    // The display toggles the bank view through the model's event.
    clickAt (main(), juce::Point<int> (150, 60));
    // The click only raises an event, so the list changes once the pending messages have been
    // handled. The BANKS button above needs no such wait.
    bed.drain();
    EXPECT_TRUE (model.bankListShown);
    clickAt (main(), juce::Point<int> (150, 60));
    bed.drain();
    EXPECT_FALSE (model.bankListShown);

    // The section buttons scroll the editor panel to their section: it then
    // lies at the strip's left edge, wherever the view was before.
    main().setContentSize (1300, main().getHeight());
    // The section numbers in the order of the buttons, that is, their ids less 2000.
    const int sections[] = { 7, 4, 2, 5, 24, 27, 25 };
    auto& panel = *main().editorPanel;

    for (int j = 0; j < 7; ++j)
    {
        // Picks the section three buttons further on, wrapping at the end: j = 5 gives index 1,
        // section 4. It is never the button's own section.
        const int elsewhere = sections[(j + 3) % 7];
        panel.scrollTo (sectionX (elsewhere));
        // Without this the check after the click could pass although nothing had scrolled.
        ASSERT_NE (panel.getSection (sections[j])->getX(), 0) << sections[j];

        // 766 is the centre of the first section button, 726 + 40. The last click lands at 1246,
        // which is why the window was widened to 1300 before the loop.
        clickAt (main(), centre (766 + 80 * j));
        EXPECT_EQ (panel.getSection (sections[j])->getX(), 0) << sections[j];
        EXPECT_NE (panel.getSection (elsewhere)->getX(), 0) << sections[j];
    }
}

TEST_F (AppBarTest, ModelMenuWithoutItsButtonShowsAtTheMouse)
{
    // The nine menu buttons have the indices 0 to 8, so 9 points at none of them and the menu has
    // no button to open under.
    bar().modelButtonIndex = 9;
    main().runAppBarCommand (AppBar::modelId, &bar());
    ASSERT_FALSE (bed.menus->placements.empty());
    EXPECT_EQ (bed.menus->placements.back(), MenuPlacement::atMouse);
}

TEST_F (AppBarTest, PresetManagerButtonOpensTheManagerOnAReleaseAnywhere)
{
    ASSERT_EQ (main().managerWindow, nullptr);
    // Starts at 0 so that the 1 expected below shows that opening the manager set it. RECV sends
    // the same request but leaves 0.
    bed.model().dumpReason = 0;

    // The first point is the press, inside the 36 x 36 button, and the second the release, far
    // outside it. The release must still open the manager.
    clickAt (main(), juce::Point<int> (10, 10), juce::Point<int> (600, 400));
    bed.drain();

    EXPECT_EQ (bar().presetManagerButton.lastAction, 128);
    ASSERT_NE (main().managerWindow, nullptr);
    EXPECT_EQ (bed.model().dumpReason.get(), 1);
    const auto heard = heardBeforeMarker (bed);
    ASSERT_EQ (heard.sysEx.size(), 1u);
    EXPECT_EQ (heard.sysEx[0], currentProgramRequest);
}

TEST_F (AppBarTest, ChannelLabelOffersSixteenChannelsAndShowsTheChoice)
{
    // The answer has to be ready before the click that opens the menu. It picks the item with id
    // 5.
    bed.menus->answerNext (5);
    clickAt (main(), juce::Point<int> (683, 11));
    bed.drain();

    juce::StringArray expected;
    for (int c = 1; c <= 16; ++c)
        expected.add (juce::String (c) + " Channel " + juce::String (c));

    EXPECT_EQ (bed.menus->lastMenu(), expected.joinIntoString ("\n"));
    EXPECT_EQ (bar().channelLabel.text, "Channel: 5");
    // The setting and the model both keep the channel as it is shown, counted from 1, so channel 5
    // is stored as 5 and not as 4.
    EXPECT_EQ (bed.model().getSettingByte (6), 5);
    EXPECT_EQ (bed.model().midiChannel.get(), 5);
}

TEST_F (AppBarTest, AReopenedWindowDecodesNeitherLogoNorArtwork)
{
    // Opens the about panel once in the first window, so that its artwork, like the bar's logo,
    // has been decoded before the misses are counted.
    main().toggleAboutPanel (0);
    bed.closeEditor();

    const int decodedBefore = SkinPictures::getCacheMisses();
    bed.openEditor();
    main().toggleAboutPanel (0);
    EXPECT_EQ (SkinPictures::getCacheMisses(), decodedBefore);
    // An unchanged count would also result if the pictures had not been loaded at all, so both
    // must be valid in the new window.
    EXPECT_TRUE (bar().logo.isValid());
    EXPECT_TRUE (main().aboutPanel->artwork.isValid());
}
