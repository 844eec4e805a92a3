// Switches, LEDs, buttons, check boxes, pads and the other small controls.
#include "Painters.h"
#include "SkinStyle.h"

namespace karvex::skingen
{

namespace
{
    // t 0 gives a, t 1 gives b.
    juce::Colour mix (juce::Colour a, juce::Colour b, float t) { return a.interpolatedWith (b, t); }

    /** A lamp behind a lens: lit red or dark. */
    void drawLens (juce::Graphics& g, juce::Rectangle<float> r, float corner, bool lit)
    {
        // The dark rim is one pixel larger on each side, with a corner radius larger by the same
        // amount, so its width stays even around the corners.
        g.setColour (juce::Colour (0xff050505));
        g.fillRoundedRectangle (r.expanded (1.0f), corner + 1.0f);

        if (lit)
        {
            g.setGradientFill (linear (juce::Colour (0xffff4a30), r.getTopLeft(), juce::Colour (0xffa8140a), r.getBottomLeft()));
            g.fillRoundedRectangle (r, corner);
            // The hot spot sits a little above the centre and fades to zero alpha at about 35% of
            // the width, so the base gradient stays visible towards the ends.
            juce::ColourGradient hot (juce::Colour (0x90ffb49a), r.getCentre().translated (0.0f, -r.getHeight() * 0.1f),
                                      juce::Colour (0x00ff3020), r.getCentre().translated (r.getWidth() * 0.35f, 0.0f), true);
            g.setGradientFill (hot);
            g.fillRoundedRectangle (r, corner);
        }
        else
        {
            g.setGradientFill (linear (juce::Colour (0xff3c1210), r.getTopLeft(), juce::Colour (0xff170605), r.getBottomLeft()));
            g.fillRoundedRectangle (r, corner);
        }

        // Reflection of the light on the lens.
        auto top = r.reduced (r.getHeight() * 0.12f).withHeight (r.getHeight() * 0.35f);
        // The highlight is drawn last, over both states, and is stronger on a lit lens. It covers
        // only an upper band and fades downwards to nothing.
        g.setGradientFill (linear (juce::Colour (lit ? 0x60ffffff : 0x30ffffff), top.getTopLeft(),
                                   juce::Colour (0x00ffffff), top.getBottomLeft()));
        g.fillRoundedRectangle (top, corner * 0.6f);
    }

    /** A round LED in a dark bezel: pale when lit. */
    void drawLed (juce::Graphics& g, juce::Point<float> c, float radius, bool lit)
    {
        // Gives the square around c that fillEllipse needs for a circle of radius r.
        auto circle = [&c] (float r) { return juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c); };

        // The bezel runs from dark at the upper left to light at the lower right, the reverse of a
        // raised part, so the LED looks set into the surface.
        g.setGradientFill (linear (juce::Colour (0xff08090a), c.translated (-radius, -radius),
                                   juce::Colour (0xff6d7177), c.translated (radius, radius)));
        // The bezel is the widest part and decides the space an LED needs. Radius 3.2 gives 4.2,
        // which just fits the 9-pixel height of the LED switch when centred at 4.5.
        g.fillEllipse (circle (radius * 1.32f));

        if (lit)
        {
            // The glow gets a slightly smaller radius than the bezel, so a dark edge remains
            // around it. The pale core is drawn afterwards to stay bright.
            drawGlow (g, c, radius * 1.28f, palette::ledLit, palette::ledGlow);
            g.setColour (palette::ledLit);
            g.fillEllipse (circle (radius * 0.62f));
        }
        else
        {
            g.setGradientFill (linear (juce::Colour (0xff3a444c), c.translated (-radius, -radius),
                                       juce::Colour (0xff151a1e), c.translated (radius, radius)));
            g.fillEllipse (circle (radius));
        }

        g.setColour (juce::Colour (lit ? 0xb0ffffff : 0x50ffffff));
        g.fillEllipse (circle (radius * 0.28f).translated (-radius * 0.33f, -radius * 0.36f));
    }

