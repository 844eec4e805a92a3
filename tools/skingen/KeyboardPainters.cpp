// Piano keys, wheels and the strips of the keyboard panel.
#include "Painters.h"
#include "SkinStyle.h"

#include <cmath>

namespace karvex::skingen
{

namespace
{
    // The wheel strip: 35 frames of 55 x 200 at a 54-pixel pitch. Neighbouring
    // frames share a column, and the last frame runs 3 columns past the
    // picture, so the wheel itself lies in columns 2-51 of its frame.
    constexpr int wheelFrames = 35;
    constexpr int wheelPitch = 54;
    constexpr int wheelFrameWidth = 55;
    constexpr int wheelFrameHeight = 200;
    constexpr float wheelDegreesPerFrame = 4.0f;   // frame 17 is the centre (value 64)

    // The note strips: 25 pixels per octave, 7 white keys an octave.
    constexpr float octaveWidth = 25.0f;
    constexpr float whiteWidth = octaveWidth / 7.0f;

    void paintWheelFrame (juce::Graphics& g, int frame)
    {
        const auto body = juce::Rectangle<float> (2.0f, 4.0f, 50.0f, 192.0f);
        const float cy = body.getCentreY();
        const float radius = body.getHeight() * 0.5f;
        const float rotation = wheelDegreesPerFrame * (float) (frame - (wheelFrames - 1) / 2);

        // The rubber rim, shaded as a cylinder turning about a horizontal axis:
        // brightest a little above the middle, where it faces the light.
        juce::ColourGradient shade (juce::Colour (0xff030304), body.getTopLeft(), juce::Colour (0xff030304), body.getBottomLeft(), false);
        shade.addColour (0.2, juce::Colour (0xff26282c));
        shade.addColour (0.42, juce::Colour (0xff3e4146));
        shade.addColour (0.7, juce::Colour (0xff1c1d20));
        g.setGradientFill (shade);
        g.fillRoundedRectangle (body, 4.0f);

        // Grip ribs turning with the wheel; they crowd together towards the edges.
        for (int i = -40; i <= 40; ++i)
        {
            const float a = rotation + 7.5f * (float) i;

            if (std::abs (a) >= 84.0f)
                continue;

            const float s = std::sin (juce::degreesToRadians (a));
            const float c = std::cos (juce::degreesToRadians (a));
            const float y = cy - radius * s;
            const float thickness = juce::jmax (0.6f, 2.2f * c);
            g.setColour (juce::Colour (0xff000000).withAlpha (0.75f * c));
            g.fillRect (juce::Rectangle<float> (body.getX() + 3.0f, y - thickness * 0.5f, body.getWidth() - 6.0f, thickness));
            g.setColour (juce::Colours::white.withAlpha (0.10f * c * (s > 0.0f ? 1.4f : 0.6f)));
            g.fillRect (juce::Rectangle<float> (body.getX() + 3.0f, y - thickness * 0.5f - 1.0f, body.getWidth() - 6.0f, 1.0f));
        }

        // The white marker: where the wheel stands.
        const float s = std::sin (juce::degreesToRadians (rotation));
        const float c = std::cos (juce::degreesToRadians (rotation));
        const float markerY = cy - radius * s;
        g.setColour (palette::pointer.withAlpha (0.55f + 0.45f * c));
        g.fillRect (juce::Rectangle<float> (body.getX() + 4.0f, markerY - 2.0f * c, body.getWidth() - 8.0f, juce::jmax (1.0f, 4.0f * c)));

        // Side walls of the wheel.
        g.setGradientFill (linear (juce::Colour (0x70ffffff), body.getTopLeft(), juce::Colour (0x00ffffff), body.getTopLeft().translated (4.0f, 0.0f)));
        g.fillRect (body.withWidth (4.0f));
        g.setGradientFill (linear (juce::Colour (0x00000000), body.getTopRight().translated (-4.0f, 0.0f), juce::Colour (0xa0000000), body.getTopRight()));
        g.fillRect (body.withLeft (body.getRight() - 4.0f));
    }

