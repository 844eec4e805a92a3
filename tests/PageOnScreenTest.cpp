// The program page on the display, read back from the window system as the
// window shows it: what a scroll step and a zoom drag put on the window, and
// that the window shows the page whole once they end. Each test's window
// must lie uncovered while it is read, so these run on the display of their
// own that the window tests of this program take turns on.
#include "SectionTestBed.h"
#include "support/HostWindow.h"
#include "support/MessageLoop.h"
#include "support/WindowPixels.h"

#include "ui/panels/EditorPanel.h"

using namespace karvex;

namespace
{
class PageOnScreenTest : public SectionTestBed
{
protected:
    void TearDown() override
    {
        page.reset();
        SectionTestBed::TearDown();
    }

    /** A page in the stand-in main component below the bar, at a size and a
        scale, scrolled to 0. */
    EditorPanel& makePage (int width, int height, float scale)
    {
        page = std::make_unique<EditorPanel> (processor.get());
        main.addAndMakeVisible (*page);
        page->setBounds (0, 100, width, height);
        page->setScale (scale);
        page->scrollTo (0);
        return *page;
    }

    GroupClass& section (int id)   { return *page->getSection (id); }

    juce::Image onScreen()   { return pixelsOnScreen (*page, page->getLocalBounds()); }

    std::unique_ptr<EditorPanel> page;
};

/** How two pictures of one size differ outside some areas: the pixels that
    differ and the largest difference of a colour channel. */
struct PictureDifference
{
    int pixels = 0, largest = 0;
};

PictureDifference picturesDiffer (const juce::Image& a, const juce::Image& b,
                                             const juce::RectangleList<int>& skipped = {})
{
    PictureDifference d;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            if (skipped.containsPoint ({ x, y }))
                continue;

            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            const int most = juce::jmax (std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()),
                                         std::abs (p.getBlue() - q.getBlue()));

            if (most > 0)
            {
                ++d.pixels;
                d.largest = juce::jmax (d.largest, most);
            }
        }

    return d;
}

// On the display, as the window shows it: a scroll step lays each section's
// content over the background at its new place (the same pixels but for a
// blend's rounding), steps after it keep that content, and once the steps
// stop the window shows every section whole, as drawn afresh there.
TEST_F (PageOnScreenTest, AScrollStepLaysTheSectionsOverTheBackgroundAndTheirSettlingDrawsThemWhole)
{
    struct Case { float scale; int from, to, next; };

    for (const auto c : { Case { 1.0f, 0, 20, 40 }, Case { 1.0f, 500, 520, 510 }, Case { 1.5f, 300, 1700, 1400 },
                          Case { 0.5f, 1000, 993, 1200 } })
    {
        makePage (1000, 630, c.scale);
        const auto window = showInHostWindow (main, { 0, 0 }, false);

        page->scrollTo (c.from);
        ASSERT_TRUE (runMessageLoopUntil ([this] { return ! page->isSettlingAfterScroll(); }));
        const auto before = onScreen();
        ASSERT_TRUE (before.isValid());

        page->scrollTo (c.to);
        EXPECT_TRUE (page->isSettlingAfterScroll());
        onScreen();
        page->scrollTo (c.next);
        const auto moving = onScreen();

        ASSERT_TRUE (runMessageLoopUntil ([this] { return ! page->isSettlingAfterScroll(); }));
        const auto settled = onScreen();

        // Drawn afresh at that place, every picture the sections kept dropped.
        page->repaintSections();
        page->repaint();
        const auto afresh = onScreen();

        // A control cut by the page's left edge draws its piece of the
        // background stretched over what remains of it, which the section
        // under it does not: there alone the moving picture may differ more.
        juce::RectangleList<int> cutControls;

        for (int id = EditorPanel::firstSection; id <= EditorPanel::lastSection; ++id)
            if (section (id).isVisible())
                for (auto* control : section (id).controls)
                    if (const auto area = page->getLocalArea (control, control->getLocalBounds()); area.getX() < 0)
                        cutControls.add (area);

        const auto moved = picturesDiffer (before, settled);
        const auto movingOff = picturesDiffer (moving, settled, cutControls);
        const auto settledOff = picturesDiffer (settled, afresh);

        EXPECT_GT (moved.pixels, 10000) << c.scale << " " << c.next;
        EXPECT_LE (movingOff.largest, 2) << c.scale << " " << c.next;
        EXPECT_LT (movingOff.pixels, moved.pixels / 20) << c.scale << " " << c.next;
        EXPECT_EQ (settledOff.pixels, 0) << c.scale << " " << c.next;
    }
}
// A zoom that follows the grip draws each step straight onto the window, and
// the window shows the page whole at the zoom the drag ends on, as drawn
// afresh there: nothing of a step's quicker drawing stays. As the window
// does, each step sizes the page before it scales it.
TEST_F (PageOnScreenTest, AZoomDragsStepsAreDrawnStraightAndItsEndShowsThePageWhole)
{
    struct Step { int height; float scale; };

    for (const auto end : { Step { 650, 1.2f }, Step { 600, 0.8f } })
    {
        makePage (1000, 630, 1.0f);
        const auto window = showInHostWindow (main, { 0, 0 }, false);
        const auto before = onScreen();
        ASSERT_TRUE (before.isValid());

        page->setSize (1000, 640);
        page->setScaleWhileDragging (1.1f);
        const auto step = onScreen();
        page->setSize (1000, end.height);
        page->setScaleWhileDragging (end.scale);
        onScreen();
        page->setScale (end.scale);
        const auto ended = onScreen();

        page->repaintSections();
        page->repaint();
        const auto afresh = onScreen();

        EXPECT_GT (picturesDiffer (before.getClippedImage (step.getBounds()), step).pixels, 10000) << end.scale;
        EXPECT_EQ (picturesDiffer (ended, afresh).pixels, 0) << end.scale;
    }
}
} // namespace
