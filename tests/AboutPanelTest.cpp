// The about panel: its placement, its version line, and who closes it.
#include "WindowDriving.h"

#include "ui/editor/AboutPanel.h"

using namespace karvex;
using namespace karvex::windowdriving;

TEST (AboutPanel, FitsTheContentIntoTheWindow)
{
    // Placed as designed where the artwork fits, moved in where it would
    // reach past the right edge, scaled down (places then in the scaled
    // drawing) in a window narrower or lower than the 733 x 363 artwork.
    struct Case { int w, h, x, y; bool scaled; };
    for (auto c : { Case { 1000, 750, 200, 96, false }, Case { 866, 460, 133, 0, false },
                    Case { 800, 750, 67, 96, false }, Case { 600, 460, 0, 33, true },
                    Case { 500, 400, 0, 42, true }, Case { 454, 330, 0, 24, true }, Case { 2760, 330, 1218, 0, true } })
    {
        AboutPanel panel ("1.0.0", 0);
        panel.fitToParent (c.w, c.h);
        EXPECT_EQ (panel.contentX, c.x) << c.w << " x " << c.h;
        EXPECT_EQ (panel.contentY, c.y) << c.w << " x " << c.h;
        EXPECT_EQ (panel.contentScale < 1.0f, c.scaled) << c.w << " x " << c.h;
        EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));
        EXPECT_TRUE (panel.isAlwaysOnTop());

        // The artwork, and the version line inside it, show whole.
        const auto art = panel.artworkArea();
        EXPECT_GE (art.getX(), 0.0f) << c.w << " x " << c.h;
        EXPECT_GE (art.getY(), 0.0f) << c.w << " x " << c.h;
        EXPECT_LE (art.getRight(), (float) c.w + 0.01f) << c.w << " x " << c.h;
        EXPECT_LE (art.getBottom(), (float) c.h + 0.01f) << c.w << " x " << c.h;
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
