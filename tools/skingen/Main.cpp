// Draws every picture of the skin at its catalogue size and writes them as
// PNG files; optionally lays them all out on one contact sheet for review.
//
//   karvex_skingen --out resources/skin [--sheet docs/skin-contact-sheet.png]
//
// Pictures of the instrument build only go to <out>/instrument/. A file whose
// bytes would not change is left untouched, so the build does not re-embed it.
#include "ContactSheet.h"
#include "Painters.h"
#include "SkinStyle.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <map>

namespace
{
    using namespace karvex;

    bool writePng (const juce::Image& image, const juce::File& file, bool& changed)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat png;

        if (! png.writeImageToStream (image, out))
            return false;

        juce::MemoryBlock existing;
        changed = ! (file.existsAsFile() && file.loadFileAsData (existing) && existing == out.getMemoryBlock());

        if (! changed)
            return true;

        file.getParentDirectory().createDirectory();
        return file.replaceWithData (out.getData(), out.getDataSize());
    }

    int usage()
    {
        std::fprintf (stderr, "usage: karvex_skingen --out <resources/skin> [--sheet <contact-sheet.png>]\n");
        return 1;
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::String outDir, sheetFile;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (arg == "--sheet" && i + 1 < argc)
            sheetFile = argv[++i];
        else
            return usage();
    }

    if (outDir.isEmpty() && sheetFile.isEmpty())
        return usage();

    skingen::requireLetteringFont();

    std::map<SkinPicture, juce::Image> pictures;
    int written = 0;

    for (const auto& entry : skinCatalogue)
    {
        auto image = skingen::paintPicture (entry.picture);

        if (image.getWidth() != entry.width || image.getHeight() != entry.height)
        {
            std::fprintf (stderr, "skingen: %s drawn at %d x %d, the catalogue says %d x %d\n", entry.fileName,
                          image.getWidth(), image.getHeight(), entry.width, entry.height);
            return 3;
        }

        if (outDir.isNotEmpty())
        {
            auto dir = juce::File::getCurrentWorkingDirectory().getChildFile (outDir);
            auto file = (entry.instrumentOnly ? dir.getChildFile ("instrument") : dir).getChildFile (entry.fileName);
            bool changed = false;

            if (! writePng (image, file, changed))
            {
                std::fprintf (stderr, "skingen: cannot write %s\n", file.getFullPathName().toRawUTF8());
                return 4;
            }

            written += changed ? 1 : 0;
        }

        pictures[entry.picture] = image;
    }

    if (outDir.isNotEmpty())
        std::printf ("skingen: %d pictures drawn, %d files changed\n", (int) skinCatalogue.size(), written);

    if (sheetFile.isNotEmpty())
    {
        // The sheet is opaque: written without alpha it is a quarter smaller.
        auto sheet = skingen::makeContactSheet (pictures).convertedToFormat (juce::Image::RGB);
        bool changed = false;

        if (! writePng (sheet, juce::File::getCurrentWorkingDirectory().getChildFile (sheetFile), changed))
        {
            std::fprintf (stderr, "skingen: cannot write the contact sheet\n");
            return 4;
        }

        std::printf ("skingen: contact sheet %d x %d%s\n", sheet.getWidth(), sheet.getHeight(), changed ? "" : " (unchanged)");
    }

    return 0;
}
