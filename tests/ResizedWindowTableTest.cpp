// A window resized or zoomed looks as a window opened at the size and zoom it
// ended at, in the same state: its picture on the display, read back after
// the message loop ran, equals that window's pixel for pixel, and what the
// state shows lies inside it. Read back from the display, so these run on the
// display of their own that the window tests of this program take turns on.
#include "support/MessageLoop.h"
#include "support/ShownPluginWindow.h"

#include "model/EditorGeometry.h"
#include "ui/editor/AppBar.h"
#include "ui/editor/WriteSnd.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panels/EditorPanel.h"
#include "librarian/BankComp.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
enum class ResizedState { programPage, magnifiedSection, bankView, keyboardShown, keyboardDragged, writeDialog };

const char* resizedStateName (ResizedState s)
{
    switch (s)
    {
        case ResizedState::programPage:      return "ProgramPage";
        case ResizedState::magnifiedSection: return "MagnifiedSection";
        case ResizedState::bankView:         return "BankView";
        case ResizedState::keyboardShown:    return "KeyboardShown";
        case ResizedState::keyboardDragged:  return "KeyboardDragged";
        case ResizedState::writeDialog:      return "WriteDialog";
    }
    return "?";
}

bool resizedStateShowsKeyboard (ResizedState s)
{
    return s == ResizedState::keyboardShown || s == ResizedState::keyboardDragged;
}

/** EG 1 of timbre A: the section the user magnifies. */
constexpr int resizedMagnifiedSection = 2;

/** The keyboard dragged this far up from its place below the page. */
constexpr int resizedKeyboardDrag = 150;

/** Brings a window into the state; keyboardTop, when given, is where a
    dragged keyboard is left. */
void bringResizedWindowTo (ResizedState s, ShownPluginWindow& w, std::optional<int> keyboardTop = {})
{
    auto& m = w.main();

    switch (s)
    {
        case ResizedState::magnifiedSection: m.editorPanel->magnifySection (resizedMagnifiedSection); break;
        case ResizedState::bankView:         m.toggleBankList(); break;
        case ResizedState::writeDialog:      m.toggleWriteDialog(); break;
        case ResizedState::keyboardDragged:
            m.keyboardPanel->setTopLeftPosition (0, keyboardTop.value_or (m.keyboardPanel->getY() - resizedKeyboardDrag));
            break;
        default: break;
    }

    w.settle();

    // The bank view marks the current program once the window has it.
    if (s == ResizedState::bankView)
    {
        EXPECT_TRUE (runMessageLoopUntil ([&m, &w]
        {
            auto& grid = m.bankListView->grid;
            return grid.selectedRow >= 0
                && grid.selectedRow == grid.rows.indexOf (w.bed.model().parameterTable.value[ParameterTable::idProgramNumber].get());
        })) << "the bank view never marked the current program";
    }
}

/** Whether the window is still in the state: a zoom puts a magnified
    section back and closes the bank view, and a new width puts the
    keyboard back below the page. */
bool resizedWindowIsIn (ResizedState s, ShownPluginWindow& w)
{
    auto& m = w.main();

    switch (s)
    {
        case ResizedState::magnifiedSection: return w.bed.model().magnifyActive;
        case ResizedState::bankView:         return w.bed.model().bankListShown;
        case ResizedState::writeDialog:      return m.writeDialog != nullptr && m.writeDialog->isVisible();
        case ResizedState::keyboardDragged:  return m.keyboardPanel->getY() != m.editorPanel->getBottom();
        default:                             return true;
    }
}

struct ResizeSequence
{
    WindowOpening opening;
    std::vector<WindowStep> steps;
};

/** Widening a narrow window, the two resizes of a magnified section, and
    sequences that reach both ends of the width and the zoom. A magnified
    section wider than the window lies at its left edge, cut at its right. */