    /** The knurled grip of the corner button: three diagonal rows of dimples. */
    void drawGrip (juce::Graphics& g, juce::Rectangle<float> r)
    {
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i <= row; ++i)
            {
                // Row 0 has one dimple, row 1 two and row 2 three, six in all. Positions are
                // measured from the lower right corner only: row 2 runs from 10.5 left and 3.5 up
                // to 3.5 left and 10.5 up.
                const float x = r.getRight() - 3.5f - 3.5f * (float) (row - i);
                const float y = r.getBottom() - 3.5f - 3.5f * (float) i;
                g.setColour (juce::Colour (0xb0ffffff));
                g.fillRect (x - 0.5f, y - 0.5f, 1.5f, 1.5f);
                // The dark square is shifted one pixel up and left and covers part of the light
                // one, so the light remains as an edge at the lower right.
                g.setColour (juce::Colour (0xc0303236));
                g.fillRect (x - 1.5f, y - 1.5f, 1.5f, 1.5f);
            }
    }
}

juce::Image paintSwitch (bool on)
{
    // Drawn at half size (37 x 14): a black push switch with a lamp lens.
    auto img = blankImage (74, 29);
    juce::Graphics g (img);
    // The body ends at x 71 and y 27, which leaves free pixels at the right and below for the
    // shadow. The shadow is drawn first so that the body covers its inner part.
    auto body = juce::Rectangle<float> (2.0f, 1.0f, 69.0f, 26.0f);

    juce::Path p;
    p.addRoundedRectangle (body, 5.0f);
    dropShadow (g, p, juce::Colour (0x80000000), 2, { 1, 1 });
    fillRaised (g, body, 5.0f, juce::Colour (0xff3a3c40), juce::Colour (0xff101113), 0.35f);
    // Leaves a lens of 51 x 11 pixels in the middle of the body.
    drawLens (g, body.reduced (9.0f, 7.5f), 2.5f, on);
    return img;
}

juce::Image paintFourStateLeds()
{
    // Four rows of two LEDs (drawn at half size, 40 x 13): off, left, right, both.
    auto img = blankImage (80, 110);
    juce::Graphics g (img);

    for (int state = 0; state < 4; ++state)
    {
        // Rows are 28 apart with the LEDs centred 13 down, the middle of the 26 rows that are read
        // for one state. The last bezel ends at about y 108, inside the 110-row picture.
        const float y = 28.0f * (float) state + 13.0f;
        // The state works as two bits: 1 lights the left LED, 2 the right one and 3 both.
        drawLed (g, { 15.0f, y }, 8.5f, state == 1 || state == 3);
        drawLed (g, { 65.0f, y }, 8.5f, state == 2 || state == 3);
    }

    return img;
}

juce::Image paintLedSwitch()
{
    // Two 14 x 9 frames drawn unscaled: dark, then lit pale blue.
    auto img = blankImage (28, 9);
    juce::Graphics g (img);
    // Each LED is centred in its own 14-pixel frame, at 7 and 21, so either half can be cut out
    // alone.
    drawLed (g, { 7.0f, 4.5f }, 3.2f, false);
    drawLed (g, { 21.0f, 4.5f }, 3.2f, true);
    return img;
}

juce::Image paintSmallButton (bool on)
{
    auto img = blankImage (33, 33);
    juce::Graphics g (img);
    // The body takes 28 of the 33 pixels and sits nearer the upper left, since the shadow falls to
    // the lower right.
    auto body = juce::Rectangle<float> (2.0f, 2.0f, 28.0f, 28.0f);

    juce::Path p;
    p.addRoundedRectangle (body, 4.5f);
    dropShadow (g, p, juce::Colour (0x90000000), 2, { 1, 1 });

    if (on)
    {
        fillRaised (g, body, 4.5f, juce::Colour (0xffff5a44), palette::redDeep, 0.4f);
        // The glow is drawn over the raised face, moved one pixel towards the light, and its
        // radius of 11 stays inside the body's half width of 14.
        drawGlow (g, body.getCentre().translated (-1.0f, -1.0f), 11.0f, juce::Colour (0xffffc8b0), palette::redLit);
    }
    else
    {
        fillRaised (g, body, 4.5f, juce::Colour (0xffa3a6aa), juce::Colour (0xff4f5256), 0.5f);
    }

    return img;
}

