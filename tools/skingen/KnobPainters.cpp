// Knob, large-knob and selector film strips and the knob shadow.
#include "Painters.h"
#include "SkinStyle.h"

#include <cmath>

namespace karvex::skingen
{

namespace
{
    // The knob sweep: 290 degrees, from lower left clockwise to lower right.
    constexpr float sweepStart = -145.0f;
    constexpr float sweep = 290.0f;

    // The small knob: 55 frames of 5.3 degrees, each a 76 x 76 square at a
    // 75-pixel pitch, so a frame's last column is the next frame's first and
    // stays clear. The knob is centred at 36 so that a frame drawn at half
    // size from centreX - 18 sits on its centre.
    constexpr int knobFrames = 55;
    constexpr int knobPitch = 75;
    constexpr int knobFrame = 76;
    constexpr float knobStep = 5.3f;
    const juce::Point<float> knobCentre { 36.0f, 36.0f };
    constexpr float knobRadius = 32.5f;

    // The large knob: 53 frames of 124 x 124 at a 200-pixel pitch, with its own shadow.
    constexpr int bigFrames = 53;
    constexpr int bigPitch = 200;
    constexpr int bigFrame = 124;

    // The selector: 6 frames of 200 x 200; its shadow is the separate knob
    // shadow, which its control draws at (20, 30) scaled to 90 x 90 under the
    // 100 x 100 frame: the knob sits up and left of that shadow's centre.
    constexpr int selectorFrames = 6;
    constexpr int selectorFrame = 200;
    const juce::Point<float> selectorCentre { 99.0f, 80.0f };
    constexpr float selectorRadius = 54.0f;
    constexpr float selectorAngles[selectorFrames] = { -130.0f, -75.0f, -35.0f, 35.0f, 75.0f, 130.0f };

    /** Draws one frame into its own image, so nothing can spill into a gutter. */
    template <typename Painter>
    void paintFrame (juce::Image& strip, int x, int y, int w, int h, Painter&& painter)
    {
        auto frame = blankImage (w, h);
        {
            juce::Graphics fg (frame);
            painter (fg);
        }
        juce::Graphics g (strip);
        g.drawImageAt (frame, x, y);
    }

    void knobShadowPath (juce::Graphics& g, juce::Point<float> centre, float radius, float scale)
    {
        juce::Path disc;
        disc.addEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
        // A wide soft shadow thrown down and right, and a tight contact shadow.
        dropShadow (g, disc, juce::Colour (0x8c000000), juce::roundToInt (6.0f * scale),
                    { juce::roundToInt (4.0f * scale), juce::roundToInt (6.0f * scale) });
        dropShadow (g, disc, juce::Colour (0x99000000), juce::roundToInt (2.0f * scale),
                    { juce::roundToInt (1.0f * scale), juce::roundToInt (2.0f * scale) });
    }
}

void drawKnobFace (juce::Graphics& g, juce::Point<float> centre, float radius, float angle)
{
    auto circle = [&centre] (float r) { return juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre); };

    // Skirt: the knurled side of the knob.
    g.setColour (palette::knobEdge);
    g.fillEllipse (circle (radius));

    const int ridges = juce::jmax (24, juce::roundToInt (radius * 1.25f));
    const float ridgeWidth = juce::jmax (0.8f, radius * 0.045f);

    for (int i = 0; i < ridges; ++i)
    {
        const float a = angle + 360.0f * (float) i / (float) ridges;
        // Ridges facing the light (top left, -45 degrees) catch it.
        const float facing = std::cos (juce::degreesToRadians (a + 45.0f));
        const float level = 0.5f + 0.5f * facing;
        g.setColour (juce::Colour (0xff16171a).interpolatedWith (juce::Colour (0xff5a5d62), level * level));
        g.drawLine (juce::Line<float> (polar (centre, radius * 0.80f, a), polar (centre, radius * 0.97f, a)), ridgeWidth);
    }

    // Rim light on the skirt's upper left.
    juce::ColourGradient rim (juce::Colour (0x70ffffff), centre.translated (-radius, -radius),
                              juce::Colour (0x00ffffff), centre, false);
    g.setGradientFill (rim);
    g.drawEllipse (circle (radius - 0.6f), juce::jmax (1.0f, radius * 0.04f));

