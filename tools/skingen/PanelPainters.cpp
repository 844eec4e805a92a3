// Panel textures, the logo and the about pictures.
#include "Painters.h"
#include "SkinStyle.h"

#include <cmath>

namespace karvex::skingen
{

namespace
{
    // The editor tiles the 200 x 200 piece at (0, 300) of a texture; the
    // brushed metal repeats every 200 pixels, so that piece tiles seamlessly.
    constexpr int texturePeriod = 200;

    /** Text with a hair of light below it, as printed on metal lit from the top left. */
    void drawPrinted (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Font font,
                      juce::Justification just, juce::Colour ink, float tracking = 0.0f)
    {
        // The line is laid out at the origin first, because its size must be known before it can
        // be justified within the area.
        juce::GlyphArrangement ga;
        ga.addLineOfText (font.withExtraKerningFactor (tracking), text, 0.0f, 0.0f);
        // A count of -1 takes in all glyphs, and true includes white space.
        auto bounds = ga.getBoundingBox (0, -1, true);
        // The box is moved, not scaled or clipped, so text wider than its area runs over the edge.
        auto placed = just.appliedToRectangle (bounds, area);
        const auto t = juce::AffineTransform::translation (placed.getX() - bounds.getX(), placed.getY() - bounds.getY());

        juce::Path p;
        ga.createPath (p);
        p.applyTransform (t);

        // Only dark ink gets the light edge: 0xff17181a has a brightness of about 0.10, so alpha
        // is 0.45, while the pale grey 0xffa7b0b8 has 0.72 and gets alpha 0. The light copy goes
        // down first, one pixel lower, so that the ink covers all but its bottom edge.
        g.setColour (juce::Colours::white.withAlpha (ink.getBrightness() < 0.5f ? 0.45f : 0.0f));
        g.fillPath (p, juce::AffineTransform::translation (0.0f, 1.0f));
        g.setColour (ink);
        g.fillPath (p);
    }

    // Shadow, disc and slot are painted in that order, each over the last. The slot's ends are 180
    // degrees apart, so it runs through the centre, and at 0.72 of the radius it stops short of
    // the rim.
    void drawScrewHead (juce::Graphics& g, juce::Point<float> c, float r)
    {
        auto disc = juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c);
        g.setColour (juce::Colour (0x50000000));
        g.fillEllipse (disc.translated (0.8f, 1.0f).expanded (0.6f));
        g.setGradientFill (linear (juce::Colour (0xfff0f1f2), disc.getTopLeft(), juce::Colour (0xff5c6064), disc.getBottomRight()));
        g.fillEllipse (disc);
        g.setColour (juce::Colour (0xff2a2c2f));
        g.drawLine (juce::Line<float> (polar (c, r * 0.72f, 40.0f), polar (c, r * 0.72f, 220.0f)), r * 0.32f);
    }

    /** A rounded plate of brushed metal with screws in its corners. */
    void drawPlate (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour metal, juce::int64 seed)
    {
        juce::Path p;
        p.addRoundedRectangle (r, corner);
        dropShadow (g, p, juce::Colour (0x90000000), 6, { 3, 5 });

        // The size and position are cut to whole pixels, so r should hold whole numbers; a
        // fraction could leave a bare sliver at the right or bottom edge.
        auto texture = brushedMetal ((int) r.getWidth(), (int) r.getHeight(), texturePeriod, metal, seed);
        // The texture is a plain rectangle, so the clip gives it its round corners. The state is
        // restored before the rim and screws are drawn.
        g.saveState();
        g.reduceClipRegion (p);
        g.drawImageAt (texture, (int) r.getX(), (int) r.getY());
        g.setGradientFill (linear (juce::Colour (0x30ffffff), r.getTopLeft(), juce::Colour (0x38000000), r.getBottomRight()));
        g.fillRect (r);
        g.restoreState();

        juce::ColourGradient rim (juce::Colour (0xb0ffffff), r.getTopLeft(), juce::Colour (0xa0000000), r.getBottomRight(), false);
        g.setGradientFill (rim);
        // Half a pixel inwards, the one-pixel stroke lies wholly inside the plate's edge.
        g.drawRoundedRectangle (r.reduced (0.5f), corner, 1.0f);

        // The inset grows with the corner radius to keep the screws clear of the curve: a corner
        // of 10 gives 12 pixels from both edges.
        const float inset = corner * 0.9f + 3.0f;
        for (auto c : { r.getTopLeft().translated (inset, inset), r.getTopRight().translated (-inset, inset),
                        r.getBottomLeft().translated (inset, -inset), r.getBottomRight().translated (-inset, -inset) })
            drawScrewHead (g, c, 4.5f);
    }
}

