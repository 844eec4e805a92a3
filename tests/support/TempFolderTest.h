#pragma once

// A test with a fresh folder of its own for the files it writes, removed
// afterwards together with the settings folder (which the save dialogs start
// in).

#include "model/SettingsBlock.h"

#include <gtest/gtest.h>

#include <vector>

namespace karvex::test
{

class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override      { ASSERT_TRUE (folder.createDirectory()); }

    void TearDown() override
    {
        folder.deleteRecursively();
        getSettingsFolder().deleteRecursively();
    }

    juce::File write (const char* name, const std::vector<juce::uint8>& bytes) const
    {
        const auto f = folder.getChildFile (name);
        // replaceWithData deletes the file when given nothing.
        EXPECT_TRUE (bytes.empty() ? f.deleteFile() && f.create().wasOk() : f.replaceWithData (bytes.data(), bytes.size()));
        return f;
    }

    // Inside the test program's own HOME: test programs run side by side, and
    // a name picked in the shared temporary folder can be picked by two of
    // them at once.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                                  .getNonexistentChildFile ("karvex-files", {}, false);
};

} // namespace karvex::test
