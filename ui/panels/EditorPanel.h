#pragma once

#include "ui/panels/GroupClass.h"
#include "ui/widgets/CorButton.h"
#include "ui/widgets/GroupImg.h"
#include "ui/widgets/HorScrollClass.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

namespace karvex
{

class KarvexAudioProcessor;

/** The program page under the application bar: one horizontal strip of the
    section panels 1-27 (section 0 is built too, kept hidden: the application
    bar shows its own), laid out on an unscaled canvas 630 units high and drawn
    at the editor scale. The strip scrolls with the scroll bar (which the main
    window also drives with the F1-F4 keys) and with the view buttons; the zoom
    grip sits in the bottom-right corner (the main window listens to it).

    Below an editor scale of 0.98 a click on a section shows it at full size
    centred over the page while shades darken the rest; a click on a shade
    closes that view, and so does any change of scale.

    The panel draws into a cached image and is opaque; it never sends a change
    message of its own. Message thread only. */
class EditorPanel : public juce::Component,
                    public juce::ChangeListener,
                    public juce::ChangeBroadcaster
{
public:
    explicit EditorPanel (KarvexAudioProcessor* owner);
    ~EditorPanel() override;

    /** Section panel 1-27; null for any other id. */
    GroupClass* getSection (int id) const noexcept;

    /** Places sections 1-27 on the strip scrolled by offset (unscaled units):
        those wholly left of the edge hidden, the others shown. */
    void scrollTo (int offset);

    /** True from a scroll step until its sections are drawn whole again,
        scrollSettleMs after the last step. */
    bool isSettlingAfterScroll() const noexcept   { return scrollSettle.isTimerRunning(); }

    static constexpr int scrollSettleMs = 200;

    /** Puts section id's left edge at the panel's left edge; the bar keeps its value. */
    void scrollToSection (int id);

    /** Scrolls as the scroll bar does for a bar value. */
    void scrollToValue (int value);

    /** Closes a magnified section, stores int(scale x 1000) in the settings
        (bytes 28-31) and draws the strip at that scale. */
    void setScale (float newScale);

    /** Sets the scale for one step of a zoom that follows the grip: the
        sections are drawn straight onto the window until setScale ends it. */
    void setScaleWhileDragging (float newScale);

    /** Takes the size, keeping its place. */
    void setViewSize (int width, int height);

    /** Shows section id at full size centred over the shaded page; refused at
        editor scales above 0.98, while animating, or while one is shown. */
    void magnifySection (int id);

    /** Puts the magnified section back in its place and removes the shades. */
    void closeMagnifiedSection();

    /** The control of parameter id shows its value (sections 1-27 only). */
    void refreshParameter (int id);

    /** Every control of sections 1-27 shows its value (a new program). */
    void refreshAllControls();

    /** Every shown section 1-27 repaints with its controls, then the panel. */
    void repaintShownSections();

    /** Sections 1-27 repaint with their controls. */
    void repaintSections();

    void layoutScrollBar();
    void layoutScrollBarAndCorner();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    static constexpr int firstSection = 1, lastSection = 27, numSections = 28;
    static constexpr int scrollBarMaximum = 1150;
    static constexpr int initialScrollStep = 200;
    static constexpr int stripWidth = 4126;
    static constexpr int barRoomRight = 52;
    static constexpr int magnifyMs = 200;
    static constexpr double magnifyThreshold = 0.98;
    static constexpr juce::uint32 shadeColour = 0x77000000;

    KarvexAudioProcessor* processor;
    HorScrollClass scrollBar { scrollBarMaximum };
    CorButton zoomGrip;

    /** The scale the strip is drawn at (the last one set). */
    float scale = 1.0f;

    /** Multiplies the bar's value: 200 until the bar is first laid out shown, then 1. */
    int scrollStep = initialScrollStep;

    GroupImg snapshotHolder { 0 };
    GroupImg leftShade { shadeColour }, rightShade { shadeColour }, topShade { shadeColour },
             bottomShade { shadeColour }, targetShade { shadeColour };
    juce::ComponentAnimator animator;

    /** The section shown magnified; 0 when none was. */
    int magnifiedSection = 0;

private:
    void applyScale (float newScale);

    /** Places the click shades around where section shows magnified,
        centred over the panel at its size, and the target shade over it;
        returns that place. */
    juce::Rectangle<int> placeShadesAround (const GroupClass& section);

    /** The magnified view laid out again for the panel's size. */
    void placeMagnifiedSection();

    std::array<GroupClass*, numSections> sections {};   // by section id, owned as children

    // Where the panel lay when its sections last drew: their backgrounds are
    // cut from the window there, so only a move makes them stale.
    std::optional<juce::Point<int>> sectionsDrawnAt;
    juce::OwnedArray<GroupClass> ownedSections;

    // A scroll step lays each section's content over the background at its
    // new place; once the steps stop, the sections are drawn whole again.
    struct ScrollSettle : public juce::Timer
    {
        explicit ScrollSettle (EditorPanel& p) noexcept : panel (p) {}
        void timerCallback() override;
        EditorPanel& panel;
    };

    ScrollSettle scrollSettle { *this };

    std::array<GroupImg*, 4> clickShades() noexcept   { return { &leftShade, &rightShade, &topShade, &bottomShade }; }

    JUCE_DECLARE_NON_COPYABLE (EditorPanel)
};

} // namespace karvex
