// karvex_gallery --out <file.png>: paints every widget of the toolkit in its
// states onto one sheet for review.
#include "GalleryGroups.h"

#include "ui/widgets/SkinPictures.h"

#if KARVEX_GALLERY_HAS_INSTRUMENT_PICTURES
 #include "KarvexInstrumentBinaryData.h"
#endif

#include <iostream>

namespace
{
using GroupFunction = void (*) (karvex::gallery::GallerySheet&);

// The sheet's groups, top to bottom. A new widget group is one function in
// GalleryGroups.h (defined in a .cpp of this folder) and one line here.
const GroupFunction groups[] = {
    karvex::gallery::imageButtons,
    karvex::gallery::codedButtons,
    karvex::gallery::labelsChecksAndLeds,
    karvex::gallery::renameBoxAndStrip,
    karvex::gallery::rateSlider,
    karvex::gallery::panelsAndCorner,
    karvex::gallery::gridAndList,
    karvex::gallery::scrollBarAndLcd,
};

constexpr int sheetWidth = 1400;
constexpr float zoom = 2.0f;

int paintGallery (const juce::File& out)
{
   #if KARVEX_GALLERY_HAS_INSTRUMENT_PICTURES
    karvex::SkinPictures::registerRateSliderPictures (
        { KarvexInstrumentData::rate_slider_png, KarvexInstrumentData::rate_slider_pngSize },
        { KarvexInstrumentData::rate_slider_pressed_png, KarvexInstrumentData::rate_slider_pressed_pngSize });
   #endif

    karvex::gallery::GallerySheet sheet (sheetWidth, zoom);

    for (auto group : groups)
        group (sheet);

    const auto image = sheet.finish ("Karvex widgets, shown at 2x");

    out.getParentDirectory().createDirectory();
    out.deleteFile();
    juce::FileOutputStream stream (out);
    juce::PNGImageFormat png;

    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "cannot write " << out.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "wrote " << out.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight() << ")\n";
    return 0;
}
}

int main (int argc, char** argv)
{
    juce::String outPath = "widgets-gallery.png";

    for (int i = 1; i + 1 < argc; ++i)
        if (juce::String (argv[i]) == "--out")
            outPath = argv[i + 1];

    juce::ScopedJuceInitialiser_GUI juce;
    return paintGallery (juce::File::getCurrentWorkingDirectory().getChildFile (outPath));
}