juce::Image paintCheckBox (int state)
{
    auto img = blankImage (20, 11);
    juce::Graphics g (img);
    auto r = juce::Rectangle<float> (0.0f, 0.0f, 20.0f, 11.0f);

    g.setColour (juce::Colour (0xff141516));
    g.fillRoundedRectangle (r, 2.0f);

    auto inner = r.reduced (1.5f);
    juce::Colour top, bottom;

    // 1 is bright red and 2 is dark red; any other value falls into the grey default, so an
    // unexpected state still gives a usable picture.
    switch (state)
    {
        case 1:  top = juce::Colour (0xffff5c45); bottom = juce::Colour (0xffc01d10); break;
        case 2:  top = juce::Colour (0xff7a1a12); bottom = palette::redDark; break;
        default: top = juce::Colour (0xffb4b6b9); bottom = juce::Colour (0xff6c6f73); break;
    }

    g.setGradientFill (linear (top, inner.getTopLeft(), bottom, inner.getBottomLeft()));
    g.fillRoundedRectangle (inner, 1.2f);
    // The line along the top edge is much fainter in state 2, so that face looks darker and
    // flatter than the others.
    g.setColour (juce::Colour (state == 2 ? 0x18ffffff : 0x50ffffff));
    g.fillRect (inner.withHeight (1.5f).reduced (1.0f, 0.0f));
    return img;
}

juce::Image paintButtonFace (int height)
{
    // The faces' colours are fixed: a vertical grey gradient in the middle, a
    // darker column at x 0 and x 99; the widgets stretch the middle columns.
    struct Face { juce::uint32 midTop, midBottom, edgeTop, edgeBottom; };
    // The height picks the colour set: up to 16 the first, 17 and 18 the second, anything larger
    // the third. The height itself is still used for the image.
    const Face face = height <= 16 ? Face { 0xffdcddde, 0xff5a5e64, 0xff8a8a8c, 0xff656569 }
                    : height <= 18 ? Face { 0xffdcddde, 0xff4c5258, 0xff8a8a8c, 0xff616266 }
                                   : Face { 0xffdbdcdd, 0xff545960, 0xffa7a7aa, 0xff616369 };

    // The image is created without clearing its pixels, which is fine only because the loops below
    // write every one of them.
    juce::Image img (juce::Image::ARGB, 100, height, false, juce::SoftwareImageType());
    juce::Image::BitmapData bd (img, juce::Image::BitmapData::writeOnly);

    for (int y = 0; y < height; ++y)
    {
        // The first row gets exactly the top colour and the last row the bottom one: at height 18,
        // row 17 gives 17 / 17 = 1. The test avoids a division by zero for a single row.
        const float t = height > 1 ? (float) y / (float) (height - 1) : 0.0f;
        const auto mid = mix (juce::Colour (face.midTop), juce::Colour (face.midBottom), t);
        const auto edge = mix (juce::Colour (face.edgeTop), juce::Colour (face.edgeBottom), t);

        // Only the two outermost columns are darker. A widget that stretches the columns between
        // them gets an even face, because these are all alike.
        for (int x = 0; x < 100; ++x)
            bd.setPixelColour (x, y, (x == 0 || x == 99) ? edge : mid);
    }

    return img;
}

