// The window sizes as its host, the window manager or the corner asks, within
// its limits, and opens again at the size it was left at, whichever way it
// was sized; a taller window shows no empty band below its content. What the
// user chose of the layout is stored once the size has settled, never as the
// window closes.
#include "model/EditorGeometry.h"
#include "model/SettingsBlock.h"
#include "support/DisplayAtoms.h"
#include "support/EditorTestBed.h"
#include "support/FileVersion.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <functional>

using namespace karvex;

namespace
{
juce::Rectangle<int> editorSizeOf (const KarvexAudioProcessorEditor& e)   { return { e.getWidth(), e.getHeight() }; }

/** Lets the window's size settle: its quiet time after the last resize
    passes, as it does before the user's next move. */
void letSizeSettle()
{
    runMessageLoopForTimerTicks (KarvexAudioProcessorEditor::layoutSettleMs, 1);
}
}

TEST (EditorSize, TheHostMaySizeItWithinItsLimitsAndNoFurther)
{
    EditorTestBed bed;
    auto& editor = bed.openEditor();
    bed.drain();

    EXPECT_TRUE (editor.isResizable()) << "the host and the window manager may size it";
    auto* limits = editor.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), EditorGeometry::minWidth);
    EXPECT_EQ (limits->getMaximumWidth(), EditorGeometry::maxWidth);

    const int content = bed.main().getHeight();
    EXPECT_EQ (limits->getMinimumHeight(), content);
    EXPECT_EQ (limits->getMaximumHeight(), content + EditorGeometry::extraHeight);

    struct Asked { int w, h, expectedW, expectedH; };
    const Asked asked[] =
    {
        { 1200, content + 100, 1200, content + 100 },                                  // inside
        { EditorGeometry::minWidth, content, EditorGeometry::minWidth, content },      // the smallest
        { 200, content - 150, EditorGeometry::minWidth, content },                     // too small: the smallest
        { 4000, content + 900, EditorGeometry::maxWidth, content + EditorGeometry::extraHeight },   // too large
        { 1500, content + EditorGeometry::extraHeight, 1500, content + EditorGeometry::extraHeight },
    };

    for (const auto& a : asked)
    {
        SCOPED_TRACE (juce::String (a.w) + " x " + juce::String (a.h));
        editor.setSize (a.w, a.h);
        bed.drain();
        EXPECT_EQ (editorSizeOf (editor), juce::Rectangle<int> (a.expectedW, a.expectedH));
        EXPECT_EQ (bed.main().getWidth(), a.expectedW) << "the content takes the width";
        EXPECT_EQ (bed.main().getHeight(), content) << "and keeps its height";

        // Kept where the window opens again, as soon as it was sized.
        EXPECT_EQ (bed.model().getSettingInt (SettingsBlock::editorWidth), a.expectedW);
        EXPECT_EQ (bed.model().getSettingInt (SettingsBlock::editorHeight), a.expectedH);
    }
}

TEST (EditorSize, ReopensAtTheSizeItWasLeftAtWhicheverWayItWasSized)
{
    EditorTestBed bed;
    auto* shown = bed.showEditor();

    if (shown == nullptr)
        GTEST_SKIP() << "no display";

    auto& first = *shown;
    bed.drain();
    letSizeSettle();
    const int content = bed.main().getHeight();

    // By the host (or the window manager through it), then by the corner,
    // each time on a window that has settled, and left to settle.
    first.setSize (1200, content + 100);
    bed.drain();
    letSizeSettle();
    bed.closeEditor();

    auto& second = *bed.showEditor();
    bed.drain();
    letSizeSettle();
    EXPECT_EQ (editorSizeOf (second), juce::Rectangle<int> (1200, content + 100));

    // The corner drags within the same limits, as its drag does.
    second.sizeLimits.setBoundsForComponent (&second, { 0, 0, 1320, content + 40 }, false, false, true, true);
    bed.drain();
    letSizeSettle();
    bed.closeEditor();

    auto& third = bed.openEditor();
    bed.drain();
    EXPECT_EQ (editorSizeOf (third), juce::Rectangle<int> (1320, content + 40));
    bed.closeEditor();
}

