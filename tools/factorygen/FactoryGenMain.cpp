// Writes the two factory images, one per synthesizer model, into a folder:
//   karvex_factorygen <folder>           writes factory_vespiral.bin and factory_vespiral_talvi.bin
//   karvex_factorygen --check <folder>   fails unless the images there are what it would write
// The output depends on nothing but this program, so the committed images can
// always be made again byte for byte.
#include "FactoryCatalogue.h"
#include "ProgramDesigner.h"

#include "model/FactoryImages.h"

#include <cstring>
#include <iostream>

using namespace karvex;

namespace
{
    // Runs one designer over the whole catalogue and joins the records in catalogue order, so the
    // position in the list decides the program's place in the image. design overwrites what the
    // previous entry left in the table, which is why one designer can serve the loop.
    std::vector<juce::uint8> makeImage (int modelVariant)
    {
        const auto catalogue = factorygen::makeCatalogue (modelVariant);
        factorygen::ProgramDesigner designer (modelVariant);

        std::vector<juce::uint8> programs;
        programs.reserve ((size_t) FactoryImage::programsSize);

        // The index goes into the random seed as well, so moving an entry changes its varied
        // values, not just its position.
        for (size_t i = 0; i < catalogue.size(); ++i)
        {
            const auto record = designer.design (catalogue[i], (int) i);
            programs.insert (programs.end(), record.begin(), record.end());
        }

        return buildFactoryImage (programs.data(), programs.size());
    }

    // Returns the process exit code. Checking goes through both images and counts mismatches,
    // while writing stops at the first failure and leaves an image already written in place.
    int run (bool check, const juce::File& folder)
    {
        const std::pair<int, const char*> images[] = { { 0, FactoryImage::fileNameForModel0 },
                                                       { 1, FactoryImage::fileNameForModel1 } };
        int failures = 0;

        for (const auto& [variant, fileName] : images)
        {
            const auto image = makeImage (variant);
            const auto file = folder.getChildFile (fileName);

            if (check)
            {
                juce::MemoryBlock existing;
                // The size test must come before memcmp, which would otherwise read past the
                // shorter buffer. A file that fails to load counts as different.
                const bool same = file.loadFileAsData (existing)
                               && existing.getSize() == image.size()
                               && std::memcmp (existing.getData(), image.data(), image.size()) == 0;

                std::cout << file.getFullPathName() << (same ? ": up to date" : ": differs from the generator's output") << "\n";
                failures += same ? 0 : 1;
            }
            else
            {
                if (! folder.createDirectory() || ! file.replaceWithData (image.data(), image.size()))
                {
                    std::cerr << "cannot write " << file.getFullPathName() << "\n";
                    return 1;
                }
                std::cout << "wrote " << file.getFullPathName() << " (" << image.size() << " bytes)\n";
            }
        }

        return failures == 0 ? 0 : 1;
    }
}

int main (int argc, char** argv)
{
    // Both accepted forms end with the folder, so argv[argc - 1] serves either one.
    const bool check = argc == 3 && juce::String (argv[1]) == "--check";

    if (! (argc == 2 || check))
    {
        std::cerr << "usage: karvex_factorygen [--check] <folder>\n";
        return 2;
    }

    // A value outside its row's range is thrown from ProgramDesigner::set and ends here with exit
    // code 1; wrong usage gives 2.
    try
    {
        return run (check, juce::File::getCurrentWorkingDirectory().getChildFile (argv[argc - 1]));
    }
    catch (const std::exception& e)
    {
        std::cerr << "karvex_factorygen: " << e.what() << "\n";
        return 1;
    }
}
