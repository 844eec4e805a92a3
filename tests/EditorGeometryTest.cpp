// The window's size and zoom rules as pure functions of the saved settings
// and the display's user area.
#include "model/EditorGeometry.h"

#include <gtest/gtest.h>

using namespace karvex;
namespace Geo = EditorGeometry;

TEST (EditorGeometry, OpeningSizeFollowsSavedBytesWithinTheUserArea)
{
    struct Case { int savedW, savedH; juce::Rectangle<int> area; int w, h; };
    const juce::Rectangle<int> hd (0, 0, 1920, 1040), big (0, 0, 3840, 2100);

    const Case cases[] = {
        { 0, 0, hd, 1000, 700 },         // 1117 is not below 1040
        { 0, 0, big, 2760, 1117 },
        { 300, 200, hd, 1000, 700 },     // too small for the window: the defaults
        { 1200, 800, hd, 1200, 800 },
        { 2000, 800, hd, 1000, 800 },    // wider than the display
        { 455, 299, hd, 455, 299 },      // just above the smallest
        { 454, 298, hd, 1000, 700 },
        { 1919, 1039, hd, 1919, 1039 },
        { 1920, 1040, hd, 1000, 700 },
        { -5, -5, hd, 1000, 700 },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (Geo::openingWidth (c.savedW, c.area), c.w) << c.savedW << " on " << c.area.getWidth();
        EXPECT_EQ (Geo::openingHeight (c.savedH, c.area), c.h) << c.savedH << " on " << c.area.getHeight();
    }
}

TEST (EditorGeometry, SavedZoomOutsideItsRangeIsTheLargest)
{
    const std::pair<int, float> cases[] = { { 50, 1.5f }, { 100, 0.1f }, { 1000, 1.0f }, { 1500, 1.5f },
                                            { 1501, 1.5f }, { 0, 1.5f }, { -1000, 1.5f }, { 333, 0.333f } };

    for (auto [saved, scale] : cases)
        EXPECT_FLOAT_EQ (Geo::scaleFromSaved (saved), scale) << saved;
}

TEST (EditorGeometry, ZoomRequestsGivePanelHeightAndPercent)
{
    struct Case { float request; bool applies; int panel, percent; };
    const Case cases[] = {
        { 630.0f, true, 630, 100 },
        { 205.0f, true, 210, 33 },       // the smallest panel
        { 207.9f, true, 210, 33 },       // the zoom menu's 33%
        { 5000.0f, true, 945, 150 },
        { 2000.0f, true, 945, 150 },
        { 315.0f, true, 315, 50 },
        { 472.5f, true, 472, 75 },
        { 200.0f, true, 210, 33 },
        { 199.9f, false, 0, 0 },
        { 100.0f, false, 0, 0 },
        { -1.0f, false, 0, 0 },          // a dismissed menu
    };

    for (const auto& c : cases)
    {
        const auto zoom = Geo::zoomForHeight (c.request);
        EXPECT_EQ (zoom.applies, c.applies) << c.request;

        if (c.applies)
        {
            EXPECT_EQ (zoom.panelHeight, c.panel) << c.request;
            EXPECT_EQ (zoom.percent, c.percent) << c.request;
        }
    }
}

// A panel height asked again (an opening window, a closed dialog) keeps the
// scale that made it, as its percent; any other request is scaled as ever.
TEST (EditorGeometry, APanelHeightAskedAgainKeepsTheScaleThatMadeIt)
{
    struct Case { float request, kept, scale; int percent; };
    const Case cases[] = {
        { 472.0f, 0.75f, 0.75f, 75 },             // 75 %, asked again by its panel height
        { 787.0f, 1.25f, 1.25f, 125 },            // 125 %
        { 472.5f, 0.749f, 0.75f, 75 },            // the zoom menu's 75 % itself
        { 472.0f, 0.749f, 472.0f / 630.0f, 74 },  // 0.749 makes 471, not 472
        { 500.0f, 0.75f, 500.0f / 630.0f, 79 },   // another panel
        { 210.0f, 0.333f, 210.0f / 630.0f, 33 },  // 33 % kept as 333 makes 209
        { 945.0f, 1.5f, 1.5f, 150 },
        { 630.0f, 0.0f, 1.0f, 100 },              // nothing kept
        { 945.0f, 1.6f, 1.5f, 150 },              // kept beyond the largest
    };

    for (const auto& c : cases)
    {
        const auto zoom = Geo::zoomForHeight (c.request, c.kept, Geo::maxScale);
        ASSERT_TRUE (zoom.applies) << c.request;
        EXPECT_FLOAT_EQ (zoom.scale, c.scale) << c.request << " kept " << c.kept;
        EXPECT_EQ (zoom.percent, c.percent) << c.request << " kept " << c.kept;
        EXPECT_EQ (zoom.panelHeight, Geo::zoomForHeight (c.request).panelHeight) << c.request;
    }
}

TEST (EditorGeometry, ContentHeightShowsTheKeyboardOrItsStrip)
{
    EXPECT_EQ (Geo::contentHeight (630, false), 750);
    EXPECT_EQ (Geo::contentHeight (630, true), 902);
    EXPECT_EQ (Geo::contentHeight (315, false), 435);
    EXPECT_EQ (Geo::largestContentHeight(), 1117);
    EXPECT_EQ (Geo::openingPanelHeight (0), 630);
    EXPECT_EQ (Geo::openingPanelHeight (99), 630);
    EXPECT_EQ (Geo::openingPanelHeight (315), 315);
    EXPECT_EQ (Geo::openingKeyboardHeight (100, 50), 172);
    EXPECT_EQ (Geo::openingKeyboardHeight (730, 150), 150);
}