juce::Image paintWindowTools()
{
    // Two rows of 15 pixels: minimise, maximise and close; the lower row is
    // the highlighted copy. The close cross is the cell at (36, 0, 17, 15).
    auto img = blankImage (54, 30);
    juce::Graphics g (img);
    // Cells are 17 wide but start every 18 pixels, so one empty column separates them.
    const juce::Rectangle<float> cells[3] = { { 0.0f, 0.0f, 17.0f, 15.0f }, { 18.0f, 0.0f, 17.0f, 15.0f }, { 36.0f, 0.0f, 17.0f, 15.0f } };

    for (int row = 0; row < 2; ++row)
    {
        const bool hot = row == 1;

        for (int i = 0; i < 3; ++i)
        {
            // The second row is the same cell moved down by 15. The inset of one pixel keeps
            // neighbouring faces apart, also between the two rows.
            auto cell = cells[i].translated (0.0f, 15.0f * (float) row).reduced (1.0f);
            fillRaised (g, cell, 2.5f, juce::Colour (hot ? 0xff80858c : 0xff34373b),
                        juce::Colour (hot ? 0xff44484d : 0xff17181a), 0.3f);

            g.setColour (juce::Colour (hot ? 0xffffffff : 0xffc8cbcf));
            auto c = cell.getCentre();

            // The minimise bar sits 2.5 pixels below the centre, while the other two signs are
            // centred in the cell.
            if (i == 0)
                g.fillRect (juce::Rectangle<float> (7.0f, 1.6f).withCentre (c.translated (0.0f, 2.5f)));
            else if (i == 1)
                g.drawRect (juce::Rectangle<float> (7.0f, 6.0f).withCentre (c), 1.3f);
            else
            {
                g.drawLine (c.x - 3.2f, c.y - 3.2f, c.x + 3.2f, c.y + 3.2f, 1.6f);
                g.drawLine (c.x - 3.2f, c.y + 3.2f, c.x + 3.2f, c.y - 3.2f, 1.6f);
            }
        }
    }

    return img;
}

juce::Image paintCategoryPad (bool on)
{
    // Drawn at half size (27 x 50) inside a rounded outline at (1, 3, 25, 47).
    auto img = blankImage (54, 100);
    juce::Graphics g (img);
    // At half size the pad covers (2.5, 4.5, 22, 44), which leaves 1.5 pixels to the outline on
    // all four sides.
    auto pad = juce::Rectangle<float> (5.0f, 9.0f, 44.0f, 88.0f);

    juce::Path p;
    p.addRoundedRectangle (pad, 6.0f);
    dropShadow (g, p, juce::Colour (0x90000000), 3, { 2, 2 });

    if (on)
    {
        fillRaised (g, pad, 6.0f, juce::Colour (0xffff5d46), palette::redDeep, 0.45f);
        // The glow is centred 8 pixels above the middle, so the upper half of a lit pad is the
        // brighter one.
        drawGlow (g, pad.getCentre().translated (0.0f, -8.0f), 30.0f, juce::Colour (0xd0ffc0a8), palette::redLit);
    }
    else
    {
        fillRaised (g, pad, 6.0f, juce::Colour (0xff45484d), juce::Colour (0xff15161a), 0.35f);
    }

    return img;
}

juce::Image paintLibraryButtonBody (bool lit)
{
    // Drawn at half size: the left end and the body of a pill button; the end
    // cap is drawn separately at the button's right edge.
    auto img = blankImage (200, 48);
    juce::Graphics g (img);
    // The body is wider than the 200-pixel image, so its right corners fall outside and the
    // picture ends in a straight cut. Only the left end is round.
    auto body = juce::Rectangle<float> (1.0f, 2.0f, 220.0f, 44.0f);
    const auto top = lit ? juce::Colour (0xffd8402e) : juce::Colour (0xff505359);
    const auto bottom = lit ? palette::redDark : juce::Colour (0xff17181b);

    g.setColour (juce::Colour (0xff050506));
    g.fillRoundedRectangle (body, 12.0f);
    // An inset of 2 leaves the black below as a rim, and the corner radius drops by 2 as well, so
    // the rim keeps its width in the corners.
    auto face = body.reduced (2.0f);
    g.setGradientFill (linear (top, face.getTopLeft(), bottom, face.getBottomLeft()));
    g.fillRoundedRectangle (face, 10.0f);
    // A white sheen of about 25% fades to nothing half way down. The fill stops at the same
    // height, where it has already become invisible.
    g.setGradientFill (linear (juce::Colour (0x40ffffff), face.getTopLeft(), juce::Colour (0x00ffffff),
                               face.getTopLeft().translated (0.0f, face.getHeight() * 0.5f)));
    g.fillRoundedRectangle (face.withHeight (face.getHeight() * 0.5f), 10.0f);
    return img;
}

