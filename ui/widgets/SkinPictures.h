#pragma once

#include "ui/widgets/SkinCatalogue.h"

#include <juce_graphics/juce_graphics.h>

#include <thread>
#include <vector>

namespace karvex
{

/** The PNG bytes of one embedded picture. */
struct SkinPictureData
{
    const void* data = nullptr;
    int size = 0;

    bool isValid() const noexcept { return data != nullptr && size > 0; }
};

/** Where the embedded pictures are. Every component loads its pictures
    through here: decoded by juce::ImageCache, keyed by the address of the
    embedded data, so components that use the same picture share one decoded
    image and a picture still in the cache is never decoded again.

    The rate slider's two pictures belong to the instrument build alone: they
    are not part of the shared library but of the instrument bundle, whose
    entry file hands them over with registerRateSliderPictures before it
    builds the processor. In the control build they stay absent (null). */
class SkinPictures
{
public:
    /** The bytes of a picture; empty for an instrument-only picture that
        nobody registered. */
    static SkinPictureData getData (SkinPicture picture);

    /** The decoded picture from the image cache; a null image when the
        picture is absent or cannot be decoded. */
    static juce::Image load (SkinPicture picture);

    /** How many loads so far found their picture missing from the cache and
        decoded it. */
    static int getCacheMisses() noexcept;

    /** The background texture of a synthesizer model variant (1: Talvi). */
    static SkinPicture textureFor (int modelVariant) noexcept
    {
        return modelVariant == 1 ? SkinPicture::textureTalvi : SkinPicture::textureVespiral;
    }

    /** How many cores this process may run on (its affinity where the
        system tells it): work is put on other threads only when one is spare. */
    static int usableCores() noexcept;

    /** The key under which juce::ImageCache keeps a picture: its data's address. */
    static juce::int64 cacheKey (SkinPicture picture);

    /** Called by the instrument bundle's entry file (and by tests). Passing
        empty data takes the pictures away again. */
    static void registerRateSliderPictures (SkinPictureData resting, SkinPictureData pressed);

    /** Decodes pictures on worker threads while the thread that made it goes
        on building what will show them. A load of one of them meanwhile takes
        it from here (waiting if a worker is at it, decoding it itself if none
        has started it yet), so no picture is decoded twice. Pictures already
        in the cache are left out; with no core to spare nothing is started.
        Ending waits for the workers and files what nobody loaded in the
        image cache. List the pictures in the order the caller needs them:
        workers take them in that order. Made and ended on one thread, one
        at a time. */
    class DecodedAhead
    {
    public:
        explicit DecodedAhead (const std::vector<SkinPicture>& pictures);
        ~DecodedAhead();

    private:
        static constexpr int maxWorkers = 3;
        std::vector<std::thread> workers;

        JUCE_DECLARE_NON_COPYABLE (DecodedAhead)
    };

    SkinPictures() = delete;
};

} // namespace karvex