// The path is an open centre line for callers to stroke, so the drawn emblem reaches half a stroke
// width beyond radius.
juce::Path spiralEmblem (juce::Point<float> centre, float radius, float turns)
{
    // An Archimedean spiral opening outwards clockwise from the centre.
    juce::Path p;
    // Ninety steps a turn make segments of 4 degrees, short enough to look curved; 2.6 turns give
    // 234 steps. The turns must round to at least one step, since t divides by this number.
    const int steps = juce::roundToInt (turns * 90.0f);

    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float) i / (float) steps;
        // The radius grows evenly from 8 to 100 percent, so the centre stays open. The angle
        // starts at nine o'clock; after 2.6 turns it is 846 degrees, which is 126, at the lower
        // right.
        const auto pt = polar (centre, radius * (0.08f + 0.92f * t), 360.0f * turns * t - 90.0f);

        if (i == 0)
            p.startNewSubPath (pt);
        else
            p.lineTo (pt);
    }

    return p;
}

juce::Image paintTexture (bool talvi)
{
    // The two textures differ in metal colour and seed only. Constant seeds matter because main
    // rewrites a file only when its bytes differ.
    return brushedMetal (756, 1008, texturePeriod, talvi ? palette::metalCool : palette::metalWarm,
                         talvi ? 0x7a1f1 : 0x5e5b1);
}

