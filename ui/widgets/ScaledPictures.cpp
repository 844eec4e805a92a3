#include "ui/widgets/ScaledPictures.h"

#include <map>
#include <tuple>

namespace karvex
{

namespace
{
    struct PieceKey
    {
        const juce::ImagePixelData* source;
        int sx, sy, sw, sh, dw, dh;

        bool operator< (const PieceKey& o) const noexcept
        {
            return std::tie (source, sx, sy, sw, sh, dw, dh) < std::tie (o.source, o.sx, o.sy, o.sw, o.sh, o.dw, o.dh);
        }
    };

    struct Piece
    {
        juce::Image source;   // held so its address is never reused for another picture while the piece lives
        juce::Image scaled;
    };

    // Every knob frame, shadow, selector and switch at two zooms stays far
    // below this; a zoom drag through many sizes starts the store afresh.
    constexpr size_t storeBound = 24u * 1024u * 1024u;

    struct Store
    {
        std::map<PieceKey, Piece> pieces;
        size_t bytes = 0;
    };

    Store& store()
    {
        static Store s;
        return s;
    }

    size_t bytesOf (const juce::Image& image) noexcept
    {
        return (size_t) image.getWidth() * (size_t) image.getHeight() * 4u;
    }

    /** True when one length is the other times a power of two (or the same).
        The resampler steps through the picture in 1/256ths of a pixel from
        the inverse of the drawing's transform, in single precision: only
        these ratios make every step exact wherever the piece lands, so that
        a kept piece matches resampling in place pixel for pixel. At any other
        ratio the last bit of a step depends on the place, and the piece is
        drawn directly. */
    bool isExactRatio (int drawn, int source) noexcept
    {
        const int larger = juce::jmax (drawn, source), smaller = juce::jmin (drawn, source);
        return smaller > 0 && larger % smaller == 0 && juce::isPowerOfTwo (larger / smaller);
    }
}

namespace
{
    /** The piece as resampling draws it onto the opaque pictures the controls
        are painted into (their sections' cached images and the window's):
        drawn onto black and onto white, the two results give each pixel's
        colour and coverage exactly as that drawing blends them, which a
        drawing into a transparent picture would not (it rounds the colours
        once more). A pixel that the two cannot explain leaves the piece
        null: it is then drawn directly. */
    juce::Image resampleOpaqueWise (const juce::Image& image, int sx, int sy, int sw, int sh, int dw, int dh)
    {
        juce::Image onBlack (juce::Image::RGB, dw, dh, true, juce::SoftwareImageType());
        juce::Image onWhite (juce::Image::RGB, dw, dh, false, juce::SoftwareImageType());
        onWhite.clear (onWhite.getBounds(), juce::Colours::white);

        for (auto* target : { &onBlack, &onWhite })
        {
            juce::Graphics g (*target);
            g.drawImage (image, 0, 0, dw, dh, sx, sy, sw, sh);
        }

        juce::Image piece (juce::Image::ARGB, dw, dh, true, juce::SoftwareImageType());
        const juce::Image::BitmapData black (onBlack, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData white (onWhite, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData out (piece, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < dh; ++y)
            for (int x = 0; x < dw; ++x)
            {
                const auto* b = reinterpret_cast<const juce::PixelRGB*> (black.getPixelPointer (x, y));
                const auto* w = reinterpret_cast<const juce::PixelRGB*> (white.getPixelPointer (x, y));
                const int channels[3][2] { { b->getRed(), w->getRed() }, { b->getGreen(), w->getGreen() },
                                           { b->getBlue(), w->getBlue() } };

                // Blending onto white adds 255 - alpha to each channel, or
                // stops at 255 and shows more: the least any channel shows is it.
                int alpha = 255;
                for (const auto& c : channels)
                    alpha = juce::jmin (alpha, 255 - (c[1] - c[0]));

                if (alpha < 0)
                    return {};

                for (const auto& c : channels)
                    if (juce::jmin (255, c[0] + ((255 * (256 - alpha)) >> 8)) != c[1])
                        return {};

                reinterpret_cast<juce::PixelARGB*> (out.getPixelPointer (x, y))
                    ->setARGB ((juce::uint8) alpha, (juce::uint8) channels[0][0], (juce::uint8) channels[1][0], (juce::uint8) channels[2][0]);
            }

        return piece;
    }
}

juce::Image ScaledPictures::piece (const juce::Image& image, int sx, int sy, int sw, int sh, int dw, int dh)
{
    auto& s = store();
    const PieceKey key { image.getPixelData(), sx, sy, sw, sh, dw, dh };

    if (auto found = s.pieces.find (key); found != s.pieces.end())
        return found->second.scaled;

    auto scaled = resampleOpaqueWise (image, sx, sy, sw, sh, dw, dh);

    if (s.bytes + bytesOf (scaled) > storeBound)
        clear();

    s.bytes += bytesOf (scaled);
    s.pieces.emplace (key, Piece { image, scaled });
    return scaled;
}

void ScaledPictures::draw (juce::Graphics& g, const juce::Image& image, int dx, int dy, int dw, int dh,
                           int sx, int sy, int sw, int sh)
{
    if (dw <= 0 || dh <= 0 || image.isNull())
        return;

    if ((dw == sw && dh == sh) || ! isExactRatio (dw, sw) || ! isExactRatio (dh, sh)
        || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        g.drawImage (image, dx, dy, dw, dh, sx, sy, sw, sh);
        return;
    }

    if (const auto kept = piece (image, sx, sy, sw, sh, dw, dh); kept.isValid())
        g.drawImageAt (kept, dx, dy);
    else
        g.drawImage (image, dx, dy, dw, dh, sx, sy, sw, sh);
}

void ScaledPictures::clear()
{
    auto& s = store();
    s.pieces.clear();
    s.bytes = 0;
}

int ScaledPictures::size()
{
    return (int) store().pieces.size();
}

size_t ScaledPictures::bytes()
{
    return store().bytes;
}

} // namespace karvex
