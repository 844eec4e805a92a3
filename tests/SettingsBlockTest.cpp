#include "model/SettingsBlock.h"

#include <gtest/gtest.h>

using namespace karvex;

TEST (SettingsBlock, FreshBlockHoldsTheDefaults)
{
    SettingsBlock b;
    b.setDefaults();
    ASSERT_EQ (b.getSize(), 400u);

    std::map<int, int> expected { { 0, 0xFF }, { 1, 0xFF }, { 2, 0xFF }, { 3, 100 }, { 11, 1 },
                                  { 30, 0x03 }, { 31, 0xE8 }, { 63, 1 }, { 211, 1 }, { 222, 100 } };

    for (int i = 0; i < 400; ++i)
        EXPECT_EQ (b.getByte (i), expected.count (i) ? expected[i] : 0) << "byte " << i;
}

TEST (SettingsBlock, IntegersAreBigEndian)
{
    struct { int position; int value; juce::uint8 bytes[4]; } cases[] =
    {
        { 28, 1000, { 0x00, 0x00, 0x03, 0xE8 } },
        { 20, 2760, { 0x00, 0x00, 0x0A, 0xC8 } },
        { 40, -1,   { 0xFF, 0xFF, 0xFF, 0xFF } },
        { 68, 333,  { 0x00, 0x00, 0x01, 0x4D } },
    };

    for (const auto& c : cases)
    {
        SettingsBlock b;
        b.setDefaults();
        b.setInt (c.position, c.value);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (b.getByte (c.position + i), c.bytes[i]) << "value " << c.value;
        EXPECT_EQ (b.getInt (c.position), c.value);
    }
}

TEST (SettingsBlock, AccessOutsideTheBlockIsHarmless)
{
    SettingsBlock empty;
    EXPECT_EQ (empty.getInt (0), 0);
    EXPECT_EQ (empty.getByte (222), 0);
    empty.setInt (0, 5);
    empty.setByte (222, 5);
    EXPECT_EQ (empty.getSize(), 0u);

    SettingsBlock b;
    b.setDefaults();
    EXPECT_EQ (b.getInt (397), 0);     // would straddle the end
    b.setInt (397, -1);
    EXPECT_EQ (b.getByte (399), 0);
    EXPECT_EQ (b.getByte (-1), 0);
}

class SettingsFiles : public ::testing::Test
{
protected:
    void SetUp() override     { folder.deleteRecursively(); }
    void TearDown() override  { folder.deleteRecursively(); }
    juce::File folder = getSettingsFolder();
};

TEST_F (SettingsFiles, PathsAreInTheSharedFolder)
{
    EXPECT_EQ (folder.getFileName(), "ZuraZattings");
    EXPECT_EQ (folder.getParentDirectory(), juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
    EXPECT_EQ (getSettingsFile().getFileName(), "Vespiral_plugst.dat");
    EXPECT_EQ (getDataFile (0).getFileName(), "Vespiral_data.dat");
    EXPECT_EQ (getDataFile (1).getFileName(), "Vespiral_Talvi_data.dat");
}

TEST_F (SettingsFiles, ReplacingCreatesTheFolderAndReadsBack)
{
    const auto file = getSettingsFile();
    EXPECT_EQ (readFileIfExists (file).getSize(), 0u);

    juce::MemoryBlock data ("abcdef", 6);
    ASSERT_TRUE (replaceFileContents (file, data));
    EXPECT_EQ (readFileIfExists (file), data);

    juce::MemoryBlock shorter ("xy", 2);
    ASSERT_TRUE (replaceFileContents (file, shorter));
    EXPECT_EQ (readFileIfExists (file), shorter);
    EXPECT_EQ (readFileIfExists (folder).getSize(), 0u);   // a folder reads as nothing
}

TEST_F (SettingsFiles, AFailedWriteLeavesThePreviousFile)
{
    const auto file = getDataFile (1);
    juce::MemoryBlock previous (94800, true);
    previous[5] = 42;
    ASSERT_TRUE (replaceFileContents (file, previous));

    // The writer stops half-way, as a crash or a full disk would.
    const bool replaced = replaceFileContentsWith (file, [] (juce::OutputStream& out)
    {
        juce::MemoryBlock half (47400, true);
        out.write (half.getData(), half.getSize());
        return false;
    });

    EXPECT_FALSE (replaced);
    EXPECT_EQ (readFileIfExists (file), previous);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file may be left behind";
}
