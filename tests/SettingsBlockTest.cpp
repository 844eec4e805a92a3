/*
 * Checks the fixed-size block of settings bytes and the helpers that read and replace the files in
 * the settings folder. The block tests stay in memory: they write defaults and integers, read them
 * back byte by byte, and try positions outside the block. The file tests share a fixture that
 * deletes the folder around each test, so the first replacement has to create it. On Linux and
 * macOS a last test lowers the process's file size limit to make real writes fail, and expects a
 * reported failure with the previous file intact.
 */
#include "model/SettingsBlock.h"

#include <gtest/gtest.h>

#if JUCE_LINUX || JUCE_MAC
 #include <csignal>
 #include <sys/resource.h>
#endif

using namespace karvex;

TEST (SettingsBlock, FreshBlockHoldsTheDefaults)
{
    SettingsBlock b;
    b.setDefaults();
    ASSERT_EQ (b.getSize(), 400u);

    // Only the non-zero bytes are listed. Bytes 30 and 31 are the low half of the big-endian
    // integer at 28: 0x03E8 is 1000.
    std::map<int, int> expected { { 0, 0xFF }, { 1, 0xFF }, { 2, 0xFF }, { 3, 100 }, { 11, 1 },
                                  { 30, 0x03 }, { 31, 0xE8 }, { 63, 1 }, { 211, 1 }, { 222, 100 } };

    // Walks the whole block, so a default written to a wrong position fails as well as a missing
    // one.
    for (int i = 0; i < 400; ++i)
        EXPECT_EQ (b.getByte (i), expected.count (i) ? expected[i] : 0) << "byte " << i;
}

TEST (SettingsBlock, IntegersAreBigEndian)
{
    // The positions do not matter to the byte order. 2760 is 10 * 256 + 200, hence 0x0A, 0xC8
    // last; -1 checks that the sign survives the round trip.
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
    // Without setDefaults() the block has no bytes: reads give 0, and writes are dropped instead
    // of growing it.
    SettingsBlock empty;
    EXPECT_EQ (empty.getInt (0), 0);
    EXPECT_EQ (empty.getByte (222), 0);
    empty.setInt (0, 5);
    empty.setByte (222, 5);
    EXPECT_EQ (empty.getSize(), 0u);

    SettingsBlock b;
    b.setDefaults();
    // An integer takes four bytes, so 396 is the last position that fits in 400. The write at 397
    // must be dropped whole: had its first three bytes been stored, byte 399 would read 0xFF.
    EXPECT_EQ (b.getInt (397), 0);     // would straddle the end
    b.setInt (397, -1);
    EXPECT_EQ (b.getByte (399), 0);
    EXPECT_EQ (b.getByte (-1), 0);
}

class SettingsFiles : public ::testing::Test
{
protected:
    // Deleting beforehand too keeps files left by an interrupted run out of the file counts below.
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

    // Shorter than the first content, so that writing over the old bytes without truncating would
    // show up as "xycdef".
    juce::MemoryBlock shorter ("xy", 2);
    ASSERT_TRUE (replaceFileContents (file, shorter));
    EXPECT_EQ (readFileIfExists (file), shorter);
    EXPECT_EQ (readFileIfExists (folder).getSize(), 0u);   // a folder reads as nothing
}

TEST_F (SettingsFiles, AFailedWriteLeavesThePreviousFile)
{
    const auto file = getDataFile (1);
    // Byte 5 tells this content from the all-zero half written below; the length differs as well.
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

#if JUCE_LINUX || JUCE_MAC
namespace
{
/** While it lives, no file of this process may grow past a size: a write that
    crosses it is cut short without an error, as on a disk that fills up half
    way through a save. */
struct ScopedFileSizeLimit
{
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without privileges.
        getrlimit (RLIMIT_FSIZE, &saved);
        auto limit = saved;
        limit.rlim_cur = bytes;
        active = setrlimit (RLIMIT_FSIZE, &limit) == 0;
        // SIGXFSZ ends the process by default; ignored, it lets the write fail with an error code
        // instead.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    }

    ~ScopedFileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &saved);
        std::signal (SIGXFSZ, previousHandler);
    }

    rlimit saved {};
    bool active = false;
    void (*previousHandler) (int) = nullptr;
};
} // namespace

TEST_F (SettingsFiles, AWriteCutShortIsAFailureAndLeavesThePreviousFile)
{
    struct Case
    {
        const char* what;
        size_t size;            // bytes the save writes
        rlim_t limit;           // bytes that reach the disk
        bool inSmallWrites;     // the writer writes 316 bytes at a time and ignores the results
    };

    // The small-write limits fall inside a record: 30000 lies in the 95th (29704 to 30020), and
    // 9400 in the last of 30 (9164 to 9480).
    const Case cases[] =
    {
        { "settings block, cut in the last flush", 400,   200,   false },
        { "working bank, written in one piece",    94800, 50000, false },
        { "programs one by one, cut in the middle", 94800, 30000, true },
        { "programs one by one, cut at the end",    9480, 9400,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        folder.deleteRecursively();

        const auto file = getDataFile (0);
        // Written before the limit applies, as it would not fit under it. Ten extra bytes and the
        // marker tell it from the new content.
        juce::MemoryBlock previous (c.size + 10, true);
        previous[3] = 7;
        ASSERT_TRUE (replaceFileContents (file, previous));

        juce::MemoryBlock next (c.size, true);
        next.fillWith (0x55);
        bool replaced = true;
        {
            // The inner block lifts the limit before the checks run.
            ScopedFileSizeLimit limit (c.limit);
            ASSERT_TRUE (limit.active);

            if (c.inSmallWrites)
                replaced = replaceFileContentsWith (file, [&next] (juce::OutputStream& out)
                {
                    for (size_t p = 0; p < next.getSize(); p += 316)
                        out.write (static_cast<const char*> (next.getData()) + p, juce::jmin ((size_t) 316, next.getSize() - p));
                    // Reports success although writes were cut, so the failure has to be detected
                    // by replaceFileContentsWith itself.
                    return true;
                });
            else
                replaced = replaceFileContents (file, next);
        }

        EXPECT_FALSE (replaced) << "a save that did not reach the disk whole is reported as failed";
        EXPECT_EQ (readFileIfExists (file), previous);
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file may be left behind";
    }
}
#endif
