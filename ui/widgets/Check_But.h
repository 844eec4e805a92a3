#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** A check box drawn from three small pictures (checked, unchecked, and the
    look while the mouse is held down). The state flips on the press and a
    change message follows. Its caption is drawn by the parent, from the
    parent's own paint, through drawCaption. */
class Check_But : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    Check_But();
    ~Check_But() override;

    /** Caption, its height (white), and the box's bounds (20, y, width, 15) in its parent. */
    void setCaption (const juce::String& captionText, int y, int width, float fontHeight);

    /** Draws the caption with the parent's graphics, 30 pixels right of the box. */
    void drawCaption (juce::Graphics& g) const;

    /** Shows a stored state; sends no change message. */
    void setChecked (bool shouldBeChecked);

    bool isChecked() const noexcept { return checked; }
    bool isBoxPressed() const noexcept { return isPressed; }
    const juce::String& getCaption() const noexcept { return caption; }

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // Where the box picture and the caption go.
    static constexpr int boxX = 2, boxY = 2, boxWidth = 20, boxHeight = 11;
    static constexpr int boundsX = 20, boundsHeight = 15;
    static constexpr int captionOffsetX = 30, captionWidth = 300, captionHeight = 15;

private:
    bool checked = false;
    juce::Colour captionColour { 0xff000000 };
    float captionFontHeight = 14.0f;
    juce::String caption;
    bool isPressed = false;
    juce::Image checkedImage, uncheckedImage, pressedImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Check_But)
};

} // namespace karvex
