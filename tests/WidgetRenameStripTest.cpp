// The rename box (layout, the 12-character field of a program name, Return, deletion from a
// click) and the window strip (the close cross, reporting on every release).
#include "ui/widgets/RenameCnt.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/WinMovCan.h"
#include "ui/widgets/ZysBut.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using karvex::RenameCnt;
using karvex::SkinPicture;
using karvex::SkinPictures;
using karvex::WinMovCan;
using karvex::WinToolZone;
using karvex::winToolListener;
using karvex::ZysBut;
using karvex::zysbutListener;
using namespace widget_test;

namespace
{
struct ClickLog : zysbutListener
{
    // The button pointer is only stored and never followed, so an entry may outlive its button.
    void buttonClicked (ZysBut* b, int id) override { clicks.push_back ({ b, id }); }
    std::vector<std::pair<ZysBut*, int>> clicks;
};

// The character serves both as the key code and as the typed text, and the text is what an editor
// inserts.
juce::KeyPress typed (juce::juce_wchar c) { return juce::KeyPress (c, juce::ModifierKeys(), c); }
}

//==============================================================================
TEST (RenameCnt, LaysOutTheFieldAndBothButtons)
{
    RenameCnt box (582, 24, 300, "Glass Choir");

    // The caller gives position and width, and the height is always 56: 30 for the field, a gap of
    // 2, 18 for the buttons and 6 left below them.
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (582, 24, 300, 56));
    EXPECT_EQ (box.editor->getBounds(), juce::Rectangle<int> (0, 0, 300, 30));
    // OK is aligned to the right edge, 300 - 50 = 250, while Cancel starts at the left edge.
    EXPECT_EQ (box.okButton->getBounds(), juce::Rectangle<int> (250, 32, 50, 18));
    EXPECT_EQ (box.cancelButton->getBounds(), juce::Rectangle<int> (0, 32, 50, 18));

    // The whole line fits inside the field's border, descenders included:
    // the field draws a line only as deep as its font says it reaches.
    const auto font = box.editor->getFont();
    EXPECT_EQ (font.getHeight(), 14.0f);
    EXPECT_GT (font.getDescent(), 0.0f) << font.getTypefaceName();
    // The border takes its share of the field's 30 pixels at top and bottom, and the line has to
    // fit into what remains.
    EXPECT_LE (box.editor->getTextHeight(), box.editor->getHeight() - box.editor->getBorder().getTopAndBottom());

    EXPECT_EQ (box.okButton->caption, "OK");
    EXPECT_EQ (box.okButton->getButtonId(), 1111);
    EXPECT_EQ (box.cancelButton->caption, "Cancel");
    EXPECT_EQ (box.cancelButton->getButtonId(), 1113);

    // The casts give the three pointers one common type, without which the braced list could not
    // be looped over.
    for (auto* child : { (juce::Component*) box.editor, (juce::Component*) box.okButton, (juce::Component*) box.cancelButton })
    {
        EXPECT_EQ (child->getParentComponent(), &box);
        EXPECT_TRUE (child->isVisible());
    }

    EXPECT_EQ (box.editor->getText(), "Glass Choir");
    EXPECT_FALSE (box.editor->isMultiLine());
    EXPECT_FALSE (box.editor->isReadOnly());
    EXPECT_FALSE (box.editor->getReturnKeyStartsNewLine());
    EXPECT_TRUE (box.editor->isCaretVisible());
    EXPECT_TRUE (box.editor->isPopupMenuEnabled());
}

TEST (RenameCnt, BlackShowsBetweenAndBelowTheButtons)
{
    RenameCnt box (0, 0, 300, "");
    const auto image = render (box);

    // The buttons cover x 0-49 and x 250-299, so this block lies in the gap between them and
    // reaches down to the box's lower edge.
    EXPECT_TRUE (regionIs (image, { 60, 32, 180, 24 }, juce::Colour (0xff000000), 0));
    // The buttons end at y 49, so these rows are free across the whole width.
    EXPECT_TRUE (regionIs (image, { 0, 51, 300, 5 }, juce::Colour (0xff000000), 0));

    // The buttons draw their faces over it.
    const auto face = SkinPictures::load (SkinPicture::buttonFace18);
    // Only the outermost two columns are compared, since the caption may cover the face further
    // in.
    EXPECT_TRUE (regionMatches (image, { 0, 32, 2, 18 }, face, { 0, 0 }));
    // The button is 50 pixels wide, yet its right edge shows columns 98 and 99 of the picture. The
    // right end is taken from the picture's own right end and not from column 48.
    EXPECT_TRUE (regionMatches (image, { 298, 32, 2, 18 }, face, { 98, 0 }));
}

