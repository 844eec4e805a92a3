// The oscillator-type dialog: its list by the table's model, the category
// jumps, a row that applies its type and keeps the dialog, and the three ways
// it asks to close.
#include "WindowDriving.h"
#include "support/HostWindow.h"

#include "ui/editor/OscSelect.h"

using namespace karvex;
using namespace karvex::windowdriving;

namespace
{
class OscSelectTest : public OpenWindowTest
{
protected:
    // The request goes through the event queue, so the dialog exists only after drain(). The
    // reference is to the object main().oscChooser holds. Closing resets that pointer, so call
    // this again after each close and drop the old reference.
    OscSelect& openFor (int id)
    {
        bed.model().postEvent (EventCode::make (EventCode::OpenOscSelect, (juce::uint32) id));
        bed.drain();
        EXPECT_TRUE (main().oscChooserOpen);
        return *main().oscChooser;
    }

    /** A click in the middle of a component of the dialog. */
    void click (OscSelect& dialog, juce::Component& c)
    {
        // The centre is worked out in the dialog's coordinates but given to clickAt together with
        // main(), so it hits the control only while the dialog's origin is also main's.
        clickAt (main(), dialog.getLocalPoint (&c, c.getLocalBounds().getCentre()));
        bed.drain();
    }

    int value (int id)   { return bed.model().parameterTable.value[(size_t) id].get(); }
};

/** The window on the display as a host shows it; the dialog's buttons and
    rows are clicked through the window's peer. */
class OscSelectThroughPeer : public OscSelectTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first because the host window takes the bed's editor as its
        // content.
        OscSelectTest::SetUp();
        hostWindow = showInHostWindow (bed.getEditor(), { 10, 10 }, false);
        bed.drain();
    }

    void TearDown() override
    {
        // The editor comes from the bed, so it is taken out of the window before the window is
        // destroyed.
        hostWindow->clearContentComponent();
        hostWindow.reset();
    }

    // `at` is in c's own coordinates and is converted to those of the peer's component. A hidden
    // component fails the assertion, which ends only this helper, not the test that called it.
    void clickThroughPeer (juce::Component& c, juce::Point<int> at)
    {
        auto* peer = hostWindow->getPeer();
        ASSERT_NE (peer, nullptr);
        ASSERT_TRUE (c.isShowing());
        const auto p = peer->getComponent().getLocalPoint (&c, at).toFloat();
        peerClickTime += 5000;   // never a double click with the one before

        // One click is three events: a move without buttons, the press 10 ms later and the release
        // at 20 ms. With the 5000 added per click, times keep rising from one click to the next.
        for (auto [mods, dt] : { std::pair { juce::ModifierKeys(), 0 },
                                 std::pair { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 10 },
                                 std::pair { juce::ModifierKeys(), 20 } })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, peerClickTime + dt);

        bed.drain();
    }

    void clickThroughPeer (juce::Component& c)    { clickThroughPeer (c, c.getLocalBounds().getCentre()); }

    std::unique_ptr<juce::DocumentWindow> hostWindow;
    juce::int64 peerClickTime = juce::Time::currentTimeMillis();
};

// Looks a type up by the name the chosen variant gives it, so a test can name its starting type
// although the numbers differ between variants. The first match wins; -1 means no such name. The
// limit 139 is the longer of the two list lengths expected below.
int typeNamed (const ParameterTable& table, int variant, const juce::String& name)
{
    for (int t = 0; t < 139; ++t)
        if ((variant == 1 ? table.getOscTypeNameTalvi (t) : table.getOscTypeName (t)) == name)
            return t;

    return -1;
}
}