    void paintNoteKeys (juce::Graphics& g, int width, int height, bool lit)
    {
        const auto whiteTop = lit ? juce::Colour (0xffd8efff) : juce::Colour (0xffeceae4);
        const auto whiteBottom = lit ? juce::Colour (0xff8cc4ea) : juce::Colour (0xffb9b6ae);
        g.setGradientFill (linear (whiteTop, { 0.0f, 0.0f }, whiteBottom, { 0.0f, (float) height }));
        g.fillRect (0, 0, width, height);

        const float blackHeight = (float) height * 0.6f;
        const float blackWidth = whiteWidth * 0.62f;

        for (int octave = 0; octave * octaveWidth < (float) width; ++octave)
        {
            const float x0 = octaveWidth * (float) octave;

            for (int w = 0; w < 7; ++w)
            {
                const float x = x0 + whiteWidth * (float) w;
                g.setColour (juce::Colour (w == 0 ? 0xff2a2c30 : 0x90505458));
                g.fillRect (juce::Rectangle<float> (x, 0.0f, w == 0 ? 1.0f : 0.7f, (float) height));
            }

            for (int b : { 1, 2, 4, 5, 6 })   // black keys sit on the boundaries before these white keys
            {
                auto key = juce::Rectangle<float> (x0 + whiteWidth * (float) b - blackWidth * 0.5f, 0.0f, blackWidth, blackHeight);
                g.setColour (juce::Colour (0xff101114));
                g.fillRect (key);
                g.setColour (juce::Colour (0x40ffffff));
                g.fillRect (key.withWidth (0.6f).translated (0.3f, 0.0f).withTrimmedBottom (2.0f));
            }
        }

        g.setColour (juce::Colour (0xff1a1b1e));
        g.drawRect (0, 0, width, height, 1);
        g.setColour (juce::Colour (0x50000000));
        g.fillRect (1, 1, width - 2, 2);
    }
}

juce::Image paintWhiteKey (bool down)
{
    // 25 x 152 at a 25-pixel pitch: the last column is the gap to the next key.
    auto img = blankImage (25, 152);
    juce::Graphics g (img);
    g.fillAll (juce::Colour (0xff0a0a0b));

    const float lip = down ? 4.0f : 9.0f;   // the key's front edge, less of it shows when pressed
    auto top = juce::Rectangle<float> (0.0f, 0.0f, 24.0f, 152.0f - lip);
    auto front = juce::Rectangle<float> (0.0f, 152.0f - lip - 1.0f, 24.0f, lip);

    g.setGradientFill (linear (juce::Colour (down ? 0xffc9c6be : 0xfff6f4ee), top.getTopLeft(),
                               juce::Colour (down ? 0xffb0ada5 : 0xffe2dfd6), top.getBottomLeft()));
    g.fillRoundedRectangle (top.withTrimmedTop (-3.0f), 2.5f);

    g.setGradientFill (linear (juce::Colour (down ? 0xff9d9a92 : 0xffc8c5bc), front.getTopLeft(),
                               juce::Colour (down ? 0xff7e7b74 : 0xffa19e96), front.getBottomLeft()));
    g.fillRoundedRectangle (front, 2.5f);

    // Light from the left edge, shade on the right, and under the black keys
    // at the top when the key is down.
    g.setColour (juce::Colour (0x90ffffff));
    g.fillRect (0.0f, 0.0f, 1.0f, 152.0f - lip - 2.0f);
    g.setGradientFill (linear (juce::Colour (0x00000000), { 20.0f, 0.0f }, juce::Colour (0x40000000), { 24.0f, 0.0f }));
    g.fillRect (20.0f, 0.0f, 4.0f, 152.0f - lip - 1.0f);
    g.setGradientFill (linear (juce::Colour (down ? 0x70000000 : 0x40000000), { 0.0f, 0.0f },
                               juce::Colour (0x00000000), { 0.0f, down ? 14.0f : 8.0f }));
    g.fillRect (0.0f, 0.0f, 24.0f, down ? 14.0f : 8.0f);
    return img;
}

juce::Image paintBlackKey (bool down)
{
    auto img = blankImage (16, 100);
    juce::Graphics g (img);
    g.fillAll (juce::Colour (0xff050506));

    const float front = down ? 4.0f : 9.0f;
    auto body = juce::Rectangle<float> (1.0f, 0.0f, 14.0f, 100.0f - 1.0f);
    g.setGradientFill (linear (juce::Colour (0xff1c1d20), body.getTopLeft(), juce::Colour (0xff0c0d0e), body.getTopRight()));
    g.fillRoundedRectangle (body, 2.0f);

    // The top face: a lighter bevelled surface ending above the front edge.
    auto face = juce::Rectangle<float> (3.0f, 0.0f, 10.0f, 100.0f - front - 3.0f);
    g.setGradientFill (linear (juce::Colour (down ? 0xff26282b : 0xff3a3c40), face.getTopLeft(),
                               juce::Colour (down ? 0xff111214 : 0xff18191b), face.getBottomLeft()));
    g.fillRoundedRectangle (face, 1.5f);
    g.setColour (juce::Colour (down ? 0x30ffffff : 0x60ffffff));
    g.fillRect (face.withWidth (1.0f).withTrimmedBottom (4.0f));
    g.setColour (juce::Colour (down ? 0x20ffffff : 0x38ffffff));
    g.fillRect (face.withY (face.getBottom() - 1.0f).withHeight (1.0f));
    return img;
}

juce::Image paintWheelWell()
{
    // Drawn at (109, 43) scaled to 43 x 116, with the 31 x 112 wheel at
    // (110, 45): the slot is the left part, a scale runs down the right.
    auto img = blankImage (81, 206);
    juce::Graphics g (img);
    auto slot = juce::Rectangle<float> (0.5f, 0.5f, 62.0f, 205.0f);
    auto inner = drawRecess (g, slot, 7.0f, 1.5f, 1.5f);
    g.setGradientFill (linear (juce::Colour (0xff000000), inner.getTopLeft(), juce::Colour (0xff1a1c1f), inner.getBottomLeft()));
    g.fillRoundedRectangle (inner, 5.0f);

    // Scale: small marks, the centre one long.
    for (int i = 0; i <= 10; ++i)
    {
        const float y = 18.0f + 17.0f * (float) i;
        const bool centre = i == 5;
        g.setColour (juce::Colour (0xff1c1d20));
        g.fillRect (juce::Rectangle<float> (66.0f, y - 1.0f, centre ? 13.0f : 8.0f, centre ? 3.0f : 2.0f));
        g.setColour (juce::Colour (0x60ffffff));
        g.fillRect (juce::Rectangle<float> (66.0f, y + (centre ? 2.0f : 1.0f), centre ? 13.0f : 8.0f, 1.0f));
    }

    return img;
}

juce::Image paintKeyboardTitleBar()
{
    // Stretched across the whole panel: the same in every column.
    auto img = blankImage (100, 20);
    juce::Graphics g (img);
    g.setGradientFill (linear (juce::Colour (0xff43474c), { 0.0f, 0.0f }, juce::Colour (0xff1a1c1f), { 0.0f, 20.0f }));
    g.fillRect (0, 0, 100, 20);
    g.setColour (juce::Colour (0xff80858b));
    g.fillRect (0, 0, 100, 1);
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (0, 19, 100, 1);
    return img;
}

juce::Image paintWheelStrip()
{
    auto img = blankImage (1888, 200);

    for (int f = 0; f < wheelFrames; ++f)
    {
        auto frame = blankImage (wheelFrameWidth, wheelFrameHeight);
        {
            juce::Graphics fg (frame);
            paintWheelFrame (fg, f);
        }
        juce::Graphics g (img);
        g.drawImageAt (frame, f * wheelPitch, 0);
    }

    return img;
}

juce::Image paintNoteStrip (bool lit)
{
    auto img = blankImage (269, 18);
    juce::Graphics g (img);
    paintNoteKeys (g, 269, 18, lit);
    return img;
}

} // namespace karvex::skingen
