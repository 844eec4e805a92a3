/*
 * Works out the window's opening size and the panel's zoom from saved settings and the display's
 * user area. Each function depends on its arguments alone, so no call order matters. A saved value
 * outside its limits is replaced rather than clamped, while a zoom request is clamped into range
 * unless it is too small.
 */
#include "model/EditorGeometry.h"

namespace karvex::EditorGeometry
{

int openingWidth (int savedWidth, juce::Rectangle<int> userArea) noexcept
{
    if (savedWidth > minWidth && savedWidth < userArea.getWidth())
        return savedWidth;

    return userArea.getWidth() > maxWidth ? maxWidth : defaultWidth;
}

// With the default scale the largest content is 1117 high, so a display 1200 high opens at 1117
// and one 1080 high at 700.
int openingHeight (int savedHeight, juce::Rectangle<int> userArea, float maxEditorScale) noexcept
{
    if (savedHeight > minHeight && savedHeight < userArea.getHeight())
        return savedHeight;

    const int largest = largestContentHeight (maxEditorScale);
    return largest < userArea.getHeight() ? largest : defaultHeight;
}

float scaleFromSaved (int savedZoom, float maxEditorScale) noexcept
{
    const float scale = (float) savedZoom / 1000.0f;
    return (scale < 0.1f || scale > maxEditorScale) ? maxEditorScale : scale;
}

// A request of 205 passes the 200 threshold but is raised to 210, giving scale 1/3; one of 2000 is
// cut to 945, giving 1.5.
Zoom zoomForHeight (float requestedHeight, float maxEditorScale) noexcept
{
    Zoom zoom;
    const float largest = maxEditorScale * (float) basePanelHeight;
    const float c = juce::jmin (largest, requestedHeight);

    if (! (c >= (float) smallestRequest))
        return zoom;

    zoom.applies = true;
    zoom.scale = juce::jmin (maxEditorScale, juce::jmax ((float) smallestPanel, c) / (float) basePanelHeight);
    zoom.panelHeight = (int) (zoom.scale * (float) basePanelHeight);
    zoom.percent = (int) (zoom.scale * 100.0f);
    return zoom;
}

Zoom zoomForHeight (float requestedHeight, float keptScale, float maxEditorScale) noexcept
{
    auto zoom = zoomForHeight (requestedHeight, maxEditorScale);

    const bool askedForKeptPanel = zoom.applies && requestedHeight == (float) zoom.panelHeight
                                   && keptScale > 0.0f && keptScale <= maxEditorScale
                                   && (int) (keptScale * (float) basePanelHeight) == zoom.panelHeight;

    if (askedForKeptPanel)
    {
        // Height 472 alone would give 0.749 and 74 percent; keeping 0.75 stops the truncated pixel
        // height from lowering the zoom each time.
        zoom.scale = keptScale;
        zoom.percent = (int) (keptScale * 100.0f);
    }

    return zoom;
}

} // namespace karvex::EditorGeometry
