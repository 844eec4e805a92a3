#pragma once

#include <juce_graphics/juce_graphics.h>

namespace karvex::skingen
{

/** The look shared by every picture: light brushed-metal panels, black knobs
    with a white pointer, one red "on" accent, blue-black display glass and
    pale LEDs, all lit from the top left. */
namespace palette
{
    inline const juce::Colour metalWarm   { 0xffc9c7c1 };   // the Vespiral's panel
    inline const juce::Colour metalCool   { 0xffbdc3c9 };   // the Vespiral Talvi's panel, cooler
    inline const juce::Colour knobBlack   { 0xff141517 };
    inline const juce::Colour knobEdge    { 0xff050506 };
    inline const juce::Colour pointer     { 0xfff6f5f0 };
    inline const juce::Colour redLit      { 0xffe8301f };
    inline const juce::Colour redDeep     { 0xff8c140c };
    inline const juce::Colour redDark     { 0xff4a0c08 };
    inline const juce::Colour glassTop    { 0xff111c28 };
    inline const juce::Colour glassBottom { 0xff060b11 };
    inline const juce::Colour glassPlain  { 0xff0b131c };  // regions that widgets cut rows from
    inline const juce::Colour ledLit      { 0xffdff3ff };
    inline const juce::Colour ledGlow     { 0xff8fd0ff };
    inline const juce::Colour ledDark     { 0xff2a3238 };
    inline const juce::Colour bezel       { 0xff1b1d20 };
    inline const juce::Colour rubber      { 0xff2b2d31 };
}

/** A cleared ARGB image. */
juce::Image blankImage (int width, int height);

/** Lettering: Liberation Sans, which the setup script installs, so that a
    regeneration elsewhere gives the same pixels. Stops the program when the
    font is missing rather than drawing with a stand-in. */
juce::Font letteringFont (float height, bool bold);
void requireLetteringFont();

/** Linear gradient from c1 at p1 to c2 at p2. */
juce::ColourGradient linear (juce::Colour c1, juce::Point<float> p1, juce::Colour c2, juce::Point<float> p2);

/** A soft shadow of a path, blurred by radius, offset down and to the right
    (the light comes from the top left). */
void dropShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, int radius, juce::Point<int> offset);

/** A recessed opening in a metal panel: the lip catches the light at the
    bottom right and falls into shadow at the top left; inside, a black border
    and the given fill. Returns the inner (fill) area. */
juce::Rectangle<float> drawRecess (juce::Graphics& g, juce::Rectangle<float> outer, float corner,
                                   float lipWidth, float borderWidth);

/** Blue-black display glass with a faint sheen along the top. */
void fillGlass (juce::Graphics& g, juce::Rectangle<float> area, float corner, bool sheen);

/** A raised rounded body lit from the top left (buttons, pads). */
void fillRaised (juce::Graphics& g, juce::Rectangle<float> area, float corner,
                 juce::Colour top, juce::Colour bottom, float rimAlpha);

/** A glowing spot: lit LEDs and lamps. */
void drawGlow (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour core, juce::Colour glow);

/** Brushed metal: horizontal streaks that repeat every period pixels both
    ways, so a period x period piece tiles without seams. Deterministic for a
    given seed. */
juce::Image brushedMetal (int width, int height, int period, juce::Colour base, juce::int64 seed);

/** Point on a circle, angle in degrees clockwise from twelve o'clock. */
juce::Point<float> polar (juce::Point<float> centre, float radius, float degrees);

} // namespace karvex::skingen
