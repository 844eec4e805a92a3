#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** An overlay over an area of its parent that shows a flat colour or, built
    without one (0), its own copy of a snapshot. A press on it sends a change
    message. While hidden it is parked off-screen at (-100, -100, 2, 2).

    The sound-editing panel shows a magnified section's snapshot in one and
    darkens what lies around it with five more (0x77000000); a click on a
    shade closes the magnified section. */
class GroupImg : public juce::Component,
                 public juce::ChangeBroadcaster,
                 private juce::Timer
{
public:
    explicit GroupImg (juce::uint32 fillColourArgb);
    ~GroupImg() override;

    /** Moves over the area, keeps a private copy of the image (drawn at its
        top-left, unscaled, on a transparent ground) and shows itself. */
    void showSnapshot (juce::Rectangle<int> area, const juce::Image& image);

    /** Shows itself in front of its siblings; with a positive timeout it
        hides and parks itself after that many milliseconds, otherwise it stays
        until hide. */
    void show (int timeoutMs);

    /** Hides and parks the overlay. */
    void hide();

    bool isShown() const noexcept { return shown; }
    const juce::Image& getSnapshot() const noexcept { return snapshot; }
    juce::Colour getFillColour() const noexcept { return fillColour; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** The timeout of show: hides and parks the overlay. */
    void timerCallback() override;

    static juce::Rectangle<int> parkedBounds() noexcept { return { -100, -100, 2, 2 }; }

private:
    bool shown = false;
    juce::Colour fillColour;
    juce::Image snapshot;

    void park();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupImg)
};

} // namespace karvex
