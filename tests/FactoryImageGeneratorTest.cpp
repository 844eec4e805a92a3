// The committed factory images must be exactly what the generator under
// tools/factorygen writes, so that they can be made again from source. The
// generator is built beside the tests; without it (tools switched off) the
// test is skipped.
#include "model/FactoryImages.h"

#include <gtest/gtest.h>

#include <cstring>

TEST (FactoryImages, CompiledImagesAreWhatTheGeneratorWrites)
{
    const auto buildFolder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                 .getParentDirectory().getParentDirectory();
    const auto generator = buildFolder.getChildFile ("tools/factorygen/karvex_factorygen");

    if (! generator.existsAsFile())
        GTEST_SKIP() << "no generator at " << generator.getFullPathName();

    juce::TemporaryFile folder;
    juce::ChildProcess process;
    ASSERT_TRUE (process.start (juce::StringArray { generator.getFullPathName(), folder.getFile().getFullPathName() }));
    const auto output = process.readAllProcessOutput();
    ASSERT_EQ (process.getExitCode(), 0u) << output;

    for (int variant : { 0, 1 })
    {
        const auto name = variant == 0 ? karvex::FactoryImage::fileNameForModel0 : karvex::FactoryImage::fileNameForModel1;
        juce::MemoryBlock written;
        ASSERT_TRUE (folder.getFile().getChildFile (name).loadFileAsData (written)) << name;

        const auto compiled = karvex::getFactoryImage (variant);
        ASSERT_EQ (written.getSize(), compiled.size) << name;
        EXPECT_EQ (std::memcmp (written.getData(), compiled.data, compiled.size), 0) << name;
    }

    folder.getFile().deleteRecursively();
}
