#pragma once

#include "ui/widgets/FaceButton.h"
#include "ui/widgets/ListenerList.h"

namespace karvex
{

class ZysBut;

/** Told when the user clicks a ZysBut: a press on it and a release inside it. */
class zysbutListener
{
public:
    virtual ~zysbutListener() = default;

    /** The click is the button's last step: the first registered listener may
        delete the button (or its owner) from here. */
    virtual void buttonClicked (ZysBut* button, int buttonId) = 0;
};

/** The toolkit's push button. It draws a grey gradient face chosen by its
    height, darkens while the mouse is over it or pressed on it, writes its
    caption in "Arial" and tells its listeners when the mouse is released over
    it. In the image-toggle style it shows one of two pictures the owner
    supplies (the program-bank panel's category pads) with a rounded outline,
    red while on.

    The owner creates it, places it with setButtonBounds, listens to it and
    deletes it; a click does not toggle it: the owner calls setToggleState. */
class ZysBut : public FaceButton,
               public juce::SettableTooltipClient
{
public:
    ZysBut (const juce::String& caption, int buttonId);
    ~ZysBut() override;

    /** Image-toggle style only: stores the state and repaints, also when it
        is unchanged. A plain button ignores it. */
    void setToggleState (bool on);

    /** Registers a listener once; there is no removal. */
    void addListener (zysbutListener* listener);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // The image-toggle pads are drawn from 54 x 100 pictures at half size.
    static constexpr int padSourceWidth = 54;
    static constexpr int padSourceHeight = 100;
    static constexpr int padDrawnWidth = 27;
    static constexpr int padDrawnHeight = 50;

    // Owners write these directly.
    bool imageToggleStyle = false;
    bool toggleState = false;
    juce::Image offImage, onImage;

private:
    WidgetListenerList<zysbutListener> listeners;

    void paintImageToggle (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZysBut)
};

} // namespace karvex
