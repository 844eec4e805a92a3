#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** What the corner button's last change message was about. */
enum class CorButtonAction : int
{
    none = 0,                 // nothing yet
    resizeStarted = 320,
    resizing = 321,
    resizeEnded = 322,
    zoomFieldClicked = 323
};

/** The corner control at the sound-editing panel's bottom right: a field
    showing the editor's zoom in percent (x 0-37; a press there asks for the
    zoom menu) and a grip (from x 39) that resizes the editor by dragging.
    Each event leaves its action, and for a drag the proposed panel height,
    in public members that the editor's main component reads on the change
    message. The owning panel writes baseWidth and baseHeight at every
    layout; the main component writes zoomPercent. */
class CorButton : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    CorButton();
    ~CorButton() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    bool isResizing() const noexcept { return resizing; }

    static constexpr int zoomFieldEnd = 38;   // presses left of it hit the field
    static constexpr int gripStart = 39;      // presses from here start a resize
    static constexpr int fieldWidth = 50, fieldHeight = 14, gripSize = 14;
    static constexpr int zoomTextWidth = 36;
    static constexpr int initialWidth = 52;

    CorButtonAction action = CorButtonAction::none;
    int proposedHeight = 0;
    int baseWidth = 0;
    int baseHeight = 0;
    int zoomPercent = 100;

protected:
    /** The pointer's y in the button at the moment of the event, from the
        desktop's mouse position rather than the event: the button moves with
        the panel's bottom edge while the drag resizes it, so the offset
        measures what the layout has not yet followed. */
    virtual int pointerY() const;

private:
    int pressY = 0;
    int dragOffset = 0;
    int lastHeight = 0;
    bool resizing = false;
    juce::Image fieldImage;
    juce::Image gripImage;

    void report (CorButtonAction what);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorButton)
};

} // namespace karvex
