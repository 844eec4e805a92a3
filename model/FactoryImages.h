#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

namespace karvex
{

/** The two factory images compiled into the plug-in, one per synthesizer
    model. Each holds a 13-byte tag, the model's 300 factory programs (316 bytes
    each) and a 39-byte tail. */
namespace FactoryImage
{
    constexpr int programCount = 300;
    constexpr int recordSize = 316;
    constexpr int programsSize = programCount * recordSize;        // 94,800
    constexpr int tagSize = 13;
    constexpr int tailSize = 39;
    constexpr int programsOffset = tagSize;
    constexpr int imageSize = tagSize + programsSize + tailSize;    // 94,852

    constexpr const char* tag  = "VespiralData>";
    constexpr const char* tail = "<VespiralDataVespiralData><VespiralData";

    /** What loadFactoryImage hands the librarian: programs 0-200 of the first
        model's image. */
    constexpr int holderProgramCount = 201;
    constexpr int holderSize = holderProgramCount * recordSize;     // 63,516

    /** File names of the two images among the compiled resources. */
    constexpr const char* fileNameForModel0 = "factory_vespiral.bin";
    constexpr const char* fileNameForModel1 = "factory_vespiral_talvi.bin";

    static_assert (imageSize == 94852, "image layout");
}

/** Read-only view of one compiled image. */
struct FactoryImageView
{
    const juce::uint8* data = nullptr;
    size_t size = 0;
};

/** The image of a model: variant 0 the Vespiral, any other the Vespiral Talvi.
    Empty when the image is not compiled in. */
FactoryImageView getFactoryImage (int modelVariant) noexcept;

/** The 300 programs of a model's image (bytes 13 to 94,812), or fewer when the
    compiled image is short. */
FactoryImageView getFactoryPrograms (int modelVariant) noexcept;

/** Bytes 13 to 63,528 of the first model's image (201 programs, 63,516
    bytes), whatever model is in use. */
juce::MemoryBlock loadFactoryImage();

/** Frames 300 program records as an image: tag, the records, tail. Records
    missing from a shorter input are zeros; anything past 94,800 bytes is
    dropped. Used by the image generator and the tests. */
std::vector<juce::uint8> buildFactoryImage (const juce::uint8* programs, size_t length);

} // namespace karvex