std::vector<ResizeSequence> resizeSequences()
{
    using S = WindowStep;
    return {
        { { 454, 100 },  { S::toWidth (1600) } },
        { { 1000, 50 },  { S::toWidth (1400) } },
        { { 2000, 50 },  { S::toWidth (1000) } },
        { { 2760, 50 },  { S::toWidth (454) } },
        { { 1000, 50 },  { S::toWidth (454), S::toWidth (1000) } },
        { { 1000, 100 }, { S::toWidth (2760), S::toZoom (33), S::toWidth (454), S::toZoom (150), S::toWidth (1000) } },
        { { 2760, 33 },  { S::toWidth (454), S::toZoom (75) } },
        { { 454, 150 },  { S::toWidth (2760), S::toZoom (50), S::toWidth (1200) } },
    };
}

/** Where pictures of a failed case go, when asked for. */
void keepResizedPictures (const juce::String& name, const juce::Image& resized, const juce::Image& opened)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("KARVEX_TEST_PICTURES", {});

    if (folder.isEmpty())
        return;

    for (const auto& [suffix, image] : { std::pair { "-resized.png", &resized }, std::pair { "-opened.png", &opened } })
    {
        juce::File file (juce::File (folder).getChildFile (name + suffix));
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (*image, out);
    }
}

class ResizedWindowTable : public ::testing::TestWithParam<ResizedState> {};
}

TEST_P (ResizedWindowTable, AfterEachSequenceTheWindowLooksAsOneOpenedAtItsEndSize)
{
    const auto state = GetParam();
    int caseNumber = 0;

    for (auto sequence : resizeSequences())
    {
        ++caseNumber;
        sequence.opening.keyboardShown = resizedStateShowsKeyboard (state);
        const auto where = juce::String (sequence.opening.width) + " wide at " + juce::String (sequence.opening.zoomPercent)
                           + "%, then " + describeSteps (sequence.steps);
        SCOPED_TRACE (where.toStdString());

        juce::Image resized;
        WindowOpening end;
        juce::Rectangle<int> endBounds;
        bool stillInState = false;
        std::optional<int> keyboardTop;

        // A section is magnified only below full size.
        if (state == ResizedState::magnifiedSection && sequence.opening.zoomPercent >= 100)
            continue;

        {
            ShownPluginWindow w (sequence.opening);
            bringResizedWindowTo (state, w);
            ASSERT_TRUE (resizedWindowIsIn (state, w)) << "the state could not be brought";

            w.apply (sequence.steps);
            resized = w.picture();
            end = w.openingNow();
            endBounds = w.editor().getBounds();
            stillInState = resizedWindowIsIn (state, w);
            keyboardTop = w.main().keyboardPanel->getY();

            // What the state shows lies inside the window; a hidden
            // keyboard shows its strip at the window's foot.
            auto& keys = *w.main().keyboardPanel;
            auto hiddenKeyboard = [&w, &keys] (juce::Component& c) { return &c == &keys && ! w.bed.model().keyboardShown; };
            EXPECT_EQ (childrenOutside (w.main(), w.editor(), false, hiddenKeyboard).joinIntoString ("; "), "");

            if (! w.bed.model().keyboardShown)
            {
                EXPECT_LE (keys.getY() + EditorGeometry::hiddenKeyboardStrip, w.main().getHeight());
            }

            if (state == ResizedState::writeDialog)
            {
                EXPECT_EQ (childrenOutside (*w.main().writeDialog, w.editor(), true).joinIntoString ("; "), "");
            }
        }

        juce::Image opened;

        {
            ShownPluginWindow w (end);

            if (stillInState)
                bringResizedWindowTo (state, w, keyboardTop);

            opened = w.picture();
            EXPECT_EQ (w.editor().getBounds(), endBounds);
        }

        ASSERT_TRUE (resized.isValid());
        ASSERT_TRUE (opened.isValid());
        const auto d = comparePictures (resized, opened);
        EXPECT_EQ (d.pixels, 0) << "differing by up to " << d.largest << " in " << d.area.toString();

        if (d.pixels != 0)
            keepResizedPictures (juce::String (resizedStateName (state)) + "-" + juce::String (caseNumber), resized, opened);
    }
}

INSTANTIATE_TEST_SUITE_P (States, ResizedWindowTable,
                          ::testing::Values (ResizedState::programPage, ResizedState::magnifiedSection,
                                             ResizedState::bankView, ResizedState::keyboardShown,
                                             ResizedState::keyboardDragged, ResizedState::writeDialog),
                          [] (const auto& param) { return std::string (resizedStateName (param.param)); });
