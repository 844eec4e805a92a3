/*
 * Finds the compiled factory images by file name and hands out their program records, and frames
 * raw records as a new image. The lookups return views into the compiled data, which nobody has to
 * free, whereas loadFactoryImage and buildFactoryImage return copies the caller owns. A missing
 * image travels through every step as an empty view, so callers test for that instead of an error.
 */
#include "model/FactoryImages.h"

#include <cstring>

// The images are compiled in as binary data once they exist; the generator
// that makes them builds before they do.
#if __has_include("KarvexBinaryData.h")
 #include "KarvexBinaryData.h"
 #define KARVEX_HAS_BINARY_DATA 1
#else
 #define KARVEX_HAS_BINARY_DATA 0
#endif

namespace karvex
{

namespace
{
    FactoryImageView findCompiledImage (const char* fileName) noexcept
    {
       #if KARVEX_HAS_BINARY_DATA
        for (int i = 0; i < KarvexData::namedResourceListSize; ++i)
        {
            // The two resource lists run in parallel: the index that matches the original file
            // name also gives the resource name getNamedResource expects.
            if (std::strcmp (KarvexData::originalFilenames[i], fileName) != 0)
                continue;

            int size = 0;
            const char* bytes = KarvexData::getNamedResource (KarvexData::namedResourceList[i], size);
            if (bytes != nullptr && size > 0)
                return { reinterpret_cast<const juce::uint8*> (bytes), (size_t) size };
        }
       #else
        juce::ignoreUnused (fileName);
       #endif
        return {};
    }

    // The offset is tested first because the sizes are unsigned: image.size - offset would wrap
    // round to a huge count if the image ended before the offset. A 1,013-byte image cut at offset
    // 13 yields 1,000 bytes, however many are asked for.
    FactoryImageView slice (FactoryImageView image, size_t offset, size_t count) noexcept
    {
        if (image.data == nullptr || image.size <= offset)
            return {};

        return { image.data + offset, juce::jmin (count, image.size - offset) };
    }
}

FactoryImageView getFactoryImage (int modelVariant) noexcept
{
    // Looked up once: the resource list does not change while the program runs.
    static const FactoryImageView images[2] = { findCompiledImage (FactoryImage::fileNameForModel0),
                                                findCompiledImage (FactoryImage::fileNameForModel1) };
    return images[modelVariant == 0 ? 0 : 1];
}

FactoryImageView getFactoryPrograms (int modelVariant) noexcept
{
    return slice (getFactoryImage (modelVariant), (size_t) FactoryImage::programsOffset,
                  (size_t) FactoryImage::programsSize);
}

juce::MemoryBlock loadFactoryImage()
{
    const auto programs = slice (getFactoryImage (0), (size_t) FactoryImage::programsOffset,
                                 (size_t) FactoryImage::holderSize);
    return programs.data != nullptr ? juce::MemoryBlock (programs.data, programs.size) : juce::MemoryBlock();
}

std::vector<juce::uint8> buildFactoryImage (const juce::uint8* programs, size_t length)
{
    // Filling with zeros first is what makes the records missing from a short input read as zeros.
    std::vector<juce::uint8> image ((size_t) FactoryImage::imageSize, 0);

    std::memcpy (image.data(), FactoryImage::tag, (size_t) FactoryImage::tagSize);

    if (programs != nullptr)
        std::memcpy (image.data() + FactoryImage::programsOffset, programs,
                     juce::jmin (length, (size_t) FactoryImage::programsSize));

    // The tail goes to the fixed offset 94,813, not behind the last record supplied, so the layout
    // is the same for every input length. The explicit sizes leave out the terminating zeros of
    // both strings.
    std::memcpy (image.data() + FactoryImage::programsOffset + FactoryImage::programsSize,
                 FactoryImage::tail, (size_t) FactoryImage::tailSize);
    return image;
}

} // namespace karvex