juce::Image paintLibraryButtonCap (bool lit)
{
    auto img = blankImage (10, 48);
    juce::Graphics g (img);
    // The cap is the right end of the same pill, ending at x 9.
    auto body = juce::Rectangle<float> (-30.0f, 2.0f, 39.0f, 44.0f);
    // These colours, and the top and height of the shape, equal those in paintLibraryButtonBody; a
    // change in only one of the two would show a seam between body and cap.
    const auto top = lit ? juce::Colour (0xffd8402e) : juce::Colour (0xff505359);
    const auto bottom = lit ? palette::redDark : juce::Colour (0xff17181b);

    g.setColour (juce::Colour (0xff050506));
    g.fillRoundedRectangle (body, 9.0f);
    auto face = body.reduced (2.0f);
    g.setGradientFill (linear (top, face.getTopLeft(), bottom, face.getBottomLeft()));
    g.fillRoundedRectangle (face, 7.0f);
    g.setGradientFill (linear (juce::Colour (0x40ffffff), face.getTopLeft(), juce::Colour (0x00ffffff),
                               face.getTopLeft().translated (0.0f, face.getHeight() * 0.5f)));
    g.fillRoundedRectangle (face.withHeight (face.getHeight() * 0.5f), 7.0f);
    return img;
}

juce::Image paintCloseIcon()
{
    // Drawn at half size on the dark global-settings page.
    auto img = blankImage (30, 30);
    juce::Graphics g (img);
    auto disc = juce::Rectangle<float> (2.0f, 2.0f, 26.0f, 26.0f);
    // The lighter disc is drawn first and the darker one, 2 pixels smaller all round, over it, so
    // the first remains as a ring.
    g.setGradientFill (linear (juce::Colour (0xff6b7077), disc.getTopLeft(), juce::Colour (0xff1d1f22), disc.getBottomRight()));
    g.fillEllipse (disc);
    g.setGradientFill (linear (juce::Colour (0xff3c4046), disc.getTopLeft(), juce::Colour (0xff16181b), disc.getBottomRight()));
    g.fillEllipse (disc.reduced (2.0f));
    g.setColour (juce::Colour (0xfff2f2f2));
    // Both strokes run from 10 to 20, so they cross at 15, the centre of the disc.
    g.drawLine (10.0f, 10.0f, 20.0f, 20.0f, 2.6f);
    g.drawLine (10.0f, 20.0f, 20.0f, 10.0f, 2.6f);
    return img;
}

juce::Image paintCornerField()
{
    // A light field (x 0-36) for the zoom percentage and the grip at the right.
    auto img = blankImage (50, 14);
    juce::Graphics g (img);
    auto all = juce::Rectangle<float> (0.0f, 0.0f, 50.0f, 14.0f);
    g.setGradientFill (linear (juce::Colour (0xffd2d4d6), all.getTopLeft(), juce::Colour (0xff9a9da1), all.getBottomLeft()));
    g.fillRect (all);
    g.setColour (juce::Colour (0xff3a3c40));
    g.drawRect (all, 1.0f);
    // A line of width 1 centred at 36.5 fills exactly column 36; at a whole number it would be
    // spread over two columns. The highlight at y 1.5 fills row 1 in the same way.
    g.drawLine (36.5f, 1.0f, 36.5f, 13.0f, 1.0f);
    g.setColour (juce::Colour (0x90ffffff));
    g.drawLine (1.0f, 1.5f, 36.0f, 1.5f, 1.0f);
    // The grip's area starts right of the divider. Its leftmost dimple reaches x 38, so the marks
    // do not touch the line.
    drawGrip (g, { 37.0f, 0.0f, 13.0f, 14.0f });
    return img;
}

