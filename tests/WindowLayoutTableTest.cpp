// Every state of the window at every width and zoom: what the state shows
// lies inside the window, the buttons of the panel in front are hit at their
// centres, and nothing of a panel the state hides takes a click.
#include "WindowDriving.h"

#include "librarian/BankComp.h"
#include "model/EditorGeometry.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/MsgCont.h"
#include "ui/editor/ProgBar.h"
#include "ui/editor/WriteSnd.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panels/EditorPanel.h"
#include "ui/widgets/ZyBut.h"
#include "ui/widgets/ZysBut.h"
#include "ui/widgets/ZysResor.h"

#include <gtest/gtest.h>

using namespace karvex;
using namespace karvex::windowdriving;

namespace
{
// Puts one open window into a state, resizes it, and checks by geometry and hit testing that the
// state can be used. The table test sets keyboard, width and zoom, calls open(), runs checkState()
// at each width and then close(); frontOf() and requiredButtonsOf() tell the check what to look
// at. The states of a test share the window and its model, and several are entered by toggles, so
// one has to be closed before the next is opened. The remaining tests measure heights, a magnified
// section and painted pixels directly.
enum class LayoutTableState { programPage, keyboardShown, bankView, writeDialog, writeDialogWithKeys,
                              midiSetup, progressBox, messageBox };

const char* layoutTableName (LayoutTableState s)
{
    switch (s)
    {
        case LayoutTableState::programPage:         return "program page";
        case LayoutTableState::keyboardShown:       return "keyboard shown";
        case LayoutTableState::bankView:            return "bank view";
        case LayoutTableState::writeDialog:         return "write dialog";
        case LayoutTableState::writeDialogWithKeys: return "write dialog, keyboard shown";
        case LayoutTableState::midiSetup:           return "MIDI setup page";
        case LayoutTableState::progressBox:         return "progress box";
        case LayoutTableState::messageBox:          return "message box";
    }
    return "?";
}

// Subclasses of the three classes match too. A button of some other class would be searched for
// children instead of being hit-tested.
bool layoutTableIsButton (juce::Component& c)
{
    return dynamic_cast<ZysBut*> (&c) != nullptr || dynamic_cast<ZyBut*> (&c) != nullptr
        || dynamic_cast<juce::Button*> (&c) != nullptr;
}

// Walks the tree depth first and stops at a button, so parts inside a button are not listed on
// their own. An invisible or empty child is dropped with its whole subtree. Results are appended
// to out, which lets checkState() gather the buttons of two panels in one array.
void layoutTableCollectButtons (juce::Component& c, juce::Array<juce::Component*>& out)
{
    for (auto* child : c.getChildren())
    {
        if (! child->isVisible() || child->getBounds().isEmpty())
            continue;

        if (layoutTableIsButton (*child))
            out.add (child);
        else
            layoutTableCollectButtons (*child, out);
    }
}

class WindowLayoutTableTest : public OpenWindowTest
{
protected:
    bool keysShown()   { return bed.model().keyboardShown; }

    // The command flips the keyboard, so it is sent only when the model disagrees with the wanted
    // value.
    void setKeyboardShown (bool shown)
    {
        if (keysShown() != shown)
            main().runAppBarCommand (AppBar::keysId, main().appBar.get());
        bed.drain();
    }

    // Settles the keyboard first, then opens what the state adds. The bank, write and MIDI calls
    // are toggles: with the state already open they would close it. The program page and keyboard
    // states need nothing more and take the default.
    void open (LayoutTableState s)
    {
        setKeyboardShown (s == LayoutTableState::keyboardShown || s == LayoutTableState::writeDialogWithKeys);

        switch (s)
        {
            case LayoutTableState::bankView:            main().toggleBankList(); break;
            case LayoutTableState::writeDialog:
            case LayoutTableState::writeDialogWithKeys: main().toggleWriteDialog(); break;
            case LayoutTableState::midiSetup:           main().toggleMidiSetup(); break;
            case LayoutTableState::progressBox:         main().startBankTransfer (100); break;
            case LayoutTableState::messageBox:          main().showMessage ("Checked at every size"); break;
            default: break;
        }

        bed.drain();
    }

