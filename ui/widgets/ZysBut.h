#pragma once

#include "ui/widgets/ListenerList.h"

#include <juce_gui_basics/juce_gui_basics.h>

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
class ZysBut : public juce::Component,
               public juce::SettableTooltipClient
{
public:
    ZysBut (const juce::String& caption, int buttonId);
    ~ZysBut() override;

    /** Stores the bounds, takes the face for this height, resets the caption to
        black (white while pressed) at 12 pixels and, when apply is true, moves
        the component there. An owner that wants another font height sets
        fontHeight afterwards. */
    void setButtonBounds (int x, int y, int width, int height, bool apply);

    /** Moves the button, keeping the size last given to setButtonBounds. */
    void setPosition (int x, int y);

    /** Image-toggle style only: stores the state and repaints, also when it
        is unchanged. A plain button ignores it. */
    void setToggleState (bool on);

    /** Registers a listener once; there is no removal. */
    void addListener (zysbutListener* listener);

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    int getButtonId() const noexcept { return buttonId; }
    juce::Rectangle<int> getButtonBounds() const noexcept { return buttonBounds; }
    int getNominalHeight() const noexcept { return nominalHeight; }
    bool isButtonPressed() const noexcept { return isPressed; }
    bool isMouseOverButton() const noexcept { return isHovered; }

    /** The face chosen by the last setButtonBounds (null before it). */
    const juce::Image& getFaceImage() const noexcept { return backgroundImage; }

    // The image-toggle pads are drawn from 54 x 100 pictures at half size.
    static constexpr int padSourceWidth = 54;
    static constexpr int padSourceHeight = 100;
    static constexpr int padDrawnWidth = 27;
    static constexpr int padDrawnHeight = 50;

    // Owners write these directly.
    bool imageToggleStyle = false;
    bool toggleState = false;
    juce::String caption;
    juce::Image offImage, onImage;
    float fontHeight = 12.0f;

private:
    WidgetListenerList<zysbutListener> listeners;
    juce::Rectangle<int> buttonBounds;
    int buttonId = 0;
    juce::Colour textColour { 0xff000000 };
    juce::Colour pressedTextColour { 0xffffffff };
    int nominalHeight = 18;
    bool isPressed = false;
    bool isHovered = false;
    juce::Image backgroundImage;

    void paintImageToggle (juce::Graphics& g);
    void paintFace (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZysBut)
};

} // namespace karvex
