// Display glass, frames, value box, lists and scroll parts.
#include "Painters.h"
#include "SkinStyle.h"

namespace karvex::skingen
{

namespace
{
    /** A dark bezel ring between two rounded rectangles, lit from the top left. */
    void fillBezel (juce::Graphics& g, juce::Rectangle<float> outer, float outerCorner,
                    juce::Rectangle<float> inner, float innerCorner, bool sameInEveryColumn = false)
    {
        // Pictures that widgets cut at any width keep their light vertical,
        // so that every column of their middle is the same.
        auto across = [sameInEveryColumn] (juce::Rectangle<float> r)
        {
            return sameInEveryColumn ? r.getBottomLeft() : r.getBottomRight();
        };

        juce::Path ring;
        ring.addRoundedRectangle (outer, outerCorner);
        ring.addRoundedRectangle (inner, innerCorner);
        ring.setUsingNonZeroWinding (false);

        g.setGradientFill (linear (juce::Colour (0xff3d4045), outer.getTopLeft(),
                                   juce::Colour (0xff141517), outer.getBottomLeft()));
        g.fillPath (ring);

        // Outer edge: light on the top and left, dark on the bottom and right.
        juce::ColourGradient edge (juce::Colour (0x90ffffff), outer.getTopLeft(),
                                   juce::Colour (0x90000000), across (outer), false);
        g.setGradientFill (edge);
        g.drawRoundedRectangle (outer.reduced (0.5f), outerCorner, 1.0f);

        // Inner edge: the bezel falls into the opening, so the opposite way.
        juce::ColourGradient lip (juce::Colour (0xc0000000), inner.getTopLeft(),
                                  juce::Colour (0x60ffffff), across (inner), false);
        g.setGradientFill (lip);
        g.drawRoundedRectangle (inner.expanded (0.5f), innerCorner + 0.5f, 1.0f);
    }

    void drawScrew (juce::Graphics& g, juce::Point<float> c, float r)
    {
        auto disc = juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (c);
        g.setGradientFill (linear (juce::Colour (0xffd9dcdf), disc.getTopLeft(), juce::Colour (0xff4a4d51), disc.getBottomRight()));
        g.fillEllipse (disc);
        g.setColour (juce::Colour (0xff202124));
        g.drawLine (juce::Line<float> (polar (c, r * 0.75f, -60.0f), polar (c, r * 0.75f, 120.0f)), juce::jmax (1.0f, r * 0.3f));
    }

    /** A scroll thumb: grey, cylindrical, with horizontal grip bands. */
    void drawThumb (juce::Graphics& g, juce::Rectangle<float> r, float corner, int bands)
    {
        g.setColour (juce::Colour (0xff1a1b1d));
        g.fillRoundedRectangle (r, corner);
        auto body = r.reduced (1.0f);
        juce::ColourGradient cyl (juce::Colour (0xff8d9094), body.getTopLeft(), juce::Colour (0xff4a4d51), body.getTopRight(), false);
        cyl.addColour (0.3, juce::Colour (0xffd6d8da));
        g.setGradientFill (cyl);
        g.fillRoundedRectangle (body, corner - 1.0f);

        const float pitch = 3.0f;
        const float first = body.getCentreY() - pitch * (float) (bands - 1) * 0.5f;

        for (int i = 0; i < bands; ++i)
        {
            const float y = first + pitch * (float) i;
            g.setColour (juce::Colour (0x90202225));
            g.fillRect (body.getX() + 2.0f, y - 1.0f, body.getWidth() - 4.0f, 1.0f);
            g.setColour (juce::Colour (0x90ffffff));
            g.fillRect (body.getX() + 2.0f, y, body.getWidth() - 4.0f, 1.0f);
        }
    }