juce::Image paintLogo()
{
    // On the application bar's metal: the emblem and the synthesizer's name.
    auto img = blankImage (200, 67);
    juce::Graphics g (img);
    const auto ink = juce::Colour (0xff17181a);

    juce::Path spiral = spiralEmblem ({ 25.0f, 30.0f }, 19.0f, 2.6f);
    juce::Path stroked;
    // The stroke is turned into an outline so that one shape can be filled twice, as a light copy
    // one pixel lower and then in ink.
    juce::PathStrokeType (3.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (stroked, spiral);
    g.setColour (juce::Colour (0x70ffffff));
    g.fillPath (stroked, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (ink);
    g.fillPath (stroked);

    drawPrinted (g, "VESPIRAL", { 50.0f, 12.0f, 148.0f, 30.0f }, letteringFont (27.0f, true),
                 juce::Justification::centredLeft, ink, 0.06f);
    g.setColour (ink);
    // The rule sits between the two text areas, which end at y 42 and start at y 47.
    g.fillRect (52.0f, 44.0f, 144.0f, 1.5f);
    drawPrinted (g, "KARVEX EDITOR", { 50.0f, 47.0f, 148.0f, 14.0f }, letteringFont (10.5f, false),
                 juce::Justification::centredLeft, juce::Colour (0xff2c2e31), 0.32f);
    return img;
}

juce::Image paintAboutBadge()
{
    auto img = blankImage (389, 162);
    juce::Graphics g (img);
    // The margins are 4 and 3 pixels at the left and top but 7 at the right and bottom, where the
    // shadow falls.
    auto plate = juce::Rectangle<float> (4.0f, 3.0f, 378.0f, 152.0f);
    drawPlate (g, plate, 10.0f, palette::metalWarm, 0x3b1d);

    const auto ink = juce::Colour (0xff17181a);
    juce::Path stroked;
    juce::PathStrokeType (4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (stroked, spiralEmblem ({ 70.0f, 79.0f }, 34.0f, 2.6f));
    g.setColour (juce::Colour (0x70ffffff));
    g.fillPath (stroked, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (ink);
    g.fillPath (stroked);

    drawPrinted (g, "Vespiral Karvex", { 122.0f, 42.0f, 250.0f, 40.0f }, letteringFont (31.0f, true),
                 juce::Justification::centredLeft, ink);
    // The two escaped bytes are a middle dot in UTF-8, and CharPointer_UTF8 makes JUCE read them
    // as one character. The space after \xb7 also ends the escape; a hex digit there would be
    // taken into it.
    drawPrinted (g, juce::String (juce::CharPointer_UTF8 ("EDITOR  \xc2\xb7  LIBRARIAN")), { 124.0f, 84.0f, 250.0f, 20.0f }, letteringFont (13.0f, false),
                 juce::Justification::centredLeft, juce::Colour (0xff303235), 0.18f);
    drawPrinted (g, "Brivane", { 124.0f, 106.0f, 250.0f, 20.0f }, letteringFont (14.0f, true),
                 juce::Justification::centredLeft, juce::Colour (0xff303235), 0.05f);
    return img;
}

juce::Image paintAboutArtwork()
{
    // Shown over a dark veil; the version line is written in white into
    // (400, 210, 300, 30), which the artwork keeps dark and empty.
    auto img = blankImage (733, 363);
    juce::Graphics g (img);
    auto panel = juce::Rectangle<float> (6.0f, 4.0f, 720.0f, 352.0f);

    juce::Path outline;
    outline.addRoundedRectangle (panel, 14.0f);
    dropShadow (g, outline, juce::Colour (0xc0000000), 8, { 4, 6 });

    auto dark = brushedMetal ((int) panel.getWidth(), (int) panel.getHeight(), texturePeriod, juce::Colour (0xff2a2d31), 0x2a11);
    g.saveState();
    g.reduceClipRegion (outline);
    g.drawImageAt (dark, (int) panel.getX(), (int) panel.getY());
    // A radial gradient, clear at (246, 120) and darkest at the bottom right corner. The top left
    // corner is about half as far away, so it gets about half the darkening.
    juce::ColourGradient vignette (juce::Colour (0x00000000), panel.getCentre().translated (-120.0f, -60.0f),
                                   juce::Colour (0xa0000000), panel.getBottomRight(), true);
    g.setGradientFill (vignette);
    g.fillRect (panel);
    g.restoreState();

    juce::ColourGradient rim (juce::Colour (0x80ffffff), panel.getTopLeft(), juce::Colour (0x80000000), panel.getBottomRight(), false);
    g.setGradientFill (rim);
    g.drawRoundedRectangle (panel.reduced (0.5f), 14.0f, 1.2f);

    // Left: a light metal plate with a large knob, two small ones and the lit switch.
    auto plate = juce::Rectangle<float> (34.0f, 34.0f, 316.0f, 292.0f);
    drawPlate (g, plate, 10.0f, palette::metalCool, 0x51aa);

    // The blur and offset scale with the radius: 72 gives a blur of 12 thrown by (7, 11), and 24
    // gives 4 and (2, 4). drawKnobFace casts no shadow itself, so it has to be laid down first.
    auto knobWithShadow = [&g] (juce::Point<float> c, float r, float angle)
    {
        juce::Path disc;
        disc.addEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c));
        dropShadow (g, disc, juce::Colour (0x90000000), juce::roundToInt (r * 0.16f), { juce::roundToInt (r * 0.1f), juce::roundToInt (r * 0.15f) });
        drawKnobFace (g, c, r, angle);
    };

    knobWithShadow ({ 150.0f, 150.0f }, 72.0f, 38.0f);

    // Scale around the large knob.
    for (int i = 0; i <= 10; ++i)
    {
        // Eleven marks 29 degrees apart span -145 to 145, the sweep of the knob strips. Marks 0, 5
        // and 10 are longer and thicker, and mark 5 points straight up. They start 10 pixels
        // outside the knob's edge.
        const float a = -145.0f + 29.0f * (float) i;
        g.setColour (juce::Colour (0xff202124));
        g.drawLine (juce::Line<float> (polar ({ 150.0f, 150.0f }, 82.0f, a), polar ({ 150.0f, 150.0f }, (i % 5 == 0) ? 96.0f : 90.0f, a)),
                    (i % 5 == 0) ? 3.0f : 2.0f);
    }

    // The left edge of the small knobs is at x 258, clear of the scale, which reaches no further
    // than 96 pixels from x 150.
    knobWithShadow ({ 282.0f, 92.0f }, 24.0f, -60.0f);
    knobWithShadow ({ 282.0f, 176.0f }, 24.0f, 95.0f);

    // The one red accent: a lit switch lamp.
    auto lamp = juce::Rectangle<float> (252.0f, 252.0f, 60.0f, 22.0f);
    juce::Path lampPath;
    lampPath.addRoundedRectangle (lamp, 5.0f);
    dropShadow (g, lampPath, juce::Colour (0x80000000), 2, { 1, 2 });
    fillRaised (g, lamp, 5.0f, juce::Colour (0xff3a3c40), juce::Colour (0xff101113), 0.35f);
    // The lens is 44 x 10 inside the 60 x 22 housing, and the glow comes last so that it lies over
    // both.
    auto lens = lamp.reduced (8.0f, 6.0f);
    g.setGradientFill (linear (juce::Colour (0xffff6a50), lens.getTopLeft(), palette::redDeep, lens.getBottomLeft()));
    g.fillRoundedRectangle (lens, 2.0f);
    drawGlow (g, lens.getCentre(), 16.0f, juce::Colour (0x90ffd0b8), palette::redLit);

    // Two pale LEDs.
    for (int i = 0; i < 2; ++i)
    {
        // The centres are at x 92 and 132. The dark socket goes under the glow.
        const juce::Point<float> c { 92.0f + 40.0f * (float) i, 280.0f };
        g.setColour (juce::Colour (0xff0b0c0d));
        g.fillEllipse (juce::Rectangle<float> (16.0f, 16.0f).withCentre (c));
        drawGlow (g, c, 12.0f, palette::ledLit, palette::ledGlow);
    }

    // Right: the name and what it is.
    const auto white = juce::Colour (0xfff4f4f2);
    const auto grey = juce::Colour (0xffa7b0b8);
    juce::Path stroked;
    juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (stroked, spiralEmblem ({ 408.0f, 68.0f }, 22.0f, 2.6f));
    g.setColour (white);
    g.fillPath (stroked);

    drawPrinted (g, "Vespiral Karvex", { 440.0f, 44.0f, 280.0f, 48.0f }, letteringFont (38.0f, true),
                 juce::Justification::centredLeft, white);
    drawPrinted (g, juce::String (juce::CharPointer_UTF8 ("EDITOR  \xc2\xb7  LIBRARIAN")), { 386.0f, 106.0f, 320.0f, 22.0f }, letteringFont (15.0f, false),
                 juce::Justification::centredLeft, grey, 0.22f);
    drawPrinted (g, "for the Vespiral and the Vespiral Talvi", { 386.0f, 134.0f, 320.0f, 22.0f }, letteringFont (15.0f, false),
                 juce::Justification::centredLeft, grey);

    // This rule ends at y 177 and the next text area starts at y 286, which leaves the version
    // line's space from y 210 to 240 free.
    g.setColour (juce::Colour (0x40ffffff));
    g.fillRect (386.0f, 176.0f, 310.0f, 1.0f);

    // Justified to the right, the text ends at x 696, in line with the end of the rule.
    drawPrinted (g, "Brivane", { 386.0f, 286.0f, 310.0f, 28.0f }, letteringFont (20.0f, true),
                 juce::Justification::centredRight, white, 0.04f);
    return img;
}

} // namespace karvex::skingen