    // Undoes open() except for the keyboard, which stays as it is until the next
    // setKeyboardShown().
    void close (LayoutTableState s)
    {
        switch (s)
        {
            case LayoutTableState::bankView:            main().closeBankList(); break;
            case LayoutTableState::writeDialog:
            case LayoutTableState::writeDialogWithKeys: main().closeWriteDialog(); break;
            case LayoutTableState::midiSetup:           main().closeMidiSetup(); break;
            case LayoutTableState::progressBox:         main().stopBankTransfer(); break;
            case LayoutTableState::messageBox:          main().msgButtonClicked (0, MsgCont::okButtonId); break;
            default: break;
        }

        bed.drain();
    }

    /** The panel whose buttons the state offers, and those it hides. */
    juce::Component* frontOf (LayoutTableState s)
    {
        switch (s)
        {
            case LayoutTableState::programPage:         return main().editorPanel.get();
            case LayoutTableState::keyboardShown:       return main().keyboardPanel.get();
            case LayoutTableState::bankView:            return main().bankListView.get();
            case LayoutTableState::writeDialog:
            case LayoutTableState::writeDialogWithKeys: return main().writeDialog.get();
            case LayoutTableState::midiSetup:           return main().midiSetupPage.get();
            case LayoutTableState::progressBox:         return main().progressBox.get();
            case LayoutTableState::messageBox:          return main().messageBox.get();
        }
        return nullptr;
    }

    // These must lie wholly inside the window at each size, while other buttons are hit-tested
    // only if their centre is inside. The program page and keyboard states get an empty array,
    // which skips that check.
    juce::Array<juce::Component*> requiredButtonsOf (LayoutTableState s)
    {
        switch (s)
        {
            case LayoutTableState::writeDialog:
            case LayoutTableState::writeDialogWithKeys:
                return { &main().writeDialog->writeButton, &main().writeDialog->cancelButton };
            case LayoutTableState::midiSetup:
                return { main().midiSetupPage->okButton.get() };
            case LayoutTableState::progressBox: return { main().progressBox->cancelButton };
            case LayoutTableState::messageBox:  return { main().messageBox->okButton };
            case LayoutTableState::bankView:    return { &main().bankListView->midiButton };
            default:                            return {};
        }
    }

    void setWidth (int w)
    {
        auto& editor = bed.getEditor();
        editor.setSize (w, editor.getHeight());
        bed.drain();
    }

    // Turns the percentage into a panel height: 50 asks for half of basePanelHeight, 150 for one
    // and a half times it. The height reached can be smaller where the display limits it.
    void zoom (int percent)
    {
        main().applyEditorScale (MainComp::zoomChosen, (float) percent / 100.0f * (float) EditorGeometry::basePanelHeight);
        bed.drain();
    }