    /** The frame around the program grid, as one ring, from which the four
        parts are cut: the bars are drawn at half size, the side pieces stretched. */
    juce::Image bankFrameRing (int height)
    {
        auto img = blankImage (594, height);
        juce::Graphics g (img);
        auto outer = juce::Rectangle<float> (0.0f, 0.0f, 594.0f, (float) height).reduced (0.5f);
        auto inner = outer.reduced (13.5f);

        juce::Path ring;
        ring.addRoundedRectangle (outer, 14.0f);
        ring.addRoundedRectangle (inner, 4.0f);
        ring.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (0xff2c2f33));
        g.fillPath (ring);

        // A bevel on both edges of the ring: its outer half lit on the top and
        // left, its inner half on the bottom and right, whatever the height.
        const float bevel = 5.0f;
        g.setColour (juce::Colour (0x50ffffff));
        g.drawRoundedRectangle (outer.reduced (1.0f), 13.0f, 2.0f);
        g.setColour (juce::Colour (0xff17181b));
        g.drawRoundedRectangle (outer.reduced (bevel), 10.0f, 1.0f);
        g.setColour (juce::Colour (0xff000000));
        g.drawRoundedRectangle (inner.expanded (1.0f), 5.0f, 2.0f);
        return img;
    }
}

juce::Image paintDisplayFrame()
{
    // Drawn at half size over a black box: a bezel around display glass. The
    // middle is the same in every column from x 24 to x 171, so any width cut
    // from the left joins the right end (x 172-211) without a seam.
    auto img = blankImage (212, 82);
    juce::Graphics g (img);
    auto outer = juce::Rectangle<float> (1.0f, 1.0f, 210.0f, 80.0f);
    auto inner = outer.reduced (7.0f);
    fillBezel (g, outer, 9.0f, inner, 4.0f, true);
    fillGlass (g, inner, 4.0f, true);
    return img;
}

juce::Image paintValueBox()
{
    // The box a value is written in: 18 rows high (the widest controls are
    // 22 high and show the box's top 22 rows), black border, blue-black glass.
    // Its right border, columns 235-238, runs the picture's full height,
    // because the painter squeezes those columns into 18 rows at the
    // control's right edge.
    auto img = blankImage (239, 33);
    juce::Graphics g (img);
    const float boxHeight = 18.0f;

    auto box = juce::Rectangle<float> (0.0f, 0.0f, 235.0f, boxHeight);
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (box);
    auto glass = box.reduced (1.0f);
    g.setGradientFill (linear (palette::glassTop, glass.getTopLeft(), palette::glassBottom, glass.getBottomLeft()));
    g.fillRect (glass);
    g.setColour (juce::Colour (0x60000000));   // shadow under the top border
    g.fillRect (glass.withHeight (1.0f));
    auto sheen = glass.withTrimmedTop (1.0f).withHeight (7.0f);   // faint reflection
    g.setGradientFill (linear (juce::Colour (0x1effffff), sheen.getTopLeft(), juce::Colour (0x00ffffff), sheen.getBottomLeft()));
    g.fillRect (sheen);

    // Right border: shaded glass, two black columns, a highlight where the
    // panel catches the light, over all 33 rows with black top and bottom rows.
    const juce::uint32 columns[4] = { 0xff04070b, 0xff000000, 0xff000000, 0xff5c5f63 };

    for (int i = 0; i < 4; ++i)
    {
        g.setColour (juce::Colour (columns[i]));
        g.fillRect (235 + i, 0, 1, 33);
    }

    g.setColour (juce::Colour (0xff000000));
    g.fillRect (235, 0, 3, 2);
    g.fillRect (235, 31, 3, 2);
    return img;
}

