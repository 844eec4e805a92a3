// Host automation on the audio thread: VST3 hosts apply it through
// setParameter on the thread that runs the audio callback, just before the
// block. Once the plug-in is prepared, neither that nor the callback itself
// may reach the heap.
#include "plugin/KarvexAudioProcessor.h"

#include <gtest/gtest.h>

#include <memory>

using namespace karvex;

//==============================================================================
// Counting allocator hook. glibc lets a program put its own malloc in front of
// the library's and reach the library's through __libc_malloc; every call is
// forwarded unchanged, and only calls made while a thread has asked to be
// counted are counted, for that thread. With a sanitizer (which has its own
// allocator) or another C library nothing is counted and the tests skip.
#if defined (__has_feature)
 #if __has_feature (address_sanitizer) || __has_feature (thread_sanitizer)
  #define KARVEX_TEST_UNDER_SANITIZER 1
 #endif
#endif

#if defined (__GLIBC__) && ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__) \
    && ! defined (KARVEX_TEST_UNDER_SANITIZER)
 #define KARVEX_TEST_COUNTS_ALLOCATIONS 1
#endif

namespace
{
    thread_local bool countingThisThread = false;
    thread_local long long allocationsOnThisThread = 0;

    /** Counts the heap allocations this thread makes while it lives. */
    struct AllocationCount
    {
        AllocationCount()     { allocationsOnThisThread = 0; countingThisThread = true; }
        ~AllocationCount()    { countingThisThread = false; }
        long long get() const { return allocationsOnThisThread; }
    };
}

#if defined (KARVEX_TEST_COUNTS_ALLOCATIONS)
#include <cerrno>
#include <malloc.h>

extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
    inline void countAllocation() noexcept
    {
        if (countingThisThread)
            ++allocationsOnThisThread;
    }
}

extern "C"
{
    void* malloc (size_t size)                     { countAllocation(); return __libc_malloc (size); }
    void* calloc (size_t count, size_t size)       { countAllocation(); return __libc_calloc (count, size); }
    void* realloc (void* p, size_t size)           { countAllocation(); return __libc_realloc (p, size); }
    void* memalign (size_t alignment, size_t size) { countAllocation(); return __libc_memalign (alignment, size); }
    void* aligned_alloc (size_t alignment, size_t size) { countAllocation(); return __libc_memalign (alignment, size); }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
            return EINVAL;

        countAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}

constexpr bool allocationsCounted = true;
#else
constexpr bool allocationsCounted = false;
#endif

namespace
{
class AutomationAllocation : public ::testing::TestWithParam<BuildVariant>
{
protected:
    void SetUp() override
    {
        if (! allocationsCounted)
            GTEST_SKIP() << "allocations are not counted in this build";

        getSettingsFolder().deleteRecursively();
        processor = std::make_unique<KarvexAudioProcessor> (GetParam());
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        audio.setSize (2, 512);
        audio.clear();
    }

    void TearDown() override
    {
        processor.reset();
        getSettingsFolder().deleteRecursively();
    }

    void process()
    {
        midi.clear();
        processor->processBlock (audio, midi);
    }

    int value (int id) const   { return processor->model.parameterTable.value[(size_t) id].get(); }

    std::unique_ptr<KarvexAudioProcessor> processor;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
};
} // namespace

TEST_P (AutomationAllocation, SetParameterAndTheBlockAllocateNothing)
{
    struct Case { int index; float first, second; int id; int expected; };
    const Case cases[] =
    {
        { 14,   0.25f, 0.75f, 20,   24 },     // TRANSPOSE, a program parameter
        { 1,    0.25f, 0.75f, 1001, 95 },     // volume
        { 300,  0.25f, 0.75f, 306,  95 },     // a place without a parameter
        { 0,    7.0f / 299.0f, 150.0f / 299.0f, 1000, 150 },  // program number: selects a program
        { 994,  7.0f / 299.0f, 42.0f / 299.0f,  1000, 42 },   // its second index
        { 1001, 0.25f, 0.75f, 1011, 95 },     // the modulation wheel
        { 1256, 0.25f, 0.75f, 1266, 12287 },  // pitch bend
    };

    processor->model.programChangeWithAutomation = true;

    for (const auto& c : cases)
    {
        // The first change of each kind may make what lives for the program
        // (thread-local state of the libraries, say); the second is a
        // block of playback like any other.
        processor->setParameter (c.index, c.first);
        process();

        long long allocations = 0;
        {
            const AllocationCount count;
            processor->setParameter (c.index, c.second);
            process();
            allocations = count.get();
        }

        EXPECT_EQ (allocations, 0) << "host index " << c.index;
        EXPECT_EQ (value (c.id), c.expected) << "host index " << c.index;
    }

    // The program chosen last is the edit buffer.
    const auto program42 = processor->model.workingBank->getProgram (42);
    const auto record = processor->model.parameterTable.encodeProgram();
    EXPECT_EQ (std::vector<juce::uint8> (record.begin(), record.end()), program42);
}

INSTANTIATE_TEST_SUITE_P (Builds, AutomationAllocation, ::testing::Values (BuildVariant::instrument, BuildVariant::control),
                          [] (const auto& testInfo) { return std::string (testInfo.param == BuildVariant::instrument ? "Instrument" : "Control"); });
