#pragma once

#include "ui/widgets/SkinCatalogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** What the two push buttons of the toolkit (ZysBut and ZyBut) have in
    common: a grey gradient face chosen by the nominal height, darker while
    the mouse is over it or pressed on it, a centred "Arial" caption, and a
    click that counts only when released inside (both far edges included).
    Each button chooses its own face pictures and says what it reports. */
class FaceButton : public juce::Component
{
public:
    /** faceFor gives the face picture for a nominal height. */
    FaceButton (const juce::String& caption, int buttonId, SkinPicture (*faceFor) (int) noexcept);
    ~FaceButton() override;

    /** Stores the bounds, takes the face for this height, resets the caption
        to black (white while pressed) at 12 pixels and, when apply is true,
        moves the component there. */
    void setButtonBounds (int x, int y, int width, int height, bool apply);

    /** Moves the button, keeping the size last given to setButtonBounds. */
    void setPosition (int x, int y);

    void resized() override {}
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

    int getButtonId() const noexcept { return buttonId; }
    juce::Rectangle<int> getButtonBounds() const noexcept { return buttonBounds; }
    int getNominalHeight() const noexcept { return nominalHeight; }
    bool isButtonPressed() const noexcept { return isPressed; }
    bool isMouseOverButton() const noexcept { return isHovered; }

    /** The face chosen by the last setButtonBounds (null before it). */
    const juce::Image& getFaceImage() const noexcept { return backgroundImage; }

    // Owners may change the caption and its height after construction.
    juce::String caption;
    float fontHeight = 12.0f;

protected:
    /** Draws rows 0 .. sourceHeight-1 of the face over the whole button, the
        hover and press tints and the caption. */
    void paintFace (juce::Graphics& g, int sourceHeight);

    /** Shows the press. */
    void press();

    /** Ends a press: true when there was one and the mouse was released
        inside, which repaints; outside, the pressed look goes with the next
        repaint (the mouse's exit). */
    bool releaseInside (const juce::MouseEvent& e);

    const int buttonId;

private:
    SkinPicture (*const faceFor) (int) noexcept;
    juce::Rectangle<int> buttonBounds;
    juce::Colour textColour { 0xff000000 };
    juce::Colour pressedTextColour { 0xffffffff };
    int nominalHeight = 18;
    bool isPressed = false;
    bool isHovered = false;
    juce::Image backgroundImage;

    JUCE_DECLARE_NON_COPYABLE (FaceButton)
};

} // namespace karvex
