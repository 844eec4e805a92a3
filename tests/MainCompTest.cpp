// The plug-in window: its opening size and zoom, resizing, zooming, what a
// closed window leaves behind for the next, and the backgrounds. Windows are
// built as a host builds them, over the simulated synthesizer.
#include "support/EditorTestBed.h"
#include "support/MidiTestBed.h"
#include "WidgetTestSupport.h"

#include "librarian/BankComp.h"
#include "model/EditorGeometry.h"
#include "ui/editor/AboutPanel.h"
#include "ui/keyboard/KeyBrd.h"
#include "ui/panels/EditorPanel.h"
#include "ui/widgets/SkinPictures.h"
#include "ui/widgets/ZysResor.h"

#include <gtest/gtest.h>

using namespace karvex;

namespace
{
using Pos = SettingsBlock::Position;

/** A press on the corner, a drag by (dx, dy) and the release. */
void dragCorner (juce::Component& corner, int dx, int dy)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> start (8.0f, 8.0f);

    auto at = [&] (juce::Point<float> pos)
    {
        return juce::MouseEvent (source, pos, juce::ModifierKeys::leftButtonModifier,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &corner, &corner, now, start, now, 1,
                                 pos != start);
    };

    corner.mouseDown (at (start));
    corner.mouseDrag (at (start + juce::Point<float> ((float) dx, (float) dy)));
    corner.mouseUp (at (start + juce::Point<float> ((float) dx, (float) dy)));
}

class MainCompTest : public ::testing::Test
{
protected:
    EditorTestBed bed;

    EditorPanel& panel()    { return *bed.main().editorPanel; }
    int percent()           { return panel().zoomGrip.zoomPercent; }
    int setting (int pos)   { return bed.model().getSettingInt (pos); }
};
}

//==============================================================================
TEST_F (MainCompTest, SizeAccessorsReadTheSavedBytesAgainstTheDisplay)
{
    auto& model = bed.model();
    model.displayArea = { 0, 0, 1920, 1080 };

    for (auto [saved, expected] : { std::pair { 454, 1000 }, { 455, 455 } })
    {
        model.setSettingInt (Pos::editorWidth, saved);
        EXPECT_EQ (model.getEditorWidth(), expected) << saved;
    }

    for (auto [saved, expected] : { std::pair { 298, 700 }, { 299, 299 } })
    {
        model.setSettingInt (Pos::editorHeight, saved);
        EXPECT_EQ (model.getEditorHeight(), expected) << saved;
    }

    for (auto [saved, expected] : { std::pair { 50, 1.5f }, { 100, 0.1f }, { 1000, 1.0f }, { 1500, 1.5f }, { 1501, 1.5f } })
    {
        model.setSettingInt (Pos::editPageZoom, saved);
        EXPECT_FLOAT_EQ (model.getEditorScale(), expected) << saved;
    }
}

TEST_F (MainCompTest, FirstOpeningShowsPanelAndKeyboardStripAtFullZoom)
{
    auto& editor = bed.openEditor();
    bed.drain();

    EXPECT_EQ (panel().getHeight(), 630);
    EXPECT_EQ (percent(), 100);
    EXPECT_EQ (bed.main().getHeight(), 750) << "bar 100, panel 630, keyboard strip 20";
    EXPECT_EQ (editor.getHeight(), 750) << "the window follows its content";
    EXPECT_EQ (editor.getWidth(), bed.model().getEditorWidth());
    EXPECT_EQ (bed.main().keyboardPanel->getY(), 730);

    // The editor's own tooltip window is the only one: another in the
    // window's tree would show every tip twice.
    int tooltipWindows = 0;
    std::function<void (juce::Component&)> count = [&] (juce::Component& c)
    {
        tooltipWindows += dynamic_cast<juce::TooltipWindow*> (&c) != nullptr ? 1 : 0;
        for (auto* child : c.getChildren())
            count (*child);
    };
    count (bed.main());
    EXPECT_EQ (tooltipWindows, 0);
}

TEST_F (MainCompTest, ShownKeyboardMakesTheContentTaller)
{
    bed.model().keyboardShown = true;
    bed.openEditor();
    bed.drain();
    EXPECT_EQ (bed.main().getHeight(), 902);
}

TEST_F (MainCompTest, SavedHalfHeightPanelOpensAtHalfZoom)
{
    bed.model().setSettingInt (Pos::editPageHeight, 315);
    auto& editor = bed.openEditor();
    bed.drain();

    EXPECT_EQ (panel().getHeight(), 315);
    EXPECT_EQ (percent(), 50);
    EXPECT_EQ (bed.main().getHeight(), 435);
    EXPECT_EQ (editor.getHeight(), 435);
}

