/*
 * Draws a button in one of two styles, picked at each paint by imageToggleStyle, and turns mouse
 * events into clicks. A press goes straight to press(); a release reaches the listeners only when
 * releaseInside accepts it. mouseUp itself leaves toggleState alone, so a pad that should change
 * picture on a click needs its listener to call setToggleState.
 */
#include "ui/widgets/ZysBut.h"

#include "ui/widgets/ButtonFace.h"

namespace karvex
{

namespace
{
    const juce::Colour padOnOutline { 0xffdf1a1a };
    const juce::Colour padOffOutline { 0xff000000 };

    // The pad's outline, in float coordinates.
    const juce::Rectangle<float> padOutline { 1.0f, 3.0f, 25.0f, 47.0f };
    constexpr float padCorner = 2.75f;
    constexpr float padLineThickness = 2.05f;
}

ZysBut::ZysBut (const juce::String& captionText, int id)
    : FaceButton (captionText, id, ButtonFace::imageButtonFace)
{
}

ZysBut::~ZysBut() = default;

void ZysBut::setToggleState (bool on)
{
    if (! imageToggleStyle)
        return;

    toggleState = on;
    repaint();
}

void ZysBut::addListener (zysbutListener* listener)
{
    listeners.add (listener);
}

void ZysBut::paint (juce::Graphics& g)
{
    if (imageToggleStyle)
        paintImageToggle (g);
    else
        paintFace (g, getFaceImage().getHeight());
}

void ZysBut::paintImageToggle (juce::Graphics& g)
{
    const auto& pad = toggleState ? onImage : offImage;

    // With no valid picture for the current state the pad is still drawn as a bare outline, whose
    // colour shows whether it is on.
    if (pad.isValid())
        g.drawImage (pad, 0, 0, padDrawnWidth, padDrawnHeight, 0, 0, padSourceWidth, padSourceHeight);

    g.setColour (toggleState ? padOnOutline : padOffOutline);
    g.drawRoundedRectangle (padOutline, padCorner, padLineThickness);
}

void ZysBut::mouseDown (const juce::MouseEvent&)
{
    press();
}

void ZysBut::mouseUp (const juce::MouseEvent& e)
{
    if (! releaseInside (e))
        return;

    // The report is the last step: a listener may delete this button.
    listeners.callLastFirst ([self = this, id = buttonId] (zysbutListener& l) { l.buttonClicked (self, id); });
}

} // namespace karvex
