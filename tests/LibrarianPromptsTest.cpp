// The librarian's buttons, its text prompt and the box that stores the
// program being edited into an entry of the Program Bank.
#include "WidgetTestSupport.h"
#include "support/EditorTestBed.h"

#include "librarian/LibBut.h"
#include "librarian/TextPrompts.h"

#include <gtest/gtest.h>

using namespace karvex;
using widget_test::mouseAt;

namespace
{
// Turns every callback of the three listener interfaces into one line of text, prefixed with the
// recorder's name. Recorders that share a log therefore show the order of calls between listeners
// as well as their arguments.
struct PromptRecorder : LibButListener, textmsgListener, textSetCurListener
{
    explicit PromptRecorder (juce::String n, juce::StringArray& l) : name (std::move (n)), log (l) {}

    void libButClicked (LibBut*, int id) override     { log.add (name + " click " + juce::String (id)); }
    void libButEntered (LibBut*, int id) override     { log.add (name + " enter " + juce::String (id)); }
    void libButExited (LibBut*, int id) override      { log.add (name + " exit " + juce::String (id)); }
    void textMsgOk (int r, int v) override            { log.add (name + " ok " + juce::String (r) + " " + juce::String (v)); }
    void textMsgNo (int r, int v) override            { log.add (name + " no " + juce::String (r) + " " + juce::String (v)); }
    void textMsgCancel (int r, int v) override        { log.add (name + " cancel " + juce::String (r) + " " + juce::String (v)); }
    void setCurrentOk (int e) override                { log.add (name + " setOk " + juce::String (e)); }
    void setCurrentCancel() override                  { log.add (name + " setCancel"); }

    juce::String name;
    // A reference to the test's array, which must outlive the recorder; clearing it empties the
    // record for all recorders at once.
    juce::StringArray& log;
};

// Each test gets a fresh bed and an empty log. Prompts and buttons are locals of the test body, so
// they are destroyed before the bed whose processor they were given.
class LibrarianPrompts : public ::testing::Test
{
protected:
    // The bed keeps ownership; the pointer is good for as long as the fixture lives.
    KarvexAudioProcessor* proc() { return bed.processor.get(); }

    EditorTestBed bed;
    juce::StringArray log;
};
}