TEST_F (MainCompTest, ZoomRequestsCloseTheBankListAndSetPanelAndPercent)
{
    bed.openEditor();
    bed.drain();
    auto& main = bed.main();

    struct Case { int mode; float height; int answer; int panel; int percent; };
    const Case cases[] = {
        { MainComp::zoomChosen, 630.0f, 0, 630, 100 },
        { MainComp::zoomChosen, 205.0f, 0, 210, 33 },
        { MainComp::zoomChosen, 5000.0f, 0, 945, 150 },
        { MainComp::zoomChosen, 100.0f, 0, 945, 150 },       // too small: nothing changes
        { MainComp::zoomMenuAtGrip, 0.0f, 50, 315, 50 },     // the menu answers 50%
        { MainComp::zoomMenuAtGrip, 0.0f, 0, 315, 50 },      // dismissed: nothing changes
    };

    for (const auto& c : cases)
    {
        main.toggleBankList();
        ASSERT_TRUE (bed.model().bankListShown);

        if (c.answer != 0)
            bed.menus->answerNext (c.answer);

        main.applyEditorScale (c.mode, c.height);
        bed.drain();

        EXPECT_FALSE (bed.model().bankListShown) << c.height;
        EXPECT_FALSE (main.bankListView->isVisible());
        EXPECT_EQ (panel().getHeight(), c.panel) << c.mode << " " << c.height;
        EXPECT_EQ (percent(), c.percent) << c.mode << " " << c.height;
        EXPECT_EQ (main.getHeight(), c.panel + 120);
        EXPECT_EQ (bed.getEditor().getHeight(), c.panel + 120);
        EXPECT_EQ (main.keyboardPanel->getY(), 100 + c.panel);
        EXPECT_EQ (setting (Pos::editPageZoom), (int) (c.percent == 33 ? 333 : c.percent * 10));
    }

    // The menu was the six zoom steps, shown under the zoom grip.
    ASSERT_FALSE (bed.menus->shown.empty());
    EXPECT_EQ (bed.menus->lastMenu(), "33 33%\n50 50%\n75 75%\n100 100%\n125 125%\n150 150%");
    EXPECT_EQ (bed.menus->targets.back().getComponent(), &panel().zoomGrip);
}

TEST_F (MainCompTest, CornerDragStopsAtTheNarrowestWidthAndStoresTheGeometry)
{
    bed.model().setSettingInt (Pos::editorReserved, 7);
    auto& editor = bed.openEditor();
    bed.drain();
    ASSERT_EQ (editor.getHeight(), 750);

    dragCorner (*editor.resizerCorner, 300 - editor.getWidth(), 0);
    EXPECT_EQ (editor.getWidth(), 454);

    dragCorner (*editor.resizerCorner, 1200 - editor.getWidth(), 50);
    EXPECT_EQ (editor.getWidth(), 1200);
    EXPECT_EQ (editor.getHeight(), 800);
    EXPECT_EQ (bed.main().getBounds(), juce::Rectangle<int> (0, 0, 1200, 750));

    // The window's size, where it opens again (its content is 750 high).
    const std::pair<int, int> stored[] = { { Pos::editorWidth, 1200 }, { Pos::editorHeight, 800 },
                                           { Pos::editorReserved, 0 }, { Pos::keyboardY, 730 },
                                           { Pos::keyboardWidth, 1200 }, { Pos::keyboardHeight, 172 },
                                           { Pos::editorZoom, 1000 } };
    for (auto [pos, value] : stored)
        EXPECT_EQ (setting (pos), value) << "bytes from " << pos;

    // Never taller than 200 over the content, never shorter than it.
    dragCorner (*editor.resizerCorner, 0, 500);
    EXPECT_EQ (editor.getHeight(), 950);
    dragCorner (*editor.resizerCorner, 0, -600);
    EXPECT_EQ (editor.getHeight(), 750);
}

TEST_F (MainCompTest, ReopeningKeepsPanelHeightAndZoomAndTheSkin)
{
    // Zoomed in a window on the screen; opened again unseen, as hosts also do.
    if (bed.showEditor() == nullptr)
        GTEST_SKIP() << "no display";

    bed.drain();
    bed.main().applyEditorScale (MainComp::zoomChosen, 315.0f);
    bed.drain();
    auto* skin = bed.model().skin.get();
    bed.closeEditor();

    for (int opening = 0; opening < 2; ++opening)
    {
        const int decodedBefore = SkinPictures::getCacheMisses();
        auto& editor = bed.openEditor();
        EXPECT_EQ (SkinPictures::getCacheMisses(), decodedBefore) << "a window opened again decodes no picture";
        bed.drain();
        EXPECT_EQ (panel().getHeight(), 315);
        EXPECT_EQ (percent(), 50);
        EXPECT_EQ (editor.getHeight(), 435);
        EXPECT_EQ (bed.model().skin.get(), skin) << "the skin outlives the window";
        bed.closeEditor();
    }
}