    // Expects the state to be open and drained. An ASSERT in here leaves only this function, so
    // the caller has to ask HasFatalFailure() before going on.
    void checkState (LayoutTableState s, const juce::String& where)
    {
        auto& m = main();
        const auto window = m.getLocalBounds();
        SCOPED_TRACE ((where + " " + layoutTableName (s)).toStdString());

        // All later checks use the main component's coordinates, so it has to lie inside the
        // editor first; otherwise a panel could fit the one and still be cut off by the other.
        ASSERT_TRUE (bed.getEditor().getLocalBounds().contains (m.getBounds()));

        // What the state shows lies inside the window; the hidden keyboard
        // shows its strip at the window's foot.
        for (auto* child : m.getChildren())
        {
            if (! child->isVisible())
                continue;

            // A hidden keyboard is still a visible child that may reach below the window, so plain
            // containment does not suit it. Its top edge is checked instead: high enough to leave
            // the whole strip inside, and no higher than the bar's height.
            if (child == m.keyboardPanel.get() && ! keysShown())
            {
                EXPECT_LE (child->getY() + EditorGeometry::hiddenKeyboardStrip, window.getBottom());
                EXPECT_GE (child->getY(), EditorGeometry::barHeight);
                continue;
            }

            // Where it shows: a page scaled to fit the window is larger inside.
            EXPECT_TRUE (window.contains (child->getBoundsInParent()))
                << child->getName() << " at " << child->getBoundsInParent().toString() << " in " << window.toString();
        }

        auto* front = frontOf (s);
        ASSERT_NE (front, nullptr);
        ASSERT_TRUE (front->isVisible());

        // The buttons that act on the state or close it are inside the window.
        for (auto* b : requiredButtonsOf (s))
        {
            ASSERT_NE (b, nullptr);
            EXPECT_TRUE (b->isVisible()) << b->getName();
            // The button may sit several levels deep, so its rectangle is converted to window
            // coordinates before the comparison.
            EXPECT_TRUE (window.contains (m.getLocalArea (b, b->getLocalBounds()))) << b->getName();
        }

        // Every button of the panel in front (and of the bar while nothing
        // covers it) that lies in the window is itself at its centre.
        juce::Array<juce::Component*> buttons;
        layoutTableCollectButtons (*front, buttons);

        // The keyboard panel's controls are its wheels, strips and keys.
        if (front == m.keyboardPanel.get())
            for (auto* child : front->getChildren())
                if (child->isVisible() && ! child->getBounds().isEmpty())
                    buttons.add (child);

        if (s != LayoutTableState::midiSetup && s != LayoutTableState::progressBox && s != LayoutTableState::messageBox)
            layoutTableCollectButtons (*m.appBar, buttons);

        // An empty list would let the loop below pass without testing anything.
        ASSERT_FALSE (buttons.isEmpty());

        for (auto* b : buttons)
        {
            const auto centre = m.getLocalArea (b, b->getLocalBounds()).getCentre();

            if (! window.contains (centre))
                continue;

            // getComponentAt() returns the deepest component at the point, so a child of the
            // button counts as the button.
            auto* hit = m.getComponentAt (centre);
            EXPECT_TRUE (hit == b || (hit != nullptr && b->isParentOf (hit)))
                << b->getName() << " at " << centre.toString() << " hits "
                << (hit != nullptr ? hit->getName() : juce::String ("nothing"));
        }

        // Nothing of a hidden panel takes a click anywhere in the window.
        juce::Array<juce::Component*> hidden;
        if (s != LayoutTableState::bankView)
            hidden.add (m.bankListView.get());
        // The bank list counts as hidden in every state but its own, the editor panel only in
        // these five.
        if (s == LayoutTableState::midiSetup || s == LayoutTableState::progressBox || s == LayoutTableState::messageBox
            || s == LayoutTableState::writeDialog || s == LayoutTableState::writeDialogWithKeys)
            hidden.add (m.editorPanel.get());

        for (auto* h : hidden)
        {
            int hits = 0;
            juce::Point<int> first;

            // Samples a grid instead of each pixel: any area at least 23 wide and 17 high inside
            // the window holds a sample point. A window 454 wide is probed at x = 2, 25 and so on
            // up to 439, which makes twenty columns.
            for (int y = 2; y < window.getHeight(); y += 17)
                for (int x = 2; x < window.getWidth(); x += 23)
                    if (auto* hit = m.getComponentAt (x, y); hit != nullptr && (h == hit || h->isParentOf (hit)))
                        if (hits++ == 0)
                            first = { x, y };

            EXPECT_EQ (hits, 0) << h->getName() << " hidden, hit first at " << first.toString();
        }
    }
};
}

TEST_F (WindowLayoutTableTest, EveryStateFitsEveryWidthAndZoom)
{
    const int widths[] = { 454, 1000, 1600, 2760 };
    const int zooms[] = { 33, 100, 150 };
    const LayoutTableState states[] = { LayoutTableState::programPage, LayoutTableState::keyboardShown,
                                        LayoutTableState::bankView, LayoutTableState::writeDialog,
                                        LayoutTableState::writeDialogWithKeys, LayoutTableState::midiSetup,
                                        LayoutTableState::progressBox, LayoutTableState::messageBox };

    for (const int z : zooms)
        for (const auto s : states)
        {
            // The previous state ended at width 2760, so each one starts again from 1000. The
            // keyboard is set before the zoom so that the zoom is applied with the right part
            // below the panel; the same call inside open() then finds nothing to change.
            setKeyboardShown (s == LayoutTableState::keyboardShown || s == LayoutTableState::writeDialogWithKeys);
            setWidth (1000);
            zoom (z);
            open (s);

            // Opened at one width, then resized: the state follows.
            for (const int w : widths)
            {
                setWidth (w);
                checkState (s, juce::String (z) + "% " + juce::String (w) + " wide:");

                if (::testing::Test::HasFatalFailure())
                    return;
            }

            close (s);
        }
}

