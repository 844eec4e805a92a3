#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** The about panel: a dark veil over the whole window with the about
    artwork and the version line. A click on it, or its one-shot close timer
    when it was opened with one, asks its owner to close it by a change
    message; it never deletes itself. It has no children. */
class AboutPanel : public juce::Component,
                   public juce::ChangeBroadcaster,
                   public juce::Timer
{
public:
    /** A timeout above 0 starts the close timer (at least 1 ms). */
    AboutPanel (const juce::String& version, int timeoutMs);
    ~AboutPanel() override;

    /** Covers a window of that size: the 600 x 460 content centred across,
        a third of the spare height down (never above the top), moved in
        where the artwork would reach past the window's edge; a window
        smaller than the artwork shows it, with the version line, scaled
        down to fit. Brought to the front again. */
    void fitToParent (int width, int height);

    /** Where the artwork shows, in the panel's coordinates. */
    juce::Rectangle<float> artworkArea() const;

    /** The line under the artwork: "Version 1.0.0  - March 25, 2025 *". */
    juce::String getVersionLine() const;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** Stops the timer and asks to close; tests call it instead of waiting. */
    void timerCallback() override;

    static constexpr int contentWidthDefault = 600, contentHeightDefault = 460;
    static constexpr int artworkWidth = 733, artworkHeight = 363;

    bool closeTimerRunning = false;
    int contentX = 0;
    int contentHeight = contentHeightDefault;
    int contentY = 0;
    int contentWidth = contentWidthDefault;

    // The artwork and the version line are drawn at this scale; contentX and
    // contentY are places in the scaled drawing.
    float contentScale = 1.0f;
    juce::String version;
    const int timeoutMs;
    juce::Image artwork;

private:
    JUCE_DECLARE_NON_COPYABLE (AboutPanel)
};

} // namespace karvex
