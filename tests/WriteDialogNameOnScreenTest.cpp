// The write dialog's rename box typed into as a musician types: the window on
// the display, every click and key through its peer. A name takes only the
// characters a program name holds, so the name the field and the display
// show is, to the byte, the name WRITE stores.
#include "support/EditorTestBed.h"
#include "support/HostWindow.h"
#include "support/MessageLoop.h"

#include "model/Bank_Program.h"
#include "ui/editor/WriteSnd.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
class WriteDialogNameOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bed.synth.setFaults ({ true });   // nothing answers that would change the program
        bed.openEditor();
        bed.main().closeAboutPanel();
        bed.drain();
        window = showInHostWindow (bed.getEditor(), { 0, 0 }, true);
    }

    void TearDown() override
    {
        window->clearContentComponent();
        window.reset();
        bed.closeEditor();
    }

    juce::ComponentPeer& peer()    { return *window->getPeer(); }

    void clickThroughPeer (juce::Component& c, juce::Point<int> at)
    {
        ASSERT_TRUE (c.isShowing());
        const auto p = peer().getComponent().getLocalPoint (&c, at).toFloat();
        clickTime += 5000;   // never a double click with the one before

        for (auto [mods, dt] : { std::pair { juce::ModifierKeys(), 0 },
                                 std::pair { juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 10 },
                                 std::pair { juce::ModifierKeys(), 20 } })
            peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                     juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation, clickTime + dt);

        bed.drain();
    }

    void clickThroughPeer (juce::Component& c)    { clickThroughPeer (c, c.getLocalBounds().getCentre()); }

    /** Opens the rename box by a click on the display's name and types text
        into it, key by key, once the window and the field have the keys. */
    void typeNewName (const juce::String& text)
    {
        auto& dialog = *bed.main().writeDialog;

        ASSERT_TRUE (waitUntilWindowHasKeys (peer())) << "the window never got the keys";

        clickThroughPeer (dialog.writeDisplay, { 40, 30 });
        ASSERT_TRUE (dialog.isRenaming);
        auto& field = *dialog.renameBox->editor;

        ASSERT_TRUE (runMessageLoopUntil ([&]
        {
            if (! field.hasKeyboardFocus (true))
                clickThroughPeer (field);

            return field.hasKeyboardFocus (true);
        })) << "the field never got the keys";

        peer().handleKeyPress (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
        peer().handleKeyPress (juce::KeyPress (juce::KeyPress::deleteKey));

        for (auto c : text)
            peer().handleKeyPress (juce::KeyPress ((int) c, juce::ModifierKeys(), c));

        bed.drain();
    }

    EditorTestBed bed;
    std::unique_ptr<juce::DocumentWindow> window;
    juce::int64 clickTime = juce::Time::currentTimeMillis();
};
} // namespace

TEST_F (WriteDialogNameOnScreen, TheNameShownIsTheNameStored)
{
    struct Case { const char* typed; const char* shown; };
    const Case cases[] = {
        { "Caf\xc3\xa9 \xc3\xbc" "ber", "Caf ber" },          // letters no name holds are not taken
        { "\xc3\x84rger \xc3\xbc" "ber ~1!", "rger ber ~1!" }, // the twelve others are all kept
        { "Glassy Night Pad", "Glassy Night" },               // twelve characters at most
    };

    for (const auto& c : cases)
    {
        const auto typed = juce::String::fromUTF8 (c.typed);
        SCOPED_TRACE (typed);
        constexpr int slot = 211;

        bed.main().toggleWriteDialog();
        bed.drain();
        ASSERT_TRUE (bed.main().writeDialogOpen);
        auto& dialog = *bed.main().writeDialog;
        dialog.slotGrid.selectRow (slot);
        ASSERT_EQ (dialog.writeDisplay.programNumber, slot);

        typeNewName (typed);

        if (::testing::Test::HasFatalFailure())
            return;

        EXPECT_EQ (dialog.renameBox->editor->getText(), c.shown) << "the field";
        clickThroughPeer (*dialog.renameBox->okButton);
        EXPECT_EQ (dialog.writeDisplay.name, c.shown) << "the display";

        clickThroughPeer (dialog.writeButton);
        EXPECT_FALSE (bed.main().writeDialogOpen);

        const auto record = bed.model().workingBank->getProgram (slot);
        const auto stored = juce::String (juce::CharPointer_ASCII ((const char*) record.data()), (size_t) Bank_Program::nameLength);
        EXPECT_EQ (stored, juce::String (c.shown).paddedRight (' ', Bank_Program::nameLength)) << "the working bank";
        EXPECT_EQ (bed.model().parameterTable.getProgramName(), stored) << "the edit buffer";
    }
}
