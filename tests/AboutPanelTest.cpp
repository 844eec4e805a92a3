// The about panel: its placement, its version line, and who closes it.
#include "WindowDriving.h"

#include "ui/editor/AboutPanel.h"

using namespace karvex;
using namespace karvex::windowdriving;

TEST (AboutPanel, FitsTheContentIntoTheWindow)
{
    struct Case { int w, h, x, y; };
    for (auto c : { Case { 1000, 750, 200, 96 }, Case { 500, 400, -50, 0 }, Case { 600, 460, 0, 0 } })
    {
        AboutPanel panel ("1.0.0", 0);
        panel.fitToParent (c.w, c.h);
        EXPECT_EQ (panel.contentX, c.x) << c.w << " x " << c.h;
        EXPECT_EQ (panel.contentY, c.y) << c.w << " x " << c.h;
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));
        EXPECT_TRUE (panel.isAlwaysOnTop());
    }

    AboutPanel panel ("1.0.0", 0);
    EXPECT_EQ (panel.getVersionLine(), "Version 1.0.0  - March 25, 2025 *");
    EXPECT_EQ (panel.artwork.getWidth(), 733);
    EXPECT_EQ (panel.artwork.getHeight(), 363);
    EXPECT_FALSE (panel.closeTimerRunning);
    EXPECT_FALSE (panel.isTimerRunning());
}

TEST (AboutPanel, TheFirstOpeningShowsItUntilItsTimerAndNoLaterOpening)
{
    EditorTestBed bed;
    bed.synth.setFaults ({ true });
    bed.openEditor();

    auto* panel = bed.main().aboutPanel.get();
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_TRUE (panel->closeTimerRunning);
    EXPECT_EQ (panel->getTimerInterval(), 2500);
    EXPECT_EQ (bed.main().activePanelId, 108);

    panel->timerCallback();
    EXPECT_FALSE (panel->isTimerRunning());
    bed.drain();
    EXPECT_FALSE (bed.main().aboutOpen);
    EXPECT_EQ (bed.main().aboutPanel, nullptr);
    EXPECT_EQ (bed.main().activePanelId, 0);

    bed.closeEditor();
    bed.openEditor();
    bed.drain();
    EXPECT_EQ (bed.main().aboutPanel, nullptr);
}

TEST (AboutPanel, OpenedByCommandItStaysUntilAClickAnywhere)
{
    EditorTestBed bed;
    bed.synth.setFaults ({ true });
    bed.openEditor();
    bed.main().closeAboutPanel();
    bed.drain();

    bed.main().runAppBarCommand (968, nullptr);
    auto* panel = bed.main().aboutPanel.get();
    ASSERT_NE (panel, nullptr);
    EXPECT_FALSE (panel->closeTimerRunning);
    EXPECT_EQ (panel->getBounds(), bed.main().getLocalBounds());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), panel);

    // It covers the bar: a click on BANKS lands on the panel and closes it.
    EXPECT_EQ (clickAt (bed.main(), { 70, 11 }), panel);
    bed.drain();
    EXPECT_FALSE (bed.main().aboutOpen);
    EXPECT_FALSE (bed.model().bankListShown);

    // The same command closes an open panel.
    bed.main().runAppBarCommand (968, nullptr);
    bed.main().runAppBarCommand (968, nullptr);
    EXPECT_FALSE (bed.main().aboutOpen);

    bed.model().bankTransferRunning = true;
    bed.main().runAppBarCommand (968, nullptr);
    EXPECT_FALSE (bed.main().aboutOpen);
}
