#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <thread>

namespace karvex
{

/** The skin store: the one shared holder of the images the sound-editing
    controls draw, owned by the model, so every panel and control draws from
    the same decoded pictures. Beside it stand the painters the controls call
    from their own paint(): a knob, a small square button and a value box
    (and drawEnvelopeGrid below, which needs no store).

    The members are reference-counted image handles, null until loaded;
    drawing a null image draws nothing. Message thread only, except the
    constructor, which runs where the processor is built.

    Nothing ever showed or laid out the store, so it is a plain class rather
    than a component. */
class ZysResor
{
public:
    /** Loads the four piano-key images, so the on-screen keyboard can draw
        whenever it exists. */
    ZysResor();

    /** Waits for a background still being built (see buildMainBackgroundAside). */
    ~ZysResor();

    /** Loads the ten editor images the controls draw (knob and selector
        strips, shadow, switches, LEDs, display frame, value box, small
        buttons), replacing what each member held. The large knob strip, which
        no control draws, stays unloaded: decoding it cost every first opening
        a picture of 6.75 MB.
        Called each time the plug-in window opens: while juce::ImageCache
        still holds a picture this costs a lookup, nothing is decoded again. */
    void loadEditorImages();

    /** Reloads the section displays' frame alone; the editor's start-up calls
        it beside loadEditorImages. */
    void loadDisplayImage();

    /** The knob shadow and frame `frame` of the knob strip, 38 x 38 times the
        scale, left edge at centreX - 18 (scaled), top at 0. A frame outside
        0..54 is drawn as the nearest end of the sweep. */
    void drawKnob (juce::Graphics& g, int centreX, int frame, float scale) const;

    /** The small square button centred in a control of the given (unscaled)
        width: unlit for type 0, lit for types 1 and 2, nothing otherwise. */
    void drawSmallButton (juce::Graphics& g, int width, int type, float scale) const;

    /** A value box as wide as the control's value area (unscaled width): the
        body from the left, cut by the control's bounds, and the box's right
        border squeezed into 18 rows (scaled) at the right edge. */
    void drawValueBar (juce::Graphics& g, int width, float scale) const;

    /** The knob frame for a value of a parameter with the given range: the
        value's share of the 290-degree sweep in frames of 5.3 degrees,
        limited to 0..54 and rounded to the nearest frame, halves to the even
        one. An empty (or reversed, or not finite) range gives frame 0. */
    static int knobFrameFor (double value, double minimum, double maximum);

    /** A fractional frame position limited to 0..54 and rounded, halves to
        the even frame (2.5 gives 2, 3.5 gives 4); not a number gives 0. */
    static int roundKnobFrame (double position);

    // Layout of the knob strip: 55 frames of 76 x 76 at a 75-pixel pitch,
    // 5.3 degrees apart over a 290-degree sweep from lower left.
    static constexpr int knobFrameCount = 55;
    static constexpr int knobFramePitch = 75;
    static constexpr int knobFrameSize = 76;
    static constexpr double knobSweepDegrees = 290.0;
    static constexpr double knobDegreesPerFrame = 5.3;

    // The knob as a control draws it: 38 x 38 from 18 left of its centre,
    // over a 55 x 55 shadow drawn from the 110 x 110 picture.
    static constexpr int knobDrawnSize = 38;
    static constexpr int knobCentreOffset = 18;
    static constexpr int knobShadowSize = 110;
    static constexpr int knobShadowDrawnSize = 55;

    // The small button and the value box.
    static constexpr int smallButtonSize = 33;
    static constexpr int valueBoxBodyWidth = 200;
    static constexpr int valueBoxHeight = 33;
    static constexpr int valueBoxBorderX = 235;
    static constexpr int valueBoxBorderWidth = 4;
    static constexpr int valueBoxBorderDrawnHeight = 18;

    juce::Image knobStrip;
    juce::Image selectorStrip;
    juce::Image knobShadow;
    juce::Image switchOnImage;
    juce::Image switchOffImage;
    juce::Image fourStateImage;
    juce::Image displayFrame;

    /** The window's background, built by the model at the editor's size;
        null while no window is open. One still being built on another core
        is waited for. */
    const juce::Image& getMainBackground() const;

    /** Replaces the window's background (after waiting for one still being built). */
    void setMainBackground (juce::Image image);

    /** Has build() make the window's background on a thread of its own, so
        an opening window's background is made while the window system puts
        the window up; whatever reads or replaces it next waits for it. With
        no core to spare (or no thread to be had) it is built here and now.
        build() must touch nothing but what it was handed (no image cache,
        no component) and should draw into pictures made by the caller: what
        a thread of its own allocates stays with that thread's allocator once
        freed. */
    void buildMainBackgroundAside (std::function<juce::Image()> build);

    /** True when the main background has no see-through pixel and holds the
        whole of area (in the window's coordinates): drawn there, it replaces
        whatever lay under it. */
    bool mainBackgroundCovers (juce::Rectangle<int> area) const
    {
        const auto& image = getMainBackground();
        return image.isValid() && ! image.hasAlphaChannel() && image.getBounds().contains (area);
    }

    juce::Image panelBackground;   // built by the model at the editor panel's size
    juce::Image valueBox;
    juce::Image smallButtonOn;
    juce::Image smallButtonOff;
    juce::Image whiteKeyImage;
    juce::Image whiteKeyDownImage;
    juce::Image blackKeyImage;
    juce::Image blackKeyDownImage;

    // The application bar's logo and the about panel's artwork: loaded at
    // their first use and kept here, so a window opened again decodes neither.
    juce::Image logo;
    juce::Image aboutArtwork;

private:
    // Written by the builder thread while it runs, and only then: every
    // other use joins it first.
    mutable juce::Image mainBackground;
    mutable std::thread mainBackgroundBuilder;

    void finishMainBackground() const;

    JUCE_DECLARE_NON_COPYABLE (ZysResor)
};

/** The background of the envelope display, 314 x 76 times the scale, from
    the origin: a grey-to-black gradient (its end points are not scaled), a
    grid of 17-unit cells in 0xff555555 and a black outline. */
void drawEnvelopeGrid (juce::Graphics& g, float scale);

} // namespace karvex