TEST_F (OscSelectTest, CategoryJumpsFollowTheTablesModel)
{
    ASSERT_EQ (main().getHeight(), 750);

    struct Case { int tableVariant; int rows; int category; int row; int firstVisible; };
    // A jump puts its row at the top of the list unless the list ends first. With 23 rows visible,
    // 128 rows scroll to 128 - 23 = 105 at most and 139 rows to 116. So row 93 is first itself,
    // while row 127 shows with 105 first and row 138 with 116 first.
    const Case cases[] = {
        { 0, 128, OscSelect::mic, 127, 105 }, { 0, 128, OscSelect::pcm, 93, 93 },
        { 0, 128, OscSelect::harmos, 33, 33 }, { 0, 128, OscSelect::analog, 1, 1 },
        { 1, 139, OscSelect::mic, 138, 116 }, { 1, 139, OscSelect::pcm, 73, 73 },
    };

    for (const auto& c : cases)
    {
        // The model menu switches only the table's flag until the restart.
        bed.model().parameterTable.modelVariant = (juce::uint8) c.tableVariant;
        // Held at 0 in each case, so where the table's variant is 1 the two flags disagree: a list
        // built from this one would have 128 rows instead of 139.
        bed.model().modelVariant = 0;

        auto& dialog = openFor (28);
        ASSERT_EQ (dialog.typeList.rowCount, c.rows);
        EXPECT_EQ (dialog.typeList.getHeight(), 23 * 26) << "a whole number of rows";
        EXPECT_EQ (dialog.typeList.getVisibleRows(), 23);
        EXPECT_EQ (dialog.typeList.items[5], c.tableVariant == 0 ? bed.model().parameterTable.getOscTypeName (5)
                                                                   : bed.model().parameterTable.getOscTypeNameTalvi (5));

        const int before = value (28);
        click (dialog, dialog.categoryButtons[(size_t) c.category]);
        EXPECT_EQ (dialog.typeList.selectedRow, c.row) << c.tableVariant << " " << c.category;
        EXPECT_EQ (dialog.typeList.firstVisibleRow, c.firstVisible) << c.tableVariant << " " << c.category;
        EXPECT_EQ (value (28), before) << "a jump changes no parameter";
        EXPECT_TRUE (main().oscChooserOpen);

        // An open dialog ignores a further request, so without this close the next case would
        // still be looking at the list built for this case's variant.
        main().closeOscSelect();
        bed.drain();
    }
}

TEST_F (OscSelectTest, ARowAppliesItsTypeAndTheDialogStays)
{
    auto& dialog = openFor (28);
    EXPECT_EQ (dialog.oscTitle, "Timbre A OSC 1");
    EXPECT_EQ (main().activePanelId, 0) << "the dialog sets no panel of its own";

    for (int row : { 4, 9 })
    {
        const auto& list = dialog.typeList;
        // Rows are 26 high and 13 is the middle of one: with row 0 first, row 9 is hit 9 * 26 + 13
        // = 247 below the list's top. firstVisibleRow is read anew each round, and the row must be
        // in view for the click to land on it.
        clickAt (main(), { list.getX() + 100, list.getY() + (row - list.firstVisibleRow) * 26 + 13 });
        bed.drain();
        EXPECT_EQ (value (28), row);
        EXPECT_TRUE (main().oscChooserOpen);
    }

    // A second request while it is open changes nothing.
    auto* same = main().oscChooser.get();
    // 113 is another oscillator, so a dialog rebuilt or retargeted by this request would show in
    // the pointer or in the title.
    bed.model().postEvent (EventCode::make (EventCode::OpenOscSelect, 113));
    bed.drain();
    EXPECT_EQ (main().oscChooser.get(), same);
    EXPECT_EQ (main().oscChooser->oscTitle, "Timbre A OSC 1");
}

