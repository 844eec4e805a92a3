// The window's keys, by the key-play strip's codes and the panel in front,
// and the same keys while the modal about panel has the keyboard focus.
#include "WindowDriving.h"

#include "librarian/BankComp.h"
#include "librarian/Lib_Manager_Win.h"
#include "ui/editor/AboutPanel.h"
#include "ui/editor/AppBar.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panels/EditorPanel.h"

using namespace karvex;
using namespace karvex::windowdriving;

namespace
{
class MainCompKeysTest : public OpenWindowTest
{
protected:
    bool key (int source, int code, bool ctrl = false)
    {
        const bool used = main().keyCommand (source, code, false, false, ctrl, ctrl);
        bed.drain();
        return used;
    }

    /** Opens the panel whose id the source names, so a key finds it in front. */
    void bringUp (int source)
    {
        switch (source)
        {
            case 103: main().toggleBankList(); break;
            case 105: main().toggleWriteDialog(); break;
            case 107: main().toggleMidiSetup(); break;
            case 108: main().toggleAboutPanel (0); break;
            default: break;
        }

        bed.drain();
        heardBeforeMarker (bed);
        bed.synth.clearHeard();
    }

    juce::String front()
    {
        juce::StringArray s;
        if (bed.model().bankListShown) s.add ("bank");
        if (main().writeDialogOpen)    s.add ("write");
        if (main().midiSetupOpen)      s.add ("midi");
        if (main().aboutOpen)          s.add ("about");
        if (main().managerWindow != nullptr) s.add ("manager");
        return s.joinIntoString (" ");
    }
};
}

TEST_F (MainCompKeysTest, CtrlKeysWorkOnlyFromTheEditorPanel)
{
    // Ctrl+T: the edit buffer goes out as a current-program dump.
    EXPECT_TRUE (key (0, 84, true));
    auto heard = heardBeforeMarker (bed);
    ASSERT_EQ (heard.sysEx.size(), 1u);
    EXPECT_EQ (heard.sysEx[0].getSize(), 374u);
    EXPECT_EQ (heard.sysEx[0][6], (char) 0x40);
    bed.synth.clearHeard();

    for (int source : { 103, 105, 107, 108, 110, 111 })
        for (int code : { 84, 116, 82, 87, 72, 70 })
            EXPECT_FALSE (key (source, code, true)) << source << " " << code;

    EXPECT_TRUE (heardBeforeMarker (bed).sysEx.empty());
    EXPECT_EQ (front(), "");

    // Ctrl+R asks for the current program on the channel, dump reason 0.
    for (int code : { 82, 114 })
    {
        bed.synth.clearHeard();
        bed.model().dumpReason = 4;
        EXPECT_TRUE (key (0, code, true));
        EXPECT_EQ (bed.model().dumpReason.get(), 0);
        EXPECT_EQ (heardBeforeMarker (bed).sysEx, std::vector<juce::MemoryBlock> { currentProgramRequest });
    }

    // Ctrl+H is used and does nothing; other letters are not used.
    bed.synth.clearHeard();
    EXPECT_TRUE (key (0, 72, true));
    EXPECT_TRUE (key (0, 104, true));
    EXPECT_FALSE (key (0, 65, true));
    EXPECT_FALSE (key (0, 200, true));
    EXPECT_TRUE (heardBeforeMarker (bed).sysEx.empty());
    EXPECT_EQ (front(), "");

    // Ctrl+W, Ctrl+F and Ctrl+N toggle their panels.
    for (auto [code, panel] : { std::pair { 87, "write" }, { 119, "write" }, { 70, "bank" }, { 102, "bank" },
                                { 78, "bank" }, { 110, "bank" } })
    {
        EXPECT_TRUE (key (0, code, true));
        EXPECT_EQ (front(), panel) << code;
        EXPECT_TRUE (key (0, code, true));
        EXPECT_EQ (front(), "") << code;
    }
}

TEST_F (MainCompKeysTest, FunctionKeysByTheirSource)
{
    auto& bar = main().editorPanel->scrollBar;

    for (auto [code, value] : { std::pair { 203, bar.maximum }, { 201, (int) (bar.maximum * 0.33) },
                                { 202, (int) (bar.maximum * 0.66) }, { 200, 0 } })
    {
        EXPECT_TRUE (key (0, code));
        EXPECT_EQ (bar.value, value) << code;
    }

    // F1-F4 and F5 only from the editor panel.
    bringUp (103);
    bar.value = 17;
    for (int code : { 200, 201, 202, 203, 204 })
        EXPECT_TRUE (key (103, code)) << code;
    EXPECT_EQ (bar.value, 17);
    EXPECT_EQ (main().managerWindow, nullptr);
    EXPECT_TRUE (heardBeforeMarker (bed).sysEx.empty());
    main().toggleBankList();

    EXPECT_TRUE (key (0, 204));
    EXPECT_NE (main().managerWindow, nullptr);
    EXPECT_EQ (bed.model().dumpReason.get(), 1);

    // F6 and F7 from every source.
    for (int source : { 0, 103, 105, 107, 108, 110, 111 })
    {
        EXPECT_TRUE (key (source, 205));
        EXPECT_TRUE (bed.model().bankListShown) << source;
        EXPECT_TRUE (key (source, 206));
        EXPECT_TRUE (main().midiSetupOpen) << source;
        EXPECT_FALSE (bed.model().bankListShown) << source;
        EXPECT_TRUE (key (source, 206));
        EXPECT_FALSE (main().midiSetupOpen) << source;
    }

    // F8 is used and does nothing; F9-F12 are not used.
    EXPECT_TRUE (key (0, 207));
    for (int code : { 208, 209, 210, 211 })
        EXPECT_FALSE (key (0, code)) << code;
    EXPECT_EQ (front(), "manager");
}