TEST (RenameCnt, TheFieldRefusesAThirteenthCharacter)
{
    RenameCnt box (0, 0, 300, "");
    auto& field = *box.editor;

    // Types the letters a to l, which fills the field exactly to its limit of 12.
    for (int i = 0; i < 12; ++i)
        field.keyPressed (typed ('a' + i));

    EXPECT_EQ (field.getText(), "abcdefghijkl");

    field.keyPressed (typed ('Z'));
    // Text inserted in one piece meets the same limit as single keys, so neither way gets past it.
    field.insertTextAtCaret ("XY");
    EXPECT_EQ (field.getText(), "abcdefghijkl");

    // Replacing a selection stays within the limit too.
    field.setHighlightedRegion ({ 0, 2 });
    field.insertTextAtCaret ("123");
    // Replacing two of the twelve characters leaves ten, so only two of the three new ones fit. A
    // limit that ignored the selection would have refused them all and left ten.
    EXPECT_EQ (field.getText().length(), 12);
}

TEST (RenameCnt, AGivenNameLongerThanTwelveIsCut)
{
    RenameCnt box (0, 0, 300, "Glassy Night Pad");
    // The name has 16 characters and its first 12 are kept, the space among them.
    EXPECT_EQ (box.editor->getText(), "Glassy Night");
}

TEST (RenameCnt, ReturnNeitherBreaksTheLineNorConfirms)
{
    RenameCnt box (0, 0, 300, "Pad");
    ClickLog owner;
    // Listening to both buttons makes a click from either one show up in the log, so an empty log
    // means that Return pressed neither.
    box.okButton->addListener (&owner);
    box.cancelButton->addListener (&owner);

    // With the caret at the end, a line break would be added after the name and show in the text.
    box.editor->moveCaretToEnd();
    box.editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    EXPECT_EQ (box.editor->getText(), "Pad");
    EXPECT_TRUE (owner.clicks.empty());
}

TEST (RenameCnt, TheOwnerMayDeleteTheBoxFromEitherButton)
{
    // Run under AddressSanitizer this shows that deleting the box, and with it
    // the clicked button, from the click touches nothing freed.
    struct Owner : zysbutListener
    {
        // The owner holds the box by a plain pointer, and the click handler is what deletes it.
        // Every open() therefore has to be followed by a click before the next one, or the earlier
        // box would leak.
        RenameCnt* box = nullptr;
        juce::String newName;
        int clicks = 0;

        void open (const juce::String& name)
        {
            box = new RenameCnt (10, 20, 300, name);
            box->okButton->addListener (this);
            box->cancelButton->addListener (this);
        }

        void buttonClicked (ZysBut* b, int) override
        {
            ++clicks;

            // The name has to be read before the box is deleted, because the editor goes with it.
            // Cancel skips this and leaves newName alone.
            if (b == box->okButton)
                newName = box->editor->getText();

            // The clicked button is a child of the box, so it is destroyed while its own click is
            // still being handled. The button must not touch its members after telling its
            // listener.
            delete box;
            box = nullptr;
        }
    } owner;

    owner.open ("Glass Choir");
    owner.box->editor->setText ("Bright Pad");
    click (*owner.box->okButton, 10, 9, 10, 9);
    EXPECT_EQ (owner.box, nullptr);
    EXPECT_EQ (owner.newName, "Bright Pad");

    owner.open ("Glass Choir");
    click (*owner.box->cancelButton, 10, 9, 10, 9);
    EXPECT_EQ (owner.box, nullptr);
    // Still the name from the first round, so Cancel passed nothing on.
    EXPECT_EQ (owner.newName, "Bright Pad");
    EXPECT_EQ (owner.clicks, 2);
}