TEST_F (MainCompTest, AboutPanelOpensOnlyAtTheProcessorsFirstWindow)
{
    bed.openEditor();
    ASSERT_NE (bed.main().aboutPanel, nullptr);
    EXPECT_EQ (bed.main().aboutPanel->timeoutMs, 2500);
    EXPECT_TRUE (bed.main().aboutPanel->isVisible());

    bed.main().aboutPanel->timerCallback();
    bed.drain();
    EXPECT_EQ (bed.main().aboutPanel, nullptr);

    bed.closeEditor();
    bed.openEditor();
    EXPECT_EQ (bed.main().aboutPanel, nullptr);
}

TEST_F (MainCompTest, ClosingDuringATransferLeavesNothingRunningAndStaleEventsOpenNothing)
{
    bed.openEditor();
    bed.drain();
    bed.main().toggleBankList();
    auto& model = bed.model();
    model.bankTransferRunning = true;
    model.dumpsToBank = true;
    model.bankTransmitRunning = true;
    bed.closeEditor();

    // Posted while no window listens: a reopened window must not act on them.
    model.postEvent (EventCode::make (EventCode::ToggleBankList));
    model.postEvent (EventCode::make (EventCode::OpenOscSelect, 28));

    bed.openEditor();
    bed.drain();

    EXPECT_FALSE (model.bankTransferRunning.load());
    EXPECT_FALSE (model.dumpsToBank.load());
    EXPECT_FALSE (model.bankTransmitRunning.load());
    EXPECT_FALSE (model.bankListShown);
    EXPECT_FALSE (bed.main().bankListView->isVisible());
    EXPECT_FALSE (bed.main().oscChooserOpen);
}

TEST_F (MainCompTest, OpeningAsksTheSynthesizerAndShowsOffLineUntilItAnswers)
{
    bed.synth.setFaults ({ true });
    bed.openEditor();
    ASSERT_TRUE (bed.synth.waitForHeard (1, midiWaitMs));
    bed.drain();

    const juce::uint8 identityRequest[] = { 0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7 };
    const auto heard = bed.synth.getHeard().sysEx;
    ASSERT_FALSE (heard.empty());
    EXPECT_EQ (heard.back(), juce::MemoryBlock (identityRequest, sizeof (identityRequest)));
    EXPECT_EQ (bed.main().keyboardPanel->statusText, "OFF-LINE");

    bed.synth.setFaults ({});
    bed.synth.sendIdentityReply();
    ASSERT_TRUE (bed.synth.waitUntilDelivered (midiWaitMs));
    bed.drain();
    EXPECT_EQ (bed.main().keyboardPanel->statusText, "Vespiral ON-LINE");
}

//==============================================================================
TEST_F (MainCompTest, PanelBackgroundRepeatsEveryTileAndTheMainOneDarkensToTheLowerRight)
{
    auto& model = bed.model();
    model.buildPanelBackground (450, 450);
    const auto panelImage = model.skin->panelBackground;
    ASSERT_EQ (panelImage.getBounds(), juce::Rectangle<int> (0, 0, 450, 450));

    for (auto [x, y] : { std::pair { 0, 0 }, { 17, 120 }, { 199, 199 }, { 123, 45 } })
    {
        EXPECT_EQ (panelImage.getPixelAt (x, y), panelImage.getPixelAt (x + 200, y)) << x << "," << y;
        EXPECT_EQ (panelImage.getPixelAt (x, y), panelImage.getPixelAt (x, y + 200)) << x << "," << y;
    }

    model.buildMainBackground (450, 450);
    const auto mainImage = model.skin->getMainBackground();
    ASSERT_EQ (mainImage.getBounds(), panelImage.getBounds());

    auto darkening = [&] (int x, int y)
    {
        return panelImage.getPixelAt (x, y).getBrightness() - mainImage.getPixelAt (x, y).getBrightness();
    };

    EXPECT_GT (darkening (440, 440), darkening (10, 10) + 0.05f);
    EXPECT_GT (darkening (440, 440), 0.05f);
}

