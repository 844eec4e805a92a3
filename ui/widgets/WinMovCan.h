#pragma once

#include "ui/widgets/ListenerList.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class WinMovCan;

/** The zones a window strip reports; the strip draws and reports only the close cross. */
struct WinToolZone
{
    static constexpr int Close = 122;
};

/** Told when the user activates a zone of a window strip. */
class winToolListener
{
public:
    virtual ~winToolListener() = default;

    /** zone is a WinToolZone. The report is the strip's last step: the first
        registered listener may delete the strip (or its window) from here. */
    virtual void winToolClicked (WinMovCan* source, int zone) = 0;
};

/** The close control of the library manager's window: the close cross of
    the title-strip picture. Every release that ends a press on it reports
    WinToolZone::Close, wherever the pointer is by then. */
class WinMovCan : public juce::Component
{
public:
    WinMovCan();
    ~WinMovCan() override;

    /** Registers a listener once; there is no removal. */
    void addListener (winToolListener* listener);

    /** Reports a zone to every listener, last registered first, as a click on
        the strip does: the manager closes through here on Escape and on its
        done button. */
    void sendWinToolClicked (int zone);

    /** The same report under the name the window's owners use. */
    void reportZone (int zone) { sendWinToolClicked (zone); }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent&) override {}
    void mouseDrag (const juce::MouseEvent&) override {}
    void moved() override {}
    void resized() override {}

    // The close cross of the upper row of the 54 x 30 picture.
    static constexpr int crossX = 36, crossWidth = 17, crossHeight = 15;
    static constexpr int stripWidth = 17, stripHeight = 30;

private:
    WidgetListenerList<winToolListener> listeners;
    juce::Image stripImage;
    bool pointerOver = false;   // a move after an exit repaints once

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WinMovCan)
};

} // namespace karvex