TEST_F (LibrarianPrompts, ButtonReportsAtThePressWithAnyButtonAndCallsEachListenerOnceLastAddedFirst)
{
    LibBut button ("LOAD", 1211, 12.0f);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 60, 40));

    PromptRecorder first ("first", log), second ("second", log);
    button.addListener (&first);
    button.addListener (&second);
    // Adding the same listener again must neither double its calls nor move it: were it moved to
    // the end, "first" would be logged before "second".
    button.addListener (&first);

    button.mouseDown (mouseAt (button, 5, 5, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (log, juce::StringArray ({ "second click 1211", "first click 1211" }));

    log.clear();
    button.mouseUp (mouseAt (button, 5, 5));
    EXPECT_TRUE (log.isEmpty()) << "a release reports nothing";

    button.mouseEnter (mouseAt (button, 5, 5));
    // x 70 lies beyond the 60-pixel width, as the pointer does when it leaves.
    button.mouseExit (mouseAt (button, 70, 5));
    EXPECT_EQ (log, juce::StringArray ({ "second enter 1211", "first enter 1211", "second exit 1211", "first exit 1211" }));
}

TEST_F (LibrarianPrompts, ButtonDrawsItsCaptionInItsColour)
{
    LibBut button ("SAVE", 1209, 12.0f);
    button.setBounds (0, 0, 100, 34);
    const auto image = widget_test::render (button);

    int captionPixels = 0;

    // The scan covers y 5 to 28, the 24 rows of a body centred in a height of 34: (34 - 24) / 2 =
    // 5. Glyph edges are blended with the body, so the test asks for a handful of near matches and
    // not an exact count.
    for (int y = 5; y < 29; ++y)
        for (int x = 20; x < 80; ++x)
            if (widget_test::near (image.getPixelAt (x, y), juce::Colour (LibBut::captionColour), 12))
                ++captionPixels;

    EXPECT_GT (captionPixels, 5) << "the caption is drawn in 0xfff7f7f7";
    EXPECT_GT (image.getPixelAt (50, 6).getAlpha(), 0) << "the body fills the row from y 5";
    EXPECT_EQ (image.getPixelAt (50, 2).getAlpha(), 0) << "nothing above the 24-high body";
}

TEST_F (LibrarianPrompts, PromptLaysOutItsRowByTheNoButtonAndCentresALoneButton)
{
    struct Case
    {
        const char* what;
        int width;
        juce::String ok, no, cancel;
        int category;
        int okX, noX, cancelX, rowY;    // -1: hidden
    };

    // Buttons are 100 wide with gaps of 20. Three take 340, so at width 600 the row starts at (600
    // - 340) / 2 = 130 and goes on at 250 and 370. OK and Cancel take 220 and start at 190. A lone
    // button starts at (600 - 100) / 2 = 250, or at 450 when the width is 1000. A category of 0 or
    // more moves the row down by 20, from 116 to 136.
    const Case cases[] = {
        { "question", 600, "YES", "NO", "CANCEL", -1, 130, 250, 370, 116 },
        { "no NO caption", 600, "OK", "", "Cancel", -1, 190, -1, 310, 116 },
        { "manager page", 1000, "OK", "", "CANCEL", -1, 390, -1, 510, 116 },
        { "hidden OK keeps its place, Cancel alone is centred", 600, "", "", "Cancel", -1, -1, -1, 250, 116 },
        { "OK alone is centred", 1000, "OK", "", "", -1, 450, -1, -1, 116 },
        { "NO alone is centred", 1000, "", "OK", "", -1, -1, 450, -1, 116 },
        { "category box", 600, "OK", "", "CANCEL", 3, 190, -1, 310, 136 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TextInputCont prompt (proc());
        prompt.setSize (c.width, 400);
        // setPrompt takes the captions as cancel, OK, NO, while the table lists them as OK, NO,
        // cancel.
        prompt.setPrompt ("Rename", "name", c.cancel, c.ok, c.no, c.category, 1203, 7);

        auto check = [&] (LibBut& b, int x)
        {
            EXPECT_EQ (b.isVisible(), x >= 0) << b.caption.toStdString();
            EXPECT_EQ (b.getY(), c.rowY);

            if (x >= 0)
            {
                EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (x, c.rowY, 100, 34));
            }
        };

        if (c.okX >= 0)
            check (*prompt.okButton, c.okX);
        else
            EXPECT_FALSE (prompt.okButton->isVisible());

        if (c.cancelX >= 0)
            check (*prompt.cancelButton, c.cancelX);
        else
            EXPECT_FALSE (prompt.cancelButton->isVisible());

        if (c.noX >= 0)
            check (*prompt.noButton, c.noX);
        else
            EXPECT_FALSE (prompt.noButton->isVisible());

        // A hidden OK is still placed as the row's first button. With Cancel alone at width 600 it
        // sits at (600 - 220) / 2 = 190; with NO alone at width 1000 it sits at (1000 - 340) / 2 =
        // 330.
        if (c.okX < 0)
        {
            EXPECT_EQ (prompt.okButton->getX(), (c.width - (c.noX >= 0 ? 340 : 220)) / 2);
        }

        EXPECT_EQ (prompt.messageLabel->getBounds(), juce::Rectangle<int> (20, 24, c.width - 40, 30)) << "one line";

        EXPECT_EQ (prompt.editor->getBounds(), juce::Rectangle<int> ((c.width - 280) / 2, 64, 280, 24));
        EXPECT_EQ (prompt.categoryBox.shown, c.category >= 0);
    }
}

TEST_F (LibrarianPrompts, CategoryBoxShowsTheNameAndItsMenuSetsTheCategory)
{
    // The variant selects the set of category names: index 3 is BRASS under variant 0 and PAD/AIRY
    // under variant 1.
    bed.model().parameterTable.modelVariant = 0;
    TextInputCont prompt (proc());
    prompt.setPrompt ("Rename A:", "A", "CANCEL", "OK", "", 3, 1203, 0);
    EXPECT_EQ (prompt.categoryName, "BRASS");

    // The prompt is painted before the box's place is read. The expected x of 160 is (600 - 280) /
    // 2, in line with the editor of a prompt 600 wide.
    widget_test::render (prompt);
    EXPECT_EQ (prompt.categoryBox.x, 160);
    EXPECT_EQ (prompt.categoryBox.y, 94);
    EXPECT_EQ (prompt.categoryBox.width, 280);

    prompt.mouseDown (mouseAt (prompt, 160, 100));
    EXPECT_TRUE (bed.menus->shown.empty()) << "the box's edge is outside it";

    // The answer has to be queued before the press that opens the menu. Item ids are one above the
    // category, so 6 chooses category 5.
    bed.menus->answerNext (6);
    prompt.mouseDown (mouseAt (prompt, 161, 100));
    ASSERT_EQ (bed.menus->shown.size(), 1u);
    EXPECT_EQ (bed.menus->targets[0].getComponent(), prompt.editor.get());
    EXPECT_EQ (prompt.category, 5);
    EXPECT_EQ (prompt.categoryName, "PIANO");

    // No answer is queued this time, so the menu opens and is dismissed. It still counts as shown,
    // which is why the last check of this test expects two menus.
    prompt.mouseDown (mouseAt (prompt, 200, 100));   // dismissed
    EXPECT_EQ (prompt.category, 5);

    bed.model().parameterTable.modelVariant = 1;
    prompt.setPrompt ("Rename A:", "A", "CANCEL", "OK", "", 3, 1203, 0);
    EXPECT_EQ (prompt.categoryName, "PAD/AIRY");

    // Category -1 hides the box; the press below lands where the box stood before.
    prompt.setPrompt ("Sure?", "", "CANCEL", "OK", "", -1, 1, 0);
    prompt.mouseDown (mouseAt (prompt, 300, 100));
    EXPECT_EQ (bed.menus->shown.size(), 2u) << "a hidden box opens no menu";
}

TEST_F (LibrarianPrompts, PromptReportsTheLastRequestAndStaysUntilDismissed)
{
    TextInputCont prompt (proc());
    PromptRecorder owner ("owner", log);
    prompt.addListener (&owner);
    prompt.setVisible (true);

    prompt.setPrompt ("First", "", "CANCEL", "OK", "NO", -1, 1, 2);
    // The second request replaces the first one's numbers, so no button may report 1 and 2 any
    // more.
    prompt.setPrompt ("Second", "", "CANCEL", "OK", "NO", -1, 1203, 42);

    // The handlers are called directly, one after another. A press reports but does not close the
    // prompt; whoever owns it has to call dismiss.
    for (auto* b : { prompt.okButton.get(), prompt.noButton.get(), prompt.cancelButton.get() })
        b->mouseDown (mouseAt (*b, 5, 5));

    EXPECT_EQ (log, juce::StringArray ({ "owner ok 1203 42", "owner no 1203 42", "owner cancel 1203 42" }));
    EXPECT_TRUE (prompt.isVisible());
    // Returning false leaves the Return key unused, so JUCE can offer it to the parent components.
    EXPECT_FALSE (prompt.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));

    prompt.dismiss();
    EXPECT_FALSE (prompt.isVisible());
    // Besides being hidden, a dismissed prompt is parked at negative coordinates, outside its
    // parent's area.
    EXPECT_EQ (prompt.getBounds(), juce::Rectangle<int> (-100, -100, 50, 50));
}