TEST_F (MainCompTest, LayoutKeepsTheBackgroundImageUntilTheWindowOutgrowsIt)
{
    bed.openEditor();
    bed.drain();
    const auto opened = bed.model().skin->getMainBackground();
    bed.main().resized();
    EXPECT_EQ (bed.model().skin->getMainBackground(), opened);

    // An opening window builds the background at the size it settles at;
    // growing builds it once more with room to grow, so a drag step of a few
    // pixels keeps it and a window grown past it gets one that covers it again.
    EXPECT_EQ (opened.getBounds(), bed.main().getLocalBounds());

    bed.main().setContentSize (bed.main().getWidth() + 10, bed.main().getHeight());
    const auto grown = bed.model().skin->getMainBackground();
    EXPECT_NE (grown, opened);
    const auto builtWidth = grown.getWidth();
    EXPECT_GT (builtWidth, bed.main().getWidth());

    bed.main().setContentSize (bed.main().getWidth() + 10, bed.main().getHeight());
    EXPECT_EQ (bed.model().skin->getMainBackground(), grown);

    bed.main().setContentSize (builtWidth + 1, bed.main().getHeight());
    EXPECT_NE (bed.model().skin->getMainBackground(), grown);
    EXPECT_GE (bed.model().skin->getMainBackground().getWidth(), bed.main().getWidth());
    EXPECT_GE (bed.model().skin->getMainBackground().getHeight(), bed.main().getHeight());
}

TEST_F (MainCompTest, AnOpeningWindowsBackgroundIsWholeAtItsFirstReadAndFreedWhenClosedAtOnce)
{
    // Read as the first paint would, before anything else ran: the picture
    // built on another core is the one built here and now.
    bed.openEditor();
    const auto opened = bed.model().getSkin().getMainBackground();
    ASSERT_EQ (opened.getBounds(), bed.main().getLocalBounds());

    bed.model().buildMainBackground (opened.getWidth(), opened.getHeight());
    const auto& now = bed.model().getSkin().getMainBackground();
    ASSERT_NE (now, opened);
    EXPECT_TRUE (widget_test::regionMatches (opened, opened.getBounds(), now, {}, 0));

    // Windows closed before their first paint, the builder maybe still at
    // work: each leaves nothing of its size behind.
    for (int i = 0; i < 4; ++i)
    {
        bed.closeEditor();
        EXPECT_TRUE (bed.model().getSkin().getMainBackground().isNull()) << i;
        bed.openEditor();
    }
}

TEST_F (MainCompTest, AnotherInstanceTakesTheBackgroundTileWithoutDecodingTheTexture)
{
    bed.openEditor();
    bed.drain();
    const auto tile = bed.model().getBackgroundTile();

    // The texture leaves the cache once unused; the tile stays while any
    // instance holds it, and a second instance cuts no tile of its own.
    juce::ImageCache::releaseUnusedImages();
    KarvexAudioProcessor other;
    EXPECT_FALSE (other.model.backgroundTileNeedsTexture());

    const int decodedBefore = SkinPictures::getCacheMisses();
    EXPECT_EQ (other.model.getBackgroundTile().getPixelData(), tile.getPixelData());
    EXPECT_EQ (SkinPictures::getCacheMisses(), decodedBefore);

    // So its first window has no texture decoded ahead either.
    for (auto picture : MainComp::picturesOpeningNeeds (other.model))
        EXPECT_NE (picture, SkinPictures::textureFor (bed.model().modelVariant));

    // The other variant's tile is a picture of its own.
    other.model.modelVariant = bed.model().modelVariant == 1 ? 0 : 1;
    EXPECT_TRUE (other.model.backgroundTileNeedsTexture());
    EXPECT_NE (other.model.getBackgroundTile().getPixelData(), tile.getPixelData());
    other.model.takeEvents();
}

TEST_F (MainCompTest, AWindowGrownPastItsBackgroundShowsWhatADrawingAfreshShows)
{
    bed.openEditor();
    bed.drain();

    auto picture = [this]
    {
        juce::Image image (juce::Image::RGB, bed.main().getWidth(), bed.main().getHeight(), true);
        juce::Graphics g (image);
        bed.main().paintEntireComponent (g, true);
        return image;
    };

    // The sections keep their pictures, cut from a background of the
    // window's opening size; a section across the right edge kept what lay
    // past that background in its picture.
    picture();
    bed.main().setContentSize (bed.main().getWidth() * 2, bed.main().getHeight());
    bed.drain();
    const auto grown = picture();

    bed.main().editorPanel->repaintSections();
    const auto afresh = picture();

    int differing = 0;

    for (int y = 0; y < grown.getHeight(); y += 2)
        for (int x = 0; x < grown.getWidth(); x += 2)
            differing += grown.getPixelAt (x, y) != afresh.getPixelAt (x, y) ? 1 : 0;

    EXPECT_EQ (differing, 0);
}
