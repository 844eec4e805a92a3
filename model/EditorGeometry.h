#pragma once

#include <juce_graphics/juce_graphics.h>

namespace karvex
{

/** The window's size and zoom arithmetic: pure functions of the saved
    settings and of the display's user area (the work area without task bars),
    so each rule can be checked against its table without a window. */
namespace EditorGeometry
{
    constexpr int barHeight = 100;               // application bar
    constexpr int basePanelHeight = 630;         // editor panel at zoom 1.0
    constexpr int keyboardHeight = 172;
    constexpr int hiddenKeyboardStrip = 20;      // what stays of a hidden keyboard
    constexpr int bankListWidth = 390;
    constexpr int minWidth = 454, maxWidth = 2760;
    constexpr int minHeight = 298;
    constexpr int extraHeight = 200;             // the window may be this much taller than its content
    constexpr int defaultWidth = 1000, defaultHeight = 700;
    constexpr int smallestPanel = 210;
    constexpr int smallestRequest = 200;         // zoom requests below this are ignored
    constexpr float maxScale = 1.5f;

    /** The height that shows the largest panel and the keyboard: 1117. */
    constexpr int largestContentHeight (float maxEditorScale = maxScale) noexcept
    {
        return int (maxEditorScale * basePanelHeight + keyboardHeight);
    }

    /** The saved width when 454 < w < the user area's width; else 2760 on a
        display wider than that, else 1000. */
    int openingWidth (int savedWidth, juce::Rectangle<int> userArea) noexcept;

    /** The saved height when 298 < h < the user area's height; else 1117 when
        that is below it, else 700. */
    int openingHeight (int savedHeight, juce::Rectangle<int> userArea, float maxEditorScale = maxScale) noexcept;

    /** The saved zoom x 1000 as a scale; outside 0.1 .. maxEditorScale it is
        maxEditorScale. */
    float scaleFromSaved (int savedZoom, float maxEditorScale = maxScale) noexcept;

    /** What a zoom request of a panel height makes of the panel. */
    struct Zoom
    {
        bool applies = false;    // false: the request was too small, nothing changes
        float scale = 1.0f;
        int panelHeight = basePanelHeight;
        int percent = 100;
    };

    Zoom zoomForHeight (float requestedHeight, float maxEditorScale = maxScale) noexcept;

    /** As zoomForHeight, but a request for the very panel height that
        keptScale makes (a window opening again at its saved zoom, a closed
        dialog giving the window back its content height) keeps that scale:
        75 % makes a panel of 472, and 472 / 630 is not 75 %. */
    Zoom zoomForHeight (float requestedHeight, float keptScale, float maxEditorScale) noexcept;

    /** The main component's height: bar, panel and keyboard (or its strip). */
    constexpr int contentHeight (int panelHeight, bool keyboardShown, int keyboardPanelHeight = keyboardHeight) noexcept
    {
        return barHeight + panelHeight + (keyboardShown ? keyboardPanelHeight : hiddenKeyboardStrip);
    }

    /** The panel height saved in bytes 40-43 when at least 100, else 630. */
    constexpr int openingPanelHeight (int savedPanelHeight) noexcept
    {
        return savedPanelHeight >= 100 ? savedPanelHeight : basePanelHeight;
    }

    /** The keyboard panel's height: bytes 56-59 when the saved top (48-51) is
        above 100, else 172. */
    constexpr int openingKeyboardHeight (int savedTop, int savedHeight) noexcept
    {
        return savedTop > 100 ? savedHeight : keyboardHeight;
    }
}

} // namespace karvex