juce::Image paintLcdPanel()
{
    // The LCD glass that the program grid cuts its rows from: from (40, 40)
    // on, as wide and as many rows down as a row, the glass is one plain
    // colour. The LCD display draws the whole picture at half size.
    auto img = blankImage (516, 142);
    juce::Graphics g (img);
    auto outer = juce::Rectangle<float> (0.0f, 0.0f, 516.0f, 142.0f);
    auto inner = juce::Rectangle<float> (16.0f, 16.0f, 484.0f, 110.0f);
    fillBezel (g, outer.reduced (0.5f), 14.0f, inner, 5.0f);

    g.setColour (palette::glassPlain);
    g.fillRoundedRectangle (inner, 5.0f);

    // Shade only the glass that no row is cut from: along the top and left
    // edges of the opening and in its lower part.
    g.setGradientFill (linear (juce::Colour (0x70000000), inner.getTopLeft(), juce::Colour (0x00000000),
                               inner.getTopLeft().translated (0.0f, 20.0f)));
    g.fillRect (inner.withHeight (22.0f));
    g.setGradientFill (linear (juce::Colour (0x60000000), inner.getTopLeft(), juce::Colour (0x00000000),
                               inner.getTopLeft().translated (20.0f, 0.0f)));
    g.fillRect (inner.withWidth (22.0f).withTrimmedTop (22.0f));
    g.setGradientFill (linear (juce::Colour (0x00000000), { 0.0f, 96.0f }, juce::Colour (0x40000000), { 0.0f, 126.0f }));
    g.fillRect (inner.withTrimmedTop (80.0f).withTrimmedLeft (22.0f));
    g.setGradientFill (linear (juce::Colour (0x16ffffff), inner.getTopLeft(), juce::Colour (0x00ffffff),
                               inner.getTopLeft().translated (0.0f, 18.0f)));
    g.fillRect (inner.withHeight (18.0f).reduced (6.0f, 0.0f));
    return img;
}

juce::Image paintScrollThumb()
{
    auto img = blankImage (14, 31);
    juce::Graphics g (img);
    drawThumb (g, { 1.0f, 0.0f, 12.0f, 31.0f }, 3.0f, 4);
    return img;
}

juce::Image paintListRow()
{
    // Stretched into every row of a selection list at a quarter opacity.
    auto img = blankImage (240, 62);
    juce::Graphics g (img);
    auto all = juce::Rectangle<float> (0.0f, 0.0f, 240.0f, 62.0f);
    g.setGradientFill (linear (juce::Colour (0xff2a2e34), all.getTopLeft(), juce::Colour (0xff0d0f12), all.getBottomLeft()));
    g.fillRect (all);

    juce::Path sheen;
    sheen.startNewSubPath (60.0f, 0.0f);
    sheen.lineTo (130.0f, 0.0f);
    sheen.lineTo (90.0f, 62.0f);
    sheen.lineTo (20.0f, 62.0f);
    sheen.closeSubPath();
    g.setGradientFill (linear (juce::Colour (0x2effffff), { 60.0f, 0.0f }, juce::Colour (0x00ffffff), { 100.0f, 62.0f }));
    g.fillPath (sheen);

    g.setColour (juce::Colour (0xff6a6e74));
    g.drawRect (all, 1.0f);
    return img;
}

juce::Image paintScrollBar()
{
    // A light-to-dark vertical grey gradient; the bar stretches a narrow strip of it.
    auto img = blankImage (153, 18);
    juce::Graphics g (img);
    g.setGradientFill (linear (juce::Colour (0xffdfe0e2), { 0.0f, 0.0f }, juce::Colour (0xff5d6065), { 0.0f, 14.0f }));
    g.fillRect (0, 0, 153, 14);
    g.setGradientFill (linear (juce::Colour (0xff5d6065), { 0.0f, 14.0f }, juce::Colour (0xff45484c), { 0.0f, 18.0f }));
    g.fillRect (0, 14, 153, 4);
    g.setColour (juce::Colour (0xfff4f5f6));
    g.fillRect (0, 0, 153, 1);
    return img;
}