TEST_F (LibrarianPrompts, SetCurrentBoxTakesTheEditBufferNameAndTheHostsEntry)
{
    auto& model = bed.model();
    auto& table = model.parameterTable;
    TextSetCurCont box (proc());

    // Writes the name as character codes into parameters 0 to 11. The text must have at least 12
    // characters, hence the padding spaces, or the loop would read past its end. The cast through
    // unsigned char keeps codes above 127 from turning negative.
    auto setName = [&table] (const char* name)
    {
        for (int i = 0; i < 12; ++i)
            table.setValue (i, (int) (unsigned char) name[i]);
    };

    // With no host program chosen (-1), refresh settles on entry 0 and writes that back to the
    // model. The replace text counts from 1, so entry 0 reads "1" and entry 41 reads "42".
    model.currentHostProgram = -1;
    setName ("---Init     ");
    box.refresh();
    EXPECT_EQ (box.editor->getText(), "Untitled");
    EXPECT_EQ (model.currentHostProgram.get(), 0);
    EXPECT_EQ (box.selectedEntry, 0);
    EXPECT_EQ (box.replaceText, "1    " + model.programBank->getProgramName (0));

    setName ("            ");
    box.refresh();
    EXPECT_EQ (box.editor->getText(), "") << "twelve spaces are not empty until trimmed";

    setName ("Brass Lead  ");
    model.currentHostProgram = 41;
    box.refresh();
    EXPECT_EQ (box.editor->getText(), "Brass Lead");
    EXPECT_EQ (box.replaceText, "42    " + model.programBank->getProgramName (41));

    // The replace menu: all 300 entries; entry 299 chosen.
    box.setSize (600, 400);
    // setSize calls resized only when the size changes, so the explicit call lays the box out even
    // if it already was 600 by 400.
    box.resized();
    // The menu id is the entry plus 1000: 1299 gives entry 299, the last of the 300.
    bed.menus->answerNext (1299);
    box.mouseDown (mouseAt (box, 300, 150));
    ASSERT_EQ (bed.menus->shown.size(), 1u);
    EXPECT_EQ (bed.menus->placements[0], MenuPlacement::atMouse);
    EXPECT_EQ (bed.menus->shown[0].getNumItems(), 300);
    EXPECT_EQ (box.selectedEntry, 299);
    EXPECT_EQ (box.replaceText, "300    " + model.programBank->getProgramName (299));

    box.mouseDown (mouseAt (box, 160, 150));   // the box's edge
    EXPECT_EQ (bed.menus->shown.size(), 1u);

    PromptRecorder owner ("owner", log);
    box.addListener (&owner);
    // OK reports the entry picked in the menu, 299, and not the host's entry 41 that refresh had
    // put there.
    box.okButton->mouseDown (mouseAt (*box.okButton, 5, 5));
    box.cancelButton->mouseDown (mouseAt (*box.cancelButton, 5, 5));
    EXPECT_EQ (log, juce::StringArray ({ "owner setOk 299", "owner setCancel" }));
    EXPECT_EQ (box.okButton->getBounds(), juce::Rectangle<int> (190, 256, 100, 34));
    EXPECT_EQ (box.cancelButton->getBounds(), juce::Rectangle<int> (310, 256, 100, 34));
}