TEST_F (WindowLayoutTableTest, AZoomNeverMakesTheWindowTallerThanItsDisplay)
{
    auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (main().getScreenBounds());
    ASSERT_NE (display, nullptr);
    const int displayHeight = display->userArea.getHeight();

    for (const bool keys : { false, true })
    {
        setKeyboardShown (keys);
        zoom (150);

        const int part = keys ? main().keyboardPanel->getHeight() : EditorGeometry::hiddenKeyboardStrip;
        // The panel gets 945 unless the display is too low for it. With a part of 20, a usable
        // height of 1040 leaves 1040 - 100 - 20 = 920, so 920 is expected; from 1065 upwards it is
        // the full 945.
        const int expectedPanel = juce::jmin (945, displayHeight - 100 - part);
        EXPECT_LE (main().getHeight(), displayHeight) << "keyboard shown " << keys;
        EXPECT_NEAR (main().editorPanel->getHeight(), expectedPanel, 1) << "keyboard shown " << keys;
        EXPECT_EQ (main().keyboardPanel->getY(), main().editorPanel->getBottom());
    }
}

TEST_F (WindowLayoutTableTest, WriteDialogInASmallWindowGetsTheRoomAboveTheKeyboard)
{
    // At 33 % the window grows for the dialog: 380 above the keyboard's strip
    // or above the whole keyboard.
    for (const bool keys : { false, true })
    {
        setKeyboardShown (keys);
        zoom (33);
        main().toggleWriteDialog();
        bed.drain();

        auto& dialog = *main().writeDialog;
        EXPECT_EQ (dialog.getHeight(), 380) << "keyboard shown " << keys;
        EXPECT_EQ (main().keyboardPanel->getY(), dialog.getBottom());
        EXPECT_EQ (main().getHeight(), dialog.getBottom() + (keys ? main().keyboardPanel->getHeight() : 20));
        EXPECT_GE (dialog.slotGrid.getHeight(), 8 * WriteSnd::rowHeight);

        main().closeWriteDialog();
        bed.drain();
        // Closing gives the extra height back: the window returns to the content height for a
        // panel of 210, so the second round starts small again.
        EXPECT_EQ (main().getHeight(), EditorGeometry::contentHeight (210, keys));
    }
}

TEST_F (WindowLayoutTableTest, ViewsChosenWhileASectionIsMagnifiedPutItBackFirst)
{
    zoom (50);
    auto& panel = *main().editorPanel;
    auto& model = bed.model();
    // Taken before anything is magnified, as the height section 7 has to return to after each
    // change of view.
    const auto halfSize = panel.getSection (7)->getBounds().getHeight();

    // Way 0 goes through the bar's second section button, ways 1 to 3 send the key codes 201 to
    // 203, so both routes have to put the section back.
    auto chooseView = [&] (int how)
    {
        if (how == 0)
            main().buttonClicked (main().appBar->sectionButtons[1], main().appBar->sectionButtons[1]->getButtonId());
        else
            main().keyCommand (0, 200 + how, false, false, false, false);   // F2-F4

        bed.drain();
    };

    for (int how = 0; how < 4; ++how)
    {
        panel.magnifySection (7);
        // Passing true moves the components to their final places at once, so the view is chosen
        // with the section fully magnified, not halfway through the animation.
        panel.animator.cancelAllAnimations (true);
        ASSERT_TRUE (model.magnifyActive);

        chooseView (how);

        EXPECT_FALSE (model.magnifyActive) << how;
        EXPECT_EQ (panel.magnifiedSection, 0);
        EXPECT_FALSE (panel.snapshotHolder.isVisible());
        EXPECT_FALSE (panel.targetShade.isVisible());
        EXPECT_EQ (panel.getSection (7)->getHeight(), halfSize) << how;
    }
}

TEST_F (WindowLayoutTableTest, AKeyboardDraggedUpLeavesTheWindowBackgroundBehind)
{
    setKeyboardShown (true);
    auto& keys = *main().keyboardPanel;
    const auto before = keys.getBounds();
    keys.setTopLeftPosition (0, before.getY() - 300);
    bed.drain();

    // The area the keyboard left shows the window's background, not black.
    juce::Image picture (juce::Image::ARGB, main().getWidth(), main().getHeight(), true);
    {
        // The inner block ends the Graphics object before the pixels are read.
        juce::Graphics g (picture);
        main().paintEntireComponent (g, true);
    }

    const auto& background = bed.model().getSkin().getMainBackground();
    ASSERT_TRUE (background.isValid());
    // Ten pixels above the keyboard's old bottom edge and, after the move by 300, 290 below its
    // new one, so this row runs through the area it left.
    const int y = before.getBottom() - 10;

    // Both images are read at the same x and y, so the background is expected unscaled from the
    // window's top left corner.
    for (int x = 10; x < main().getWidth(); x += 97)
        EXPECT_EQ (picture.getPixelAt (x, y).getARGB(), background.getPixelAt (x, y).getARGB()) << x;
}