    // Cap: a shallow dome, lit from the top left.
    const float capRadius = radius * 0.76f;
    g.setColour (juce::Colour (0xff000000));
    g.fillEllipse (circle (capRadius + juce::jmax (0.8f, radius * 0.03f)));
    g.setGradientFill (linear (juce::Colour (0xff44474c), centre.translated (-capRadius, -capRadius),
                               juce::Colour (0xff0b0c0d), centre.translated (capRadius * 0.7f, capRadius * 0.7f)));
    g.fillEllipse (circle (capRadius));

    juce::ColourGradient spot (juce::Colour (0x3cffffff), centre.translated (-capRadius * 0.38f, -capRadius * 0.45f),
                               juce::Colour (0x00ffffff), centre.translated (capRadius * 0.25f, capRadius * 0.1f), true);
    g.setGradientFill (spot);
    g.fillEllipse (circle (capRadius));

    // Pointer: a white line from near the centre over the edge of the cap onto
    // the skirt, with a hair of shadow on its lower right.
    const float pointerWidth = juce::jmax (2.0f, radius * 0.13f);
    const juce::Line<float> pointerLine (polar (centre, radius * 0.22f, angle), polar (centre, radius * 0.93f, angle));
    juce::PathStrokeType round (pointerWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    juce::Path stroke;
    juce::Path line;
    line.startNewSubPath (pointerLine.getStart());
    line.lineTo (pointerLine.getEnd());
    round.createStrokedPath (stroke, line);

    g.setColour (juce::Colour (0x80000000));
    g.fillPath (stroke, juce::AffineTransform::translation (radius * 0.03f, radius * 0.04f));
    g.setColour (palette::pointer);
    g.fillPath (stroke);
}

juce::Image paintKnobShadow()
{
    // Drawn at the knob's top-left corner and twice the knob's size is 110 x 110,
    // so the knob's centre falls on (36, 36) here as in a knob frame.
    auto img = blankImage (110, 110);
    juce::Graphics g (img);
    knobShadowPath (g, knobCentre, knobRadius, 1.0f);
    return img;
}

juce::Image paintKnobStrip()
{
    auto img = blankImage (4654, 111);

    for (int k = 0; k < knobFrames; ++k)
    {
        const float angle = sweepStart + knobStep * (float) k;
        paintFrame (img, k * knobPitch, 0, knobFrame, knobFrame, [angle] (juce::Graphics& g)
        {
            // Keep the first and last columns clear: neighbouring frames share them.
            g.reduceClipRegion (1, 0, knobFrame - 2, knobFrame);
            drawKnobFace (g, knobCentre, knobRadius, angle);
        });
    }

    return img;
}

juce::Image paintBigKnobStrip()
{
    auto img = blankImage (10613, 159);
    const juce::Point<float> centre { 58.0f, 58.0f };
    const float radius = 46.0f;

    for (int k = 0; k < bigFrames; ++k)
    {
        const float angle = sweepStart + sweep * (float) k / (float) (bigFrames - 1);
        paintFrame (img, k * bigPitch, 0, bigFrame, bigFrame, [&] (juce::Graphics& g)
        {
            knobShadowPath (g, centre, radius, 1.4f);
            drawKnobFace (g, centre, radius, angle);
        });
    }

    return img;
}

juce::Image paintSelectorStrip()
{
    auto img = blankImage (1244, 200);

    for (int k = 0; k < selectorFrames; ++k)
    {
        paintFrame (img, k * selectorFrame, 0, selectorFrame, selectorFrame, [k] (juce::Graphics& g)
        {
            // Index marks printed on the panel around the knob, one per position.
            for (int m = 0; m < selectorFrames; ++m)
            {
                const float a = selectorAngles[m];
                g.setColour (m == k ? juce::Colour (0xff101113) : juce::Colour (0xc0303236));
                g.drawLine (juce::Line<float> (polar (selectorCentre, selectorRadius + 8.0f, a),
                                               polar (selectorCentre, selectorRadius + 17.0f, a)),
                            m == k ? 5.0f : 3.5f);
            }

            drawKnobFace (g, selectorCentre, selectorRadius, selectorAngles[k]);
        });
    }

    return img;
}

} // namespace karvex::skingen