//==============================================================================
namespace
{
struct ZoneLog : winToolListener
{
    // Several logs can share one vector, and the number tells them apart. The vector is held by
    // reference and has to outlive them.
    ZoneLog (std::vector<std::pair<int, int>>& l, int n) : log (l), number (n) {}
    void winToolClicked (WinMovCan* s, int zone) override
    {
        source = s;
        log.push_back ({ number, zone });
    }

    std::vector<std::pair<int, int>>& log;
    int number;
    WinMovCan* source = nullptr;
};
}

TEST (WinMovCan, DrawsOnlyTheUpperCloseCross)
{
    WinMovCan strip;
    EXPECT_EQ (strip.getWidth(), 17);
    EXPECT_EQ (strip.getHeight(), 30);

    const auto picture = SkinPictures::load (SkinPicture::windowTools);
    ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 54, 30));

    const auto image = render (strip);
    // The cross is taken from x 36 of the 54 pixel wide picture, and only its upper 15 rows are
    // drawn.
    EXPECT_TRUE (regionMatches (image, { 0, 0, 17, 15 }, picture, { 36, 0 }, 0));
    // The lower half of the strip stays transparent although the picture is 30 pixels high.
    EXPECT_TRUE (regionIs (image, { 0, 15, 17, 15 }, juce::Colours::transparentBlack, 0));
}

TEST (WinMovCan, EveryReleaseEndingAPressReportsCloseWhereverThePointerIs)
{
    std::vector<std::pair<int, int>> log;
    ZoneLog owner (log, 1);
    WinMovCan strip;
    strip.addListener (&owner);

    const struct { int x, y; juce::ModifierKeys mods; } releases[] = {
        { 8, 7, juce::ModifierKeys::leftButtonModifier },
        { 300, -40, juce::ModifierKeys::leftButtonModifier },    // dragged away before the release
        { 8, 7, juce::ModifierKeys::rightButtonModifier },
        { 8, 7, juce::ModifierKeys::middleButtonModifier },
    };

    for (const auto& r : releases)
    {
        log.clear();
        // The press is the same inside point each time, and only the release position and the
        // mouse button vary.
        strip.mouseDown (mouseAt (strip, 8, 7, r.mods));
        EXPECT_TRUE (log.empty());   // the strip acts on the release

        strip.mouseDrag (mouseAt (strip, r.x, r.y, r.mods));
        strip.mouseUp (mouseAt (strip, r.x, r.y, r.mods));

        // Fatal on failure, because the lines below read the first entry and an empty log has
        // none.
        ASSERT_EQ (log.size(), 1u);
        EXPECT_EQ (log[0].second, WinToolZone::Close);
        EXPECT_EQ (log[0].second, 122);
        EXPECT_EQ (owner.source, &strip);
    }
}

TEST (WinMovCan, ListenersAddedOnceAndToldLastFirstAlsoByReportZone)
{
    std::vector<std::pair<int, int>> log;
    ZoneLog a (log, 1), b (log, 2);
    WinMovCan strip;
    strip.addListener (&a);
    strip.addListener (&b);
    // Adding a listener again changes nothing. Had it moved the first one to the end, the order
    // below would be 1, 2 and not 2, 1.
    strip.addListener (&a);

    strip.reportZone (WinToolZone::Close);
    EXPECT_EQ (log, (std::vector<std::pair<int, int>> { { 2, 122 }, { 1, 122 } }));

    log.clear();
    // The direct call reaches both listeners as well, like reportZone above.
    strip.sendWinToolClicked (WinToolZone::Close);
    EXPECT_EQ (log.size(), 2u);
}

TEST (WinMovCan, TheMainWindowMayDeleteTheStripFromTheReport)
{
    struct Closer : winToolListener
    {
        WinMovCan* strip = nullptr;
        void winToolClicked (WinMovCan* s, int) override
        {
            EXPECT_EQ (s, strip);
            // This runs inside the strip's own mouseUp, so the strip must not use its members once
            // the listener has returned.
            delete strip;
            strip = nullptr;
        }
    } closer;

    closer.strip = new WinMovCan();
    closer.strip->addListener (&closer);
    // A second pointer is needed because closer.strip becomes null during mouseUp. After that call
    // it points to a deleted strip and is not used again.
    auto* s = closer.strip;
    s->mouseDown (mouseAt (*s, 5, 5));
    s->mouseUp (mouseAt (*s, 5, 5));
    EXPECT_EQ (closer.strip, nullptr);
}