TEST_F (OscSelectTest, OkOffAndTheBackgroundClose)
{
    auto& ok = openFor (113);
    EXPECT_EQ (ok.oscTitle, "Timbre B OSC 2");
    EXPECT_EQ (ok.okButton.getPosition(), juce::Point<int> (582, 598 + 84));
    EXPECT_EQ (ok.offButton.getPosition(), juce::Point<int> (582, 598 + 56));
    EXPECT_EQ (ok.typeList.getBounds(), juce::Rectangle<int> (202, 100, 350, 598));
    // The type changes while the dialog is already open and no row was clicked. OK has to leave
    // this 7 alone, not bring back the value from the time of opening.
    static_cast<Cable_Listener*> (bed.processor.get())->parameterChanged (113, 7);
    click (ok, ok.okButton);
    EXPECT_FALSE (main().oscChooserOpen);
    EXPECT_EQ (value (113), 7);

    auto& off = openFor (113);
    // OFF applies type 0 as well as closing, so the 7 kept by OK above is gone afterwards.
    click (off, off.offButton);
    EXPECT_FALSE (main().oscChooserOpen);
    EXPECT_EQ (value (113), 0);

    openFor (113);
    // x = 50 lies left of the list, which starts at 202, and of the buttons at 582, so the click
    // meets only the background.
    clickAt (main(), { 50, 300 });
    bed.drain();
    EXPECT_FALSE (main().oscChooserOpen);
    EXPECT_EQ (main().oscChooser, nullptr);

    // Not during a transfer.
    bed.model().bankTransferRunning = true;
    // Posted directly instead of through openFor, which expects the dialog to open and
    // dereferences it.
    bed.model().postEvent (EventCode::make (EventCode::OpenOscSelect, 28));
    bed.drain();
    EXPECT_FALSE (main().oscChooserOpen);
}

TEST_F (OscSelectThroughPeer, OkAppliesTheRowACategoryButtonLit)
{
    auto& table = bed.model().parameterTable;

    struct Case { int variant; int category; const char* from; int lit; };
    // Each starting type differs from the row its category lights, so the value shows whether the
    // jump or OK applied it. In the first case it stays at the number of "PCM Clav" after the jump
    // and becomes 138 on OK.
    const Case cases[] = {
        { 1, OscSelect::mic, "PCM Clav", 138 }, { 0, OscSelect::mic, "PCM Clav", 127 },
        { 1, OscSelect::pcm, "Saw", 73 },       { 0, OscSelect::harmos, "PCM Clav", 33 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.variant) + " " + juce::String (c.category));
        table.modelVariant = (juce::uint8) c.variant;
        const int from = typeNamed (table, c.variant, c.from);
        ASSERT_GE (from, 0);
        // Set before the dialog opens, so the dialog starts from this type.
        static_cast<Cable_Listener*> (bed.processor.get())->parameterChanged (28, from);

        auto& dialog = openFor (28);
        clickThroughPeer (dialog.categoryButtons[(size_t) c.category]);
        ASSERT_EQ (dialog.typeList.selectedRow, c.lit);
        EXPECT_EQ (value (28), from) << "a jump alone applies nothing";

        clickThroughPeer (dialog.okButton);
        EXPECT_FALSE (main().oscChooserOpen);
        EXPECT_EQ (value (28), c.lit) << "OK keeps what the list lit";
    }

    // A row clicked is applied at once and OK keeps it; OK with no row lit
    // keeps the type.
    auto& dialog = openFor (28);
    // The last case left type 33, so finding 9 below proves that the row click itself applied it.
    // The point is in the dialog's coordinates, which clickThroughPeer converts.
    const auto& list = dialog.typeList;
    clickThroughPeer (dialog, { list.getX() + 100, list.getY() + (9 - list.firstVisibleRow) * 26 + 13 });
    ASSERT_EQ (value (28), 9);
    clickThroughPeer (dialog.okButton);
    EXPECT_FALSE (main().oscChooserOpen);
    EXPECT_EQ (value (28), 9);

    // A newly opened dialog has no lit row, even though type 9 is set, so OK has nothing to apply.
    clickThroughPeer (openFor (28).okButton);
    EXPECT_FALSE (main().oscChooserOpen);
    EXPECT_EQ (value (28), 9);
}

TEST (OscSelectTitles, EachOscillatorHasItsTitle)
{
    // Within a timbre the type parameters lie 5 apart, and timbre B's are 80 above timbre A's: 33
    // + 80 = 113 is OSC 2 of B. An id that is no oscillator type, such as 29, gives an empty
    // title.
    const std::pair<int, const char*> table[] = { { 28, "Timbre A OSC 1" }, { 33, "Timbre A OSC 2" },
                                                  { 38, "Timbre A OSC 3" }, { 108, "Timbre B OSC 1" },
                                                  { 113, "Timbre B OSC 2" }, { 118, "Timbre B OSC 3" },
                                                  { 29, "" } };
    for (auto [id, title] : table)
        EXPECT_EQ (OscSelect::titleFor (id), title) << id;
}
