/*
 * Paints the surfaces the skin pictures are built from: shadows, recesses, glass, raised bodies,
 * glows and brushed metal. The painting helpers keep no state between calls; they draw into the
 * caller's Graphics, and later layers cover earlier ones, so a recess is drawn first and the area
 * it returns is then filled. Brushed metal is computed instead as a periodic field of noise,
 * turned into one tile and repeated over an image. The font check belongs before any lettering,
 * because making a font does not check that its family was found.
 */
#include "SkinStyle.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace karvex::skingen
{

juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

static const char* const letteringFamily = "Liberation Sans";

juce::Font letteringFont (float height, bool bold)
{
    return juce::Font (letteringFamily, height, bold ? juce::Font::bold : juce::Font::plain);
}

void requireLetteringFont()
{
    // Both weights are checked, since one can be installed without the other.
    for (bool bold : { false, true })
    {
        auto face = letteringFont (20.0f, bold).getTypefacePtr();

        // A lookup may fall back to another family and still return a face, so the name has to
        // match as well.
        if (face == nullptr || face->getName() != letteringFamily)
        {
            std::fprintf (stderr, "skingen: the font \"%s\" is not installed (scripts/install-deps.sh installs "
                                  "fonts-liberation); refusing to draw lettering with another font\n", letteringFamily);
            std::exit (2);
        }
    }
}

juce::ColourGradient linear (juce::Colour c1, juce::Point<float> p1, juce::Colour c2, juce::Point<float> p2)
{
    return juce::ColourGradient (c1, p1, c2, p2, false);
}

void dropShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius, juce::Point<int> offset)
{
    juce::DropShadow (colour, radius, offset).drawForPath (g, path);
}

juce::Rectangle<float> drawRecess (juce::Graphics& g, juce::Rectangle<float> outer, float corner,
                                   float lipWidth, float borderWidth)
{
    // The lip: bright where it faces the light (bottom right edge of an opening),
    // dark where the metal falls away from it (top left).
    g.setGradientFill (linear (juce::Colour (0x66000000), outer.getTopLeft(),
                               juce::Colour (0x88ffffff), outer.getBottomRight()));
    // This fills the whole outer shape; only a ring of lipWidth stays visible once the border is
    // painted over it.
    g.fillRoundedRectangle (outer, corner);

    auto border = outer.reduced (lipWidth);
    g.setColour (juce::Colour (0xff020304));
    // Taking the lip off the radius keeps both arcs concentric, and the floor of 0 covers a lip
    // wider than the corner.
    g.fillRoundedRectangle (border, juce::jmax (0.0f, corner - lipWidth));

    // The returned area is still border black, and filling it is left to the caller. An outer of
    // 100 x 40 with lip 2 and border 1 returns 94 x 34.
    return border.reduced (borderWidth);
}

void fillGlass (juce::Graphics& g, juce::Rectangle<float> area, float corner, bool sheen)
{
    g.setGradientFill (linear (palette::glassTop, area.getTopLeft(), palette::glassBottom, area.getBottomLeft()));
    g.fillRoundedRectangle (area, corner);

    if (sheen)
    {
        // A faint reflection of the light over the upper third of the glass.
        auto band = area.withHeight (area.getHeight() * 0.38f);
        // The sheen reaches zero alpha exactly at the band's lower edge, so no line shows where it
        // stops.
        g.setGradientFill (linear (juce::Colour (0x1cffffff), band.getTopLeft(),
                                   juce::Colour (0x00ffffff), band.getBottomLeft()));
        g.fillRoundedRectangle (band, corner);
    }

    // Inner shadow along the top and left edges of the opening.
    g.setColour (juce::Colour (0x55000000));
    // Shifting and then shrinking by half a pixel moves the left and top edges in by 1 px and
    // leaves the right and bottom ones in place.
    g.drawRoundedRectangle (area.translated (0.5f, 0.5f).reduced (0.5f), corner, 1.0f);
}

void fillRaised (juce::Graphics& g, juce::Rectangle<float> area, float corner,
                 juce::Colour top, juce::Colour bottom, float rimAlpha)
{
    // The gradient ends at the middle of the bottom edge, so it leans: in a 20 x 40 area the top
    // right corner is already about 12% towards the bottom colour.
    g.setGradientFill (linear (top, area.getTopLeft(), bottom, area.getBottomRight().withX (area.getCentreX())));
    g.fillRoundedRectangle (area, corner);

    // Rim: a highlight on the top and left edges, a dark line on the bottom and right.
    juce::ColourGradient rim (juce::Colours::white.withAlpha (rimAlpha), area.getTopLeft(),
                              juce::Colours::black.withAlpha (rimAlpha), area.getBottomRight(), false);
    g.setGradientFill (rim);
    // Half a pixel inwards keeps the 1 px stroke inside the area.
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

void drawGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour core, juce::Colour glow)
{
    // The second point only sets the distance at which the glow has faded out, which is also the
    // radius of the ellipse filled below.
    juce::ColourGradient cg (core, centre, glow.withAlpha (0.0f), centre.translated (radius, 0.0f), true);
    cg.addColour (0.35, core.interpolatedWith (glow, 0.5f));
    cg.addColour (0.6, glow.withAlpha (0.45f));
    g.setGradientFill (cg);
    g.fillEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
}