juce::Image paintEnvelopeFrame()
{
    // Drawn at half size from (296, 22) around the envelope display at
    // (310, 34, 314, 76): here the opening is (28, 24, 628, 152).
    auto img = blankImage (690, 208);
    juce::Graphics g (img);
    auto outer = juce::Rectangle<float> (2.0f, 2.0f, 684.0f, 202.0f);
    auto opening = juce::Rectangle<float> (28.0f, 24.0f, 628.0f, 152.0f);

    juce::Path p;
    p.addRoundedRectangle (outer, 14.0f);
    dropShadow (g, p, juce::Colour (0x70000000), 5, { 3, 4 });
    fillBezel (g, outer, 14.0f, opening.expanded (2.0f), 6.0f);

    g.setColour (juce::Colour (0xff000000));
    g.drawRoundedRectangle (opening.expanded (1.0f), 5.0f, 2.0f);

    for (auto c : { juce::Point<float> (15.0f, 13.0f), juce::Point<float> (673.0f, 13.0f),
                    juce::Point<float> (15.0f, 191.0f), juce::Point<float> (673.0f, 191.0f) })
        drawScrew (g, c, 6.0f);

    return img;
}

juce::Image paintVelocityLabel()
{
    auto img = blankImage (27, 13);
    juce::Graphics g (img);
    auto inner = drawRecess (g, { 0.0f, 0.0f, 27.0f, 13.0f }, 2.5f, 0.7f, 0.8f);
    fillGlass (g, inner, 1.5f, true);
    return img;
}

juce::Image paintBankFrame (SkinPicture part)
{
    switch (part)
    {
        case SkinPicture::bankFrameTop:    return bankFrameRing (60).getClippedImage ({ 0, 0, 594, 30 }).createCopy();
        case SkinPicture::bankFrameBottom: return bankFrameRing (60).getClippedImage ({ 0, 30, 594, 30 }).createCopy();
        case SkinPicture::bankFrameLeft:   return bankFrameRing (200).getClippedImage ({ 0, 100, 14, 2 }).createCopy();
        case SkinPicture::bankFrameRight:  return bankFrameRing (200).getClippedImage ({ 580, 100, 14, 2 }).createCopy();
        default: break;
    }

    jassertfalse;
    return {};
}

juce::Image paintBrowserRule()
{
    auto img = blankImage (280, 3);
    juce::Graphics g (img);
    g.setColour (juce::Colour (0xa0000000));
    g.fillRect (0, 0, 280, 1);
    g.setColour (juce::Colour (0xff2a2b2e));
    g.fillRect (0, 1, 280, 1);
    g.setColour (juce::Colour (0x40ffffff));
    g.fillRect (0, 2, 280, 1);
    return img;
}

juce::Image paintBrowserTrack()
{
    auto img = blankImage (29, 360);
    juce::Graphics g (img);
    auto inner = drawRecess (g, { 2.0f, 1.0f, 25.0f, 358.0f }, 6.0f, 1.0f, 1.0f);
    g.setGradientFill (linear (juce::Colour (0xff0a0b0c), inner.getTopLeft(), juce::Colour (0xff1f2124), inner.getTopRight()));
    g.fillRoundedRectangle (inner, 4.0f);
    return img;
}

juce::Image paintBrowserPanel()
{
    auto img = blankImage (246, 360);
    juce::Graphics g (img);
    auto all = juce::Rectangle<float> (0.0f, 0.0f, 246.0f, 360.0f);
    g.setGradientFill (linear (juce::Colour (0xff3d3b3b), all.getTopLeft(), juce::Colour (0xff2b2929), all.getBottomLeft()));
    g.fillRect (all);
    g.setColour (juce::Colour (0xff141414));
    g.drawRect (all, 1.0f);
    g.setColour (juce::Colour (0x30ffffff));
    g.fillRect (1, 1, 244, 1);
    return img;
}

juce::Image paintBrowserThumb()
{
    auto img = blankImage (25, 43);
    juce::Graphics g (img);
    drawThumb (g, { 2.0f, 0.0f, 21.0f, 43.0f }, 5.0f, 5);
    return img;
}

} // namespace karvex::skingen
