#pragma once

#include "ui/panels/Envel.h"
#include "ui/panels/ZoneKeyClass.h"
#include "ui/panels/ZySOtherCont.h"
#include "ui/panels/ZysCont.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace karvex
{

class KarvexAudioProcessor;
class ZysResor;

/** A section panel: the controls of one part of the program (an oscillator,
    the filter, an envelope generator, the effects, the arpeggiator...), one
    ZysCont for every program parameter whose section is this one, in
    ascending id, with their captions, labels and frames. Section 0 also holds
    the volume and pan knobs.

    It keeps its controls placed at its scale, repaints the right control when
    the model announces a change, and asks its owner (by a change message) to
    magnify it when the user clicks it while it is too small to edit; section
    0 never asks. Its owner (the editor panel or the application bar, else its
    parent) gives the place in the window that its background is cut from.
    Opaque, drawn into a cached image; while a scroll moves it, its content
    is kept in a picture of its own and laid over the background at each new
    place. Message thread only. */
class GroupClass : public juce::Component,
                   public juce::ChangeListener,
                   public juce::ChangeBroadcaster
{
public:
    GroupClass (KarvexAudioProcessor* processor, int section, juce::Component* ownerComponent = nullptr);
    ~GroupClass() override;

    /** Keeps the unscaled bounds and takes them times the scale, truncated. */
    void setUnscaledBounds (int x, int y, int w, int h);

    /** Rescales the section and everything in it. */
    void setScale (float s);

    /** Places the section at unscaled (x, y, w, h): hidden when it lies wholly
        left of its owner's edge, else rescaled, shown and repainted. */
    void placeAt (int x, int y, int w, int h);

    /** Hidden, not shown, parked at x -20000 keeping y and size. */
    void hideOffscreen();

    /** Places the section as placeAt does, for a scroll step: a shown section
        that keeps its size only moves, and until settleAfterMove its content,
        drawn apart from the background, is laid over the background at its
        new place instead of being drawn again. */
    void moveTo (int x, int y, int w, int h);

    /** Draws a moved section whole again, the background under its new place
        blended in as every picture of it is drawn at rest. */
    void settleAfterMove();

    /** True while the section draws its content apart from the background:
        its controls then leave their ground clear instead of drawing the
        background's piece. */
    bool isDrawingContentOnly() const noexcept   { return drawingContentOnly; }

    /** Whether the section stands on the panel's background: the page's
        sections do while one of them is magnified; the bar's own panel
        (section 0) stays on the window's background, its place unshaded. */
    bool standsOnPanelBackground() const noexcept;

    /** While a zoom follows the grip, each step's size is drawn once and
        never again: the section is then drawn straight onto the window
        instead of into a picture it keeps. */
    void setDrawnStraight (bool straight);

    /** A control's ground while its section draws content only: area made
        clear, whatever was drawn there before. */
    static void clearGround (juce::Graphics& g, juce::Rectangle<int> area);

    /** The control of parameter id shows its value (and a control the
        section follows runs parameterChanged). */
    void refreshParameter (int id);

    /** What the section does beyond the control's own repaint. */
    void parameterChanged (int id);

    /** Every control shows its value (a new program). */
    void refreshAllControls();
    void repaintAllControls();
    void repaintWithControls();

    /** The control of a parameter of this section; null when it has none. */
    ZysCont* getControlFor (int id) const noexcept;

    /** Where the section's top-left lies in the window's main component: its
        owner's position plus its own. */
    juce::Point<int> placeInWindow() const;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // What the section draws (every text through drawPanelText).
    void drawCaption (juce::Graphics& g, const juce::String& text, int x);
    void drawParameterLabel (juce::Graphics& g, int id, int y);
    void drawOtherLabel (juce::Graphics& g, int id, int x, int w);

    /** A section of the editor panel built alone at its place on the strip
        and a scale, shown, with the skin's editor pictures loaded and the
        window's backgrounds built when missing: for tests and pictures. */
    static std::unique_ptr<GroupClass> buildAlone (KarvexAudioProcessor* processor, int section, float scale = 1.0f);

    static constexpr int volumeX = 410, panX = 480;

    KarvexAudioProcessor* processor;
    const int sectionId;
    juce::Component* owner;
    juce::OwnedArray<ZysCont> controls;                // ascending parameter id
    std::unique_ptr<ZySOtherCont> volumeControl, panControl;   // section 0 only
    juce::Image envelopeFrame;                         // EG sections only
    juce::Rectangle<int> unscaledBounds;
    float sectionScale = 1.0f;
    bool shown = false;

    // The envelope display and the zone strip of the EG sections and section
    // 0 come with their own components; the section's hooks for them are
    // marked "envelope display" and "zone strip" where they belong.

    // Envelope display and zone strip.
    std::unique_ptr<Envel> envelopeDisplay;            // EG sections only
    std::unique_ptr<ZoneKeyClass> zoneStrip;           // section 0 only

    /** Writes the display's dragged values back: each stage whose display
        value moved away from its parameter goes through its control's
        setter (attack, decay and release doubled), the others are left
        alone. */
    void envelopeChanged (Envel& display);

    /** The display's values from the section's four envelope parameters. */
    void refreshEnvelopeDisplay();

    /** The look of the section's own drawing as its last whole paint drew
        it: a new program with the same look repaints only the controls
        whose own look changed, and the section's cached picture stays. */
    SectionLook drawnLook;

private:
    class Pictures;
    Pictures* pictures = nullptr;   // the component's cached image, owned by it
    bool drawingContentOnly = false;

    void paintBackground (juce::Graphics& g);
    bool coveredByOpaqueBackground (const ZysResor& skin) const;
    bool liesLeftOfEdge (int unscaledX, int unscaledWidth) const noexcept;
    void paintContent (juce::Graphics& g);
    void drawBracket (juce::Graphics& g, const juce::String& caption, float x, float w, float leftTick, float rightX, float rightTick);
    int controlIndexOf (int id) const noexcept;
    juce::Point<int> ownerPosition() const;
    bool isEgSection() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupClass)
};

} // namespace karvex