namespace
{
    /** Box blur of a circular sequence (the ends wrap), so periodic signals stay periodic. */
    void circularBlur (std::vector<float>& v, int radius)
    {
        // A running sum makes the cost independent of the radius. The sequence must not be empty,
        // because indices are taken modulo n.
        const int n = (int) v.size();
        std::vector<float> out (v.size());
        float sum = 0.0f;

        // Adding n before the second modulo wraps negative indices: with n = 8, k = -2 reads
        // element 6.
        for (int k = -radius; k <= radius; ++k)
            sum += v[(size_t) ((k % n + n) % n)];

        for (int i = 0; i < n; ++i)
        {
            out[(size_t) i] = sum / (float) (2 * radius + 1);
            sum -= v[(size_t) (((i - radius) % n + n) % n)];
            sum += v[(size_t) ((i + radius + 1) % n)];
        }

        v.swap (out);
    }

    // Brings the values to mean 0 and standard deviation 1, so the weights used later mean the
    // same whatever the blur did. A constant sequence is divided by 1 and not by 0.
    void normalise (std::vector<float>& v)
    {
        double mean = 0.0, sq = 0.0;

        for (auto x : v)
            mean += x;

        mean /= (double) v.size();

        for (auto x : v)
            sq += (x - mean) * (x - mean);

        const auto sd = std::sqrt (sq / (double) v.size());

        for (auto& x : v)
            x = (float) ((x - mean) / (sd > 0.0 ? sd : 1.0));
    }
}

juce::Image brushedMetal (int width, int height, int period, juce::Colour base, juce::int64 seed)
{
    // The order of draws is part of the result: per row the streak noise, one line level, then the
    // grain noise. Reordering them changes the picture for a given seed.
    juce::Random random (seed);
    const auto n = (size_t) period;

    // Long streaks, fine grain and a per-line brightness, each a period x period field.
    std::vector<float> streaks (n * n), grain (n * n);
    std::vector<float> row (n);

    for (size_t y = 0; y < n; ++y)
    {
        for (auto& r : row)
            r = random.nextFloat() * 2.0f - 1.0f;

        circularBlur (row, 24);
        circularBlur (row, 24);
        normalise (row);
        // Added after normalising, which would otherwise subtract it again with the mean.
        const float lineLevel = random.nextFloat() * 2.0f - 1.0f;

        for (size_t x = 0; x < n; ++x)
            streaks[y * n + x] = row[x] + 0.55f * lineLevel;

        for (auto& r : row)
            r = random.nextFloat() * 2.0f - 1.0f;

        circularBlur (row, 2);
        normalise (row);

        for (size_t x = 0; x < n; ++x)
            grain[y * n + x] = row[x];
    }

    // Streaks are a little taller than one line: blur each column across three lines.
    std::vector<float> column (n);

    for (size_t x = 0; x < n; ++x)
    {
        for (size_t y = 0; y < n; ++y)
            column[y] = streaks[y * n + x];

        circularBlur (column, 1);

        for (size_t y = 0; y < n; ++y)
            streaks[y * n + x] = column[y];
    }

    // The line levels and the column blur changed the spread, so it is set back to 1 before
    // weighting.
    normalise (streaks);

    juce::Image tile (juce::Image::ARGB, period, period, false, juce::SoftwareImageType());

    {
        juce::Image::BitmapData bd (tile, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < period; ++y)
            for (int x = 0; x < period; ++x)
            {
                const auto i = (size_t) y * n + (size_t) x;
                // With streak and grain both at 1, v is 1.066: a channel of 200 becomes 213, and
                // one of 250 is clamped to 255.
                const float v = 1.0f + 0.04f * streaks[i] + 0.026f * grain[i];
                auto channel = [v] (juce::uint8 c) { return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) c * v)); };
                bd.setPixelColour (x, y, juce::Colour (channel (base.getRed()), channel (base.getGreen()),
                                                       channel (base.getBlue()), (juce::uint8) 255));
            }
    }

    // Left uncleared because the tiles cover it all; those reaching past the edge are clipped.
    juce::Image out (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    juce::Graphics g (out);

    for (int y = 0; y < height; y += period)
        for (int x = 0; x < width; x += period)
            g.drawImageAt (tile, x, y);

    return out;
}

juce::Point<float> polar (juce::Point<float> centre, float radius, float degrees)
{
    const auto a = juce::degreesToRadians (degrees);
    // The y axis points down, hence the minus: 0 degrees lies above the centre, 90 to its right.
    return { centre.x + radius * std::sin (a), centre.y - radius * std::cos (a) };
}

} // namespace karvex::skingen
