#pragma once

#include <juce_graphics/juce_graphics.h>

namespace karvex
{

/** Skin pictures resampled once per drawn size and kept for every control of
    every instance in the process: a knob of the strip drawn at 38 x 38 from
    76 x 76 costs a resampling the first time and a plain blit afterwards.

    A piece is rendered into a transparent image of its drawn size exactly as
    Graphics::drawImage would render it at the window's origin, and then
    drawn at the wanted place untransformed, which gives the same pixels as
    resampling at that place: a resampled pixel blended onto a transparent
    one is kept as it is, and blending it onto the window afterwards is the
    very step the direct drawing ends in.

    Only where that holds exactly: where the context maps one unit to one
    pixel and the piece is scaled by a power of two (the knob and its shadow
    at 100 %); otherwise the picture is drawn directly. The skin store's
    painters draw through here; the controls' other pictures (display
    frames, selectors, switches) are drawn directly, as the window pictures
    showed one-level differences at their edges through a kept piece.
    Message thread only. */
class ScaledPictures
{
public:
    /** Draws the source rectangle (sx, sy, sw, sh) of image into the
        destination rectangle (dx, dy, dw, dh), like Graphics::drawImage, from
        the process's store of resampled pieces. Nothing for an empty
        destination or a null image. */
    static void draw (juce::Graphics& g, const juce::Image& image, int dx, int dy, int dw, int dh,
                      int sx, int sy, int sw, int sh);

    /** The resampled piece as kept in the store (made when missing). */
    static juce::Image piece (const juce::Image& image, int sx, int sy, int sw, int sh, int dw, int dh);

    /** Drops every kept piece. The store does so itself when a new piece
        would take it past its bound (24 MB, as at a new zoom); otherwise its
        pieces stay for the process, like the skin pictures they come from. */
    static void clear();

    /** How many pieces the store holds and how many bytes their pixels take. */
    static int size();
    static size_t bytes();

    ScaledPictures() = delete;
};

} // namespace karvex
