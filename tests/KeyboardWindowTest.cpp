// The keyboard panel in a plug-in window on the display: the keys reach its
// key-play strip through the window, and no note outlives the panel, the
// window's focus or the window.
#include "WidgetTestSupport.h"
#include "support/EditorTestBed.h"
#include "support/HeardSoFar.h"
#include "support/HostWindow.h"
#include "support/MessageLoop.h"
#include "support/MidiTestBed.h"
#include "ui/keyboard/ComputerKeys.h"
#include "ui/keyboard/KeyBrd.h"

#include <gtest/gtest.h>

using namespace karvex;
using widget_test::mouseAt;

namespace
{
const juce::KeyPress shiftZ ('Z', juce::ModifierKeys::shiftModifier, 'Z');
const juce::KeyPress shiftX ('X', juce::ModifierKeys::shiftModifier, 'X');

/** The plug-in window shown on the display as a host shows it, over the
    simulated synthesizer: channel 1, base note 48, velocity 100, computer keys on. */
class KeyboardWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& m = bed.model();
        m.setSettingByte (SettingsBlock::computerKeysByte, 1);
        m.setSettingByte (SettingsBlock::keyboardOctaveByte, 48);
        m.setSettingByte (SettingsBlock::keyboardVelocityByte, 100);
        m.midiChannel = 1;
        ASSERT_TRUE (m.isOutputOpen());

        bed.openEditor();
        window = showInHostWindow (bed.getEditor(), { 20, 20 }, true);
        bed.drain();
        listen();
    }

    void TearDown() override   { closeWindow(); }

    void closeWindow()
    {
        if (window != nullptr)
        {
            window->clearContentComponent();
            window.reset();
        }

        bed.closeEditor();
    }

    KeyPlayClass& strip()      { return bed.main().keyboardPanel->keyPlayStrip; }
    juce::ComponentPeer& peer()   { return *window->getPeer(); }

    SimulatedSynth::Heard listen()
    {
        auto heard = heardSoFar (bed.synth, *bed.model().ports);
        bed.synth.clearHeard();
        return heard;
    }

    /** A key press and the key-state change of its release, as the window gets them. */
    bool typeThroughTheWindow (const juce::KeyPress& key)
    {
        const bool used = peer().handleKeyPress (key);
        peer().handleKeyUpOrDown (false);    // the letter is not down on the display
        return used;
    }

    void pressPianoKey (int k)
    {
        auto& o = bed.main().keyboardPanel->piano.overlay;
        o.mouseDown (mouseAt (o, bed.main().keyboardPanel->piano.keys[(size_t) k]->getX() + 5, 120));
    }

    void releasePiano()
    {
        auto& o = bed.main().keyboardPanel->piano.overlay;
        o.mouseUp (mouseAt (o, 0, 0));
    }

    EditorTestBed bed;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

TEST_F (KeyboardWindowTest, LettersPlayThroughTheWindowAfterOpeningAndAfterAPanelClosed)
{
    ASSERT_TRUE (runMessageLoopUntil ([this] { return strip().hasKeyboardFocus (false); }));
    EXPECT_TRUE (typeThroughTheWindow (shiftZ));
    EXPECT_EQ (notesOf (listen()), lines ({ "on 1 48 100", "off 1 48" }));

    // A panel takes the keys while Z is down, then closes.
    EXPECT_TRUE (peer().handleKeyPress (shiftZ));
    auto panel = std::make_unique<juce::Component>();
    panel->setWantsKeyboardFocus (true);
    panel->setBounds (10, 10, 100, 100);
    bed.main().addAndMakeVisible (*panel);
    panel->grabKeyboardFocus();
    ASSERT_TRUE (panel->hasKeyboardFocus (false));
    EXPECT_EQ (notesOf (listen()), lines ({ "on 1 48 100", "off 1 48" }));   // ended when the strip lost the keys
    panel.reset();

    ASSERT_TRUE (runMessageLoopUntil ([this] { return strip().hasKeyboardFocus (false); }));
    EXPECT_TRUE (typeThroughTheWindow (shiftZ));
    const auto heard = listen();
    EXPECT_EQ (notesOf (heard), lines ({ "on 1 48 100", "off 1 48" }));
    expectEveryNoteEnded (heard, "after the panel");
}

TEST_F (KeyboardWindowTest, TheWindowLosingTheFocusEndsEveryHeldNote)
{
    ASSERT_TRUE (runMessageLoopUntil ([this] { return strip().hasKeyboardFocus (false); }));
    pressPianoKey (0);
    EXPECT_TRUE (peer().handleKeyPress (shiftX));

    peer().handleFocusLoss();
    auto heard = listen();
    EXPECT_EQ (notesOf (heard), lines ({ "on 1 48 100", "on 1 50 100", "off 1 50", "off 1 48" }));
    expectEveryNoteEnded (heard, "focus lost");

    // The releases that come later send nothing.
    releasePiano();
    peer().handleKeyUpOrDown (false);
    EXPECT_TRUE (notesOf (listen()).isEmpty());
}

TEST_F (KeyboardWindowTest, ClosingTheWindowEndsEveryHeldNote)
{
    pressPianoKey (0);
    EXPECT_TRUE (strip().keyPressed (shiftX));
    closeWindow();

    // Which of the two ends first follows where the keys were when the window
    // went, which a window manager decides: what matters is that both end.
    const auto heard = listen();
    const auto notes = notesOf (heard);
    ASSERT_EQ (notes.size(), 4) << notes.joinIntoString (", ").toStdString();
    EXPECT_EQ (notes[0], "on 1 48 100");
    EXPECT_EQ (notes[1], "on 1 50 100");
    auto offs = juce::StringArray { notes[2], notes[3] };
    offs.sort (false);
    EXPECT_EQ (offs, lines ({ "off 1 48", "off 1 50" }));
    expectEveryNoteEnded (heard, "window closed");
    EXPECT_EQ (countComputerKeyNotes (bed.model()), 0);
}

TEST_F (KeyboardWindowTest, NotesEndBeforeThePortClosesWhenTheHostDeletesEditorAndProcessor)
{
    pressPianoKey (0);
    EXPECT_TRUE (strip().keyPressed (shiftX));
    closeWindow();
    bed.processor.reset();

    // Wait for the note offs; fails only when nothing more arrives.
    for (;;)
    {
        const auto heard = bed.synth.getHeard();
        const auto notes = notesOf (heard);

        if (notes.contains ("off 1 48") && notes.contains ("off 1 50"))
        {
            expectEveryNoteEnded (heard, "editor and processor deleted");
            break;
        }

        ASSERT_TRUE (bed.synth.waitForHeard (heard.sysEx.size() + heard.channelMessages.size() + 1, midiWaitMs))
            << notes.joinIntoString (", ").toStdString();
    }
}
