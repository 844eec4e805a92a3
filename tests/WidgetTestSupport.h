#pragma once

// Helpers for the widget tests: synthetic mouse events, painting a component
// into an image, comparing pixels, and counting change messages.

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace widget_test
{

/** A mouse event at (x, y) in the component, as JUCE would deliver it. */
inline juce::MouseEvent mouseAt (juce::Component& c, int x, int y,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                 int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> pos ((float) x, (float) y);

    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos, mods,
                             juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY,
                             &c, &c, now, pos, now, clicks, false);
}

/** A press at one point and a release at another. */
inline void click (juce::Component& c, int downX, int downY, int upX, int upY,
                   juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    c.mouseDown (mouseAt (c, downX, downY, mods));
    c.mouseUp (mouseAt (c, upX, upY, mods));
}

/** The component (and its children) painted on a transparent image of its size. */
inline juce::Image render (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

inline juce::Image solid (int w, int h, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), colour);
    return image;
}

inline bool near (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

/** Whether every pixel of `region` in `image` matches the pixel of `source`
    at the same offset from `sourceOrigin`. */
inline bool regionMatches (const juce::Image& image, juce::Rectangle<int> region,
                           const juce::Image& source, juce::Point<int> sourceOrigin, int tolerance = 1)
{
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
        {
            const auto s = source.getPixelAt (sourceOrigin.x + x - region.getX(), sourceOrigin.y + y - region.getY());

            if (! near (image.getPixelAt (x, y), s, tolerance))
                return false;
        }

    return true;
}

/** Whether every pixel of the region is the colour. */
inline bool regionIs (const juce::Image& image, juce::Rectangle<int> region, juce::Colour colour, int tolerance = 1)
{
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            if (! near (image.getPixelAt (x, y), colour, tolerance))
                return false;

    return true;
}

/** Counts the change messages of the broadcasters it listens to. Change
    messages are asynchronous; deliver() hands over what is pending. */
struct ChangeCounter : juce::ChangeListener
{
    explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
    ~ChangeCounter() override { broadcaster.removeChangeListener (this); }

    int deliver()
    {
        broadcaster.dispatchPendingMessages();
        return count;
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override
    {
        ++count;

        if (onChange)
            onChange();
    }

    juce::ChangeBroadcaster& broadcaster;
    int count = 0;
    std::function<void()> onChange;
};

} // namespace widget_test