TEST_F (MainCompKeysTest, ArrowsEscapeAndReturn)
{
    bringUp (103);
    auto& grid = main().bankListView->grid;
    grid.selectRow (10);

    EXPECT_TRUE (key (103, 31));
    EXPECT_EQ (grid.selectedRow, 11);
    EXPECT_TRUE (key (103, 30));
    EXPECT_TRUE (key (103, 30));
    EXPECT_EQ (grid.selectedRow, 9);

    for (int source : { 0, 105, 107, 108, 110, 111 })
        for (int code : { 28, 29, 30, 31 })
            EXPECT_TRUE (key (source, code));

    EXPECT_EQ (grid.selectedRow, 9) << "only the bank view's keys move its grid";

    // Return closes only the bank view.
    for (int source : { 105, 107, 108 })
    {
        bringUp (source);
        EXPECT_TRUE (key (source, 13));
        EXPECT_NE (front(), "") << source;
        EXPECT_TRUE (key (source, 27));
        EXPECT_EQ (front(), "") << "Esc closes " << source;
        EXPECT_EQ (main().activePanelId, 0);
    }

    bringUp (103);
    EXPECT_TRUE (key (103, 13));
    EXPECT_EQ (front(), "");

    bringUp (103);
    EXPECT_TRUE (key (103, 27));
    EXPECT_EQ (front(), "");

    // With nothing in front Esc is used and does nothing; other codes are not used.
    EXPECT_TRUE (key (0, 27));
    EXPECT_FALSE (key (0, 65));
    EXPECT_FALSE (key (0, 212));
    EXPECT_EQ (front(), "");
}

TEST_F (MainCompKeysTest, KeysReachTheWindowWhileTheModalAboutPanelHasTheFocus)
{
    main().toggleAboutPanel (0);
    auto* about = main().aboutPanel.get();
    ASSERT_NE (about, nullptr);
    EXPECT_TRUE (about->isCurrentlyModal (false));
    EXPECT_EQ (main().activePanelId, 108);

    // Esc closes it.
    EXPECT_TRUE (pressKey (*about, juce::KeyPress (juce::KeyPress::escapeKey)));
    bed.drain();
    EXPECT_FALSE (main().aboutOpen);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    // F6 from behind it shows the bank view, which closes it.
    main().toggleAboutPanel (0);
    EXPECT_TRUE (pressKey (*main().aboutPanel, juce::KeyPress (juce::KeyPress::F6Key)));
    bed.drain();
    EXPECT_EQ (front(), "bank");
    EXPECT_EQ (main().activePanelId, 103);

    // Ctrl+R is for the editor panel only, F9 for nobody.
    main().toggleAboutPanel (0);
    EXPECT_FALSE (pressKey (*main().aboutPanel, juce::KeyPress ('r', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (pressKey (*main().aboutPanel, juce::KeyPress (juce::KeyPress::F9Key)));
    EXPECT_TRUE (pressKey (*main().aboutPanel, juce::KeyPress (juce::KeyPress::F8Key)));
    EXPECT_EQ (front(), "bank about");
}

TEST (MainCompKeyCodes, KeyPressesBecomeTheStripsCodes)
{
    const std::pair<juce::KeyPress, int> table[] = {
        { juce::KeyPress (juce::KeyPress::F1Key), 200 }, { juce::KeyPress (juce::KeyPress::F5Key), 204 },
        { juce::KeyPress (juce::KeyPress::F12Key), 211 }, { juce::KeyPress (juce::KeyPress::leftKey), 28 },
        { juce::KeyPress (juce::KeyPress::rightKey), 29 }, { juce::KeyPress (juce::KeyPress::upKey), 30 },
        { juce::KeyPress (juce::KeyPress::downKey), 31 }, { juce::KeyPress (juce::KeyPress::escapeKey), 27 },
        { juce::KeyPress (juce::KeyPress::returnKey), 13 },
        { juce::KeyPress ('T', juce::ModifierKeys::ctrlModifier, 0), 84 },
        { juce::KeyPress ('t', juce::ModifierKeys(), 't'), 116 },
        { juce::KeyPress (juce::KeyPress::homeKey), -1 },
    };

    for (const auto& [press, code] : table)
        EXPECT_EQ (MainComp::keyCodeFor (press), code) << press.getTextDescription();
}