juce::Image paintCornerGrip()
{
    auto img = blankImage (14, 14);
    juce::Graphics g (img);
    auto all = juce::Rectangle<float> (0.0f, 0.0f, 14.0f, 14.0f);
    g.setGradientFill (linear (juce::Colour (0xffc6c8cb), all.getTopLeft(), juce::Colour (0xff909397), all.getBottomRight()));
    g.fillRoundedRectangle (all, 2.0f);
    g.setColour (juce::Colour (0xff3a3c40));
    // The outline is moved in by half its width, so the whole stroke lies inside the image and is
    // not cut at the edges.
    g.drawRoundedRectangle (all.reduced (0.5f), 2.0f, 1.0f);
    // Trimming the left side does not move the dimples, as drawGrip measures from the right and
    // bottom edges only.
    drawGrip (g, all.withTrimmedLeft (1.0f));
    return img;
}

juce::Image paintRateSlider (bool pressed)
{
    // Minus button in x 0-17, track in x 18-181 (the lit fill; the slider
    // blacks out the track right of its value), plus button in x 182-199.
    auto img = blankImage (200, 18);
    juce::Graphics g (img);

    auto track = juce::Rectangle<float> (18.0f, 0.0f, 164.0f, 18.0f);
    g.setColour (juce::Colour (0xff020304));
    g.fillRect (track);
    // One dark row stays visible above and below the fill.
    auto lit = track.reduced (0.0f, 1.0f);
    g.setGradientFill (linear (juce::Colour (0xff9fdcff), lit.getTopLeft(), juce::Colour (0xff2f7fb8), lit.getBottomLeft()));
    g.fillRect (lit);
    g.setGradientFill (linear (juce::Colour (0x70ffffff), lit.getTopLeft(), juce::Colour (0x00ffffff),
                               lit.getTopLeft().translated (0.0f, 7.0f)));
    g.fillRect (lit.withHeight (7.0f));

    // A tick every 100 ms.
    g.setColour (juce::Colour (0x50002040));
    // The track's 164 pixels are divided by ten, which gives 16.4 for each step: tick 5 lies at 18
    // + 82 = 100, the middle of the picture. The two ends get no tick.
    for (int i = 1; i < 10; ++i)
        g.fillRect (juce::Rectangle<float> (18.0f + 16.4f * (float) i, 12.0f, 1.0f, 5.0f));

    // Side 0 is the minus button and side 1 the plus button. A pressed picture shows both of them
    // pressed.
    for (int side = 0; side < 2; ++side)
    {
        auto button = juce::Rectangle<float> (side == 0 ? 0.0f : 182.0f, 0.0f, 18.0f, 18.0f);
        g.setColour (juce::Colour (0xff050506));
        g.fillRect (button);
        auto face = button.reduced (1.0f);

        if (pressed)
            fillRaised (g, face, 2.0f, juce::Colour (0xff141518), juce::Colour (0xff2c2e32), 0.25f);
        else
            fillRaised (g, face, 2.0f, juce::Colour (0xff55595f), juce::Colour (0xff1c1d20), 0.35f);

        // The sign moves half a pixel right and down with a pressed button. Unpressed, the minus
        // button's centre is (9, 9) and its bar covers x 5-12 and y 8-9.
        auto c = face.getCentre().translated (pressed ? 0.5f : 0.0f, pressed ? 0.5f : 0.0f);
        g.setColour (juce::Colour (pressed ? 0xffbfc3c8 : 0xfff4f4f4));
        g.fillRect (juce::Rectangle<float> (8.0f, 2.0f).withCentre (c));

        // The plus sign is the same bar with an upright one added through the same centre.
        if (side == 1)
            g.fillRect (juce::Rectangle<float> (2.0f, 8.0f).withCentre (c));
    }

    return img;
}

} // namespace karvex::skingen