TEST (EditorSize, OnlyAWindowTheUserSawAndChangedPutsItsLayoutInTheSettings)
{
    // Hosts make an editor and release it unseen to learn whether there is
    // one; the settings then hold what they held before, so that the
    // instance writes no layout back over another instance's.
    struct Row
    {
        const char* what;
        bool shown;
        std::function<void (EditorTestBed&)> change;
        bool kept;
    };

    const auto widen = [] (EditorTestBed& b) { b.getEditor().setSize (1200, b.getEditor().getHeight()); };
    const auto zoom = [] (EditorTestBed& b) { b.main().applyEditorScale (MainComp::zoomChosen, 315.0f); };
    const auto nothing = [] (EditorTestBed&) {};

    const Row rows[] {
        { "made and released unseen", false, nothing, false },
        { "made unseen, widened and zoomed by its host", false, [&] (EditorTestBed& b) { widen (b); zoom (b); }, false },
        { "shown, nothing changed", true, nothing, false },
        { "shown and widened", true, widen, true },
        { "shown and zoomed", true, zoom, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EditorTestBed bed;

        // What another instance's window left in the file this one read.
        bed.model().setSettingInt (SettingsBlock::editorPosition, 0x00640032);
        bed.model().setSettingInt (SettingsBlock::editorWidth, 1100);
        bed.model().setSettingInt (SettingsBlock::editPageZoom, 1250);
        const auto before = bed.model().settings.getPart (SettingsBlock::windowLayout);

        if (row.shown && bed.showEditor() == nullptr)
            GTEST_SKIP() << "no display";

        bed.openEditor();
        bed.drain();
        letSizeSettle();
        row.change (bed);
        bed.drain();
        letSizeSettle();
        bed.closeEditor();

        const auto after = bed.model().settings.getPart (SettingsBlock::windowLayout);
        EXPECT_EQ (after != before, row.kept);

        if (row.kept)
        {
            const bool widened = bed.model().getSettingInt (SettingsBlock::editorWidth) == 1200;
            const bool zoomed = bed.model().getSettingInt (SettingsBlock::editPageZoom) == 500;
            EXPECT_TRUE (widened || zoomed) << "the user's change is what is kept";
        }
    }
}

TEST (EditorSize, ASaveWhileTheWindowIsOpenWritesItsLayoutOnlyOnceTheUserChangedIt)
{
    // The MIDI setup page saves the settings with the window open; meanwhile
    // another instance's user zoomed their window and it stored that zoom.
    EditorTestBed bed;

    if (bed.showEditor() == nullptr)
        GTEST_SKIP() << "no display";

    bed.drain();

    const auto zoomInFile = []
    {
        juce::MemoryBlock bytes;
        getSettingsFile().loadFileAsData (bytes);
        SettingsBlock block;
        block.setBytes (bytes);
        return block;
    };

    auto other = zoomInFile();
    other.setInt (SettingsBlock::editPageZoom, 1250);
    ASSERT_TRUE (replaceFileContents (getSettingsFile(), other.getBytes()));

    bed.model().loadOrSaveSettings (MidiCntrState::saveSettings);
    EXPECT_EQ (zoomInFile().getInt (SettingsBlock::editPageZoom), 1250) << "a window its user left alone writes no layout";

    bed.main().applyEditorScale (MainComp::zoomChosen, 315.0f);
    bed.drain();
    bed.model().loadOrSaveSettings (MidiCntrState::saveSettings);
    EXPECT_EQ (zoomInFile().getInt (SettingsBlock::editPageZoom), 500) << "the zoom its user chose is written";
}

TEST (EditorSize, ASavedSizeOfAtLeastAHundredEachWayIsTheOpeningSizeWithinTheDisplay)
{
    // Sizes within the display open as saved; one left on a larger screen, or
    // damaged bytes, open at most as large as the display and the window's
    // own largest size allow.
    struct Saved { int w, h; bool used; };
    const Saved saved[] = { { 1200, 884, true }, { 100, 100, true }, { 300, 200, true }, { 4000, 1000, true },
                            { 100000000, 100000000, true }, { 99, 800, false }, { 1200, 0, false } };

    for (const auto& s : saved)
    {
        SCOPED_TRACE (juce::String (s.w) + " x " + juce::String (s.h));
        EditorTestBed bed;
        bed.model().setSettingInt (SettingsBlock::editorWidth, s.w);
        bed.model().setSettingInt (SettingsBlock::editorHeight, s.h);

        auto& editor = bed.openEditor();
        const auto display = bed.model().displayArea;
        ASSERT_FALSE (display.isEmpty());
        const auto* limits = editor.getConstrainer();
        ASSERT_NE (limits, nullptr);

        if (s.used)
            EXPECT_EQ (editorSizeOf (editor),
                       juce::Rectangle<int> (juce::jmin (s.w, display.getWidth(), limits->getMaximumWidth()),
                                             juce::jmin (s.h, display.getHeight(), limits->getMaximumHeight())));
        else
            EXPECT_EQ (editor.getHeight(), bed.main().getHeight()) << "without a saved size the window opens at its content's";

        EXPECT_LE (editor.getWidth(), display.getWidth());
        EXPECT_LE (editor.getHeight(), display.getHeight());
        bed.closeEditor();
    }
}

TEST (EditorSize, ATallerWindowIsDrawnToItsBottom)
{
    EditorTestBed bed;
    auto& editor = bed.openEditor();
    bed.drain();
    const int content = bed.main().getHeight();
    editor.setSize (1000, content + EditorGeometry::extraHeight);
    bed.drain();

    const auto picture = editor.createComponentSnapshot ({ 0, content, editor.getWidth(), EditorGeometry::extraHeight - 20 });
    int black = 0, all = 0;

    for (int y = 0; y < picture.getHeight(); y += 7)
        for (int x = 0; x < picture.getWidth(); x += 7, ++all)
            if (picture.getPixelAt (x, y) == juce::Colours::black)
                ++black;

    EXPECT_LT (black, all / 20) << "the band below the content is empty";
    bed.closeEditor();
}

namespace
{
/** The settings file as the earlier release left it after its user zoomed
    the window to 125 %: the keyboard's place (byte 48) and the editor's zoom
    (byte 60) are those of the zoom before, 100 %. */
juce::MemoryBlock fileLeftAfterAZoomTo125()
{
    SettingsBlock b;
    b.setDefaults();
    b.setByte (SettingsBlock::midiChannelByte, 1);
    b.setInt (SettingsBlock::latencyMarker, SettingsBlock::latencyMarkerValue);
    b.setInt (SettingsBlock::latencyMode, 402);
    b.setInt (SettingsBlock::editorWidth, 1000);
    b.setInt (SettingsBlock::editorHeight, 907);
    b.setInt (SettingsBlock::editPageZoom, 1250);
    b.setInt (SettingsBlock::editPageWidth, 1000);
    b.setInt (SettingsBlock::editPageHeight, 787);
    b.setInt (SettingsBlock::keyboardY, 730);
    b.setInt (SettingsBlock::keyboardWidth, 1000);
    b.setInt (SettingsBlock::keyboardHeight, 172);
    b.setInt (SettingsBlock::editorZoom, 1000);
    return b.getBytes();
}

SettingsBlock settingsInFile()
{
    juce::MemoryBlock bytes;
    getSettingsFile().loadFileAsData (bytes);
    SettingsBlock block;
    block.setBytes (bytes);
    return block;
}

/** The layout as a window opening on it works it out: what it keeps of the
    zoom (the editor's, byte 60) and the keyboard's place below the panel. */
void expectLayoutAsAnOpeningWorksItOut (const SettingsBlock& s)
{
    EXPECT_EQ (s.getInt (SettingsBlock::editorZoom), s.getInt (SettingsBlock::editPageZoom));
    EXPECT_EQ (s.getInt (SettingsBlock::keyboardY), EditorGeometry::barHeight + s.getInt (SettingsBlock::editPageHeight));
}
} // namespace

TEST (EditorSize, OnlyASizeOrZoomTheUserChoseIsWrittenToTheSharedFile)
{
    // The file holds what another session left; this instance's window is
    // shown and closed, and the instance shut down. What is written, and
    // when: a zoom at once, a size once it has settled (with the zoom it
    // answers, when the host sets one after a zoom), nothing as the window
    // closes or the instance shuts down, and nothing of the sizes a host
    // gives a new window while it settles it.
    struct Row
    {
        const char* what;
        bool whileTheHostSettlesTheWindow;
        std::function<void (EditorTestBed&)> change;
        bool writtenAtOnce, writtenOnceSettled;
    };

    const auto zoomTo75 = [] (EditorTestBed& b) { b.main().applyEditorScale (MainComp::zoomChosen, 0.75f * EditorGeometry::basePanelHeight); };
    const auto widen = [] (EditorTestBed& b) { b.getEditor().setSize (1200, b.getEditor().getHeight()); };

    const Row rows[] {
        { "nothing changed", false, [] (EditorTestBed&) {}, false, false },
        { "sized by its host to the smallest and back, as a host settles a new window", true,
          [] (EditorTestBed& b)
          {
              const auto asked = b.getEditor().getBounds();
              b.getEditor().setSize (1, 1);
              b.drain();
              b.getEditor().setSize (asked.getWidth(), asked.getHeight());
          }, false, false },
        { "sized by its host to its own window's size, and to the size asked for only after the window's quiet time, as Ardour does on a loaded machine", true,
          [] (EditorTestBed& b)
          {
              const auto asked = b.getEditor().getBounds();
              b.getEditor().setSize (1320, asked.getHeight() + 40);
              b.drain();
              letSizeSettle();
              b.getEditor().setSize (asked.getWidth(), asked.getHeight());
          }, false, false },
        { "sized by its host to a size of its own as it settles a new window", true, widen, false, false },
        { "moved", false, [] (EditorTestBed& b) { b.getEditor().setTopLeftPosition (300, 200); }, false, false },
        { "zoomed to 75 %", false, zoomTo75, true, false },
        { "widened by its host", false, widen, false, true },
        { "made larger by its corner", false,
          [] (EditorTestBed& b)
          {
              auto& e = b.getEditor();
              e.sizeLimits.setBoundsForComponent (&e, { 0, 0, 1320, e.getHeight() + 40 }, false, false, true, true);
          }, false, true },
        { "zoomed to 75 %, then widened", false, [&] (EditorTestBed& b) { zoomTo75 (b); b.drain(); widen (b); }, true, true },
        { "zoomed to 75 %, then set back to its opening size by its host, as Ardour does", false,
          [&] (EditorTestBed& b)
          {
              const auto opening = b.getEditor().getBounds();
              zoomTo75 (b);
              b.drain();
              b.getEditor().setSize (opening.getWidth(), opening.getHeight());
          }, true, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        EditorTestBed bed (BuildVariant::instrument, [] { replaceFileContents (getSettingsFile(), fileLeftAfterAZoomTo125()); });
        auto& editor = bed.openEditor();

        if (! prepareDisplayAtoms())
            GTEST_SKIP() << "no display";

        // On the screen, as a host shows it. A host settling the new window
        // sizes it before anything else is delivered; the user acts on a
        // window that has settled.
        editor.setVisible (true);
        editor.addToDesktop (0);

        if (! row.whileTheHostSettlesTheWindow)
        {
            bed.drain();
            letSizeSettle();
        }

        const auto opened = fileVersionOf (getSettingsFile());

        row.change (bed);
        bed.drain();

        // A zoom is stored by the time it is delivered. Whether a size is
        // stored before or after the drain above is the machine's speed: of
        // a size, only what is stored once it settled is checked.
        const auto changed = fileVersionOf (getSettingsFile());
        if (row.writtenAtOnce)
            EXPECT_NE (changed, opened) << "the zoom written at once";

        letSizeSettle();

        // A host settling the new window at a size of its own is given
        // longer: the size it settled at becomes the one shown.
        if (row.whileTheHostSettlesTheWindow)
        {
            auto& model = bed.model();
            EXPECT_TRUE (runMessageLoopUntil ([&] { return model.layoutAsShown == model.settings.getPart (SettingsBlock::userLayout); }))
                << "the host never counted as having settled the window";
        }

        const auto settled = fileVersionOf (getSettingsFile());
        EXPECT_EQ (settled != opened, row.writtenAtOnce || row.writtenOnceSettled) << "written by the time the size settled";

        if (row.writtenAtOnce && ! row.writtenOnceSettled)
            EXPECT_EQ (settled, changed) << "the zoom written again once the size settled";

        const auto settledSize = editorSizeOf (bed.getEditor());

        bed.closeEditor();
        EXPECT_EQ (fileVersionOf (getSettingsFile()), settled) << "written as the window closed";

        bed.processor.reset();
        dispatchPendingMessages();
        EXPECT_EQ (fileVersionOf (getSettingsFile()), settled) << "written at the shut-down";

        if (row.writtenAtOnce || row.writtenOnceSettled)
        {
            const auto stored = settingsInFile();
            expectLayoutAsAnOpeningWorksItOut (stored);

            if (row.writtenOnceSettled)
            {
                EXPECT_EQ (juce::Rectangle<int> (stored.getInt (SettingsBlock::editorWidth), stored.getInt (SettingsBlock::editorHeight)),
                           settledSize) << "the size the window settled at";
            }
        }
        else
        {
            EXPECT_TRUE (settingsInFile().getBytes() == fileLeftAfterAZoomTo125()) << "the file holds what the other session left";
        }
    }
}

TEST (EditorSize, AWindowReopenedAtTheZoomItWasLeftAtWorksOutTheLayoutStored)
{
    // What is stored after a zoom is what a window opening at that zoom
    // works out: reopened and closed unchanged, it writes nothing, and while
    // open its layout (all but the position) is the stored one.
    for (const int percent : { 33, 50, 75, 125, 150 })
    {
        SCOPED_TRACE (juce::String (percent) + " %");
        EditorTestBed bed;

        if (bed.showEditor() == nullptr)
            GTEST_SKIP() << "no display";

        bed.drain();
        bed.main().applyEditorScale (MainComp::zoomChosen, (float) percent / 100.0f * EditorGeometry::basePanelHeight);
        bed.drain();
        bed.closeEditor();

        const auto stored = settingsInFile();
        const auto version = fileVersionOf (getSettingsFile());
        expectLayoutAsAnOpeningWorksItOut (stored);

        bed.showEditor();
        bed.drain();
        const RecordPart allButPosition { (size_t) SettingsBlock::editorWidth,
                                          SettingsBlock::windowLayout.start + SettingsBlock::windowLayout.length - (size_t) SettingsBlock::editorWidth };
        EXPECT_EQ (bed.model().settings.getPart (allButPosition), stored.getPart (allButPosition));
        bed.closeEditor();
        EXPECT_EQ (fileVersionOf (getSettingsFile()), version);
    }
}
