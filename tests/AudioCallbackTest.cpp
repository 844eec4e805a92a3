// The audio callback of both builds, without a synthesizer: sample rate and
// its index, audio passing through, and the synthesizer's notes written into
// the host's MIDI output, spread over the block by their arrival time.
#include "plugin/KarvexAudioProcessor.h"
#include "support/ProgressWait.h"

#include <gtest/gtest.h>

#include <thread>

using namespace karvex;

namespace
{
// Runs every test once for each build variant, on a new processor prepared for 44100 Hz and blocks
// of 512. Tests that need another rate or size prepare it again themselves.
class AudioCallback : public ::testing::TestWithParam<BuildVariant>
{
protected:
    void SetUp() override
    {
        // The folder goes before the processor is made, so that no settings from an earlier run
        // are there for it to find.
        getSettingsFolder().deleteRecursively();
        processor = std::make_unique<KarvexAudioProcessor> (GetParam());
        // JUCE keeps the rate and block size from this call, while prepareToPlay() only receives
        // them as arguments. A host makes both calls, so the test does too.
        processor->setRateAndBufferSizeDetails (44100.0, 512);
        processor->prepareToPlay (44100.0, 512);
    }

    void TearDown() override
    {
        // The processor is destroyed first, so that the folder is deleted only when it is no
        // longer in use.
        processor.reset();
        getSettingsFolder().deleteRecursively();
    }

    /** One block of silence, with whatever host MIDI is given; returns the
        host's MIDI output. */
    juce::MidiBuffer process (int numSamples, juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> audio (2, numSamples);
        audio.clear();
        // The processor changes the buffer in place: host MIDI goes in, and what is left in it
        // afterwards is the output. The parameter is a copy, so the caller's buffer keeps its
        // events.
        processor->processBlock (audio, midi);

        // Not every processor has a relay. Where there is one, its work for this block is finished
        // before the test goes on, so that blocks do not run into each other.
        if (processor->relay != nullptr)
        {
            EXPECT_TRUE (processor->relay->waitUntilIdle (5000 * sanitizerSlowdown));
        }

        return midi;
    }

    // The arrival time is given by the test and not read from a clock, so the positions computed
    // from it are the same on every run.
    void queueNote (int note, juce::uint32 arrivalMs)
    {
        const auto message = juce::MidiMessage::noteOn (1, note, (juce::uint8) 100);
        processor->model.queueNoteForHost (message.getRawData(), message.getRawDataSize(), arrivalMs);
    }

    static std::vector<std::pair<int, int>> notesAndPositions (const juce::MidiBuffer& midi)
    {
        // The second byte of a note message is the note number, so each pair is the note and its
        // sample position, in the order of the buffer.
        std::vector<std::pair<int, int>> result;
        for (const auto metadata : midi)
            result.emplace_back (metadata.data[1], metadata.samplePosition);
        return result;
    }

    bool instrument() const   { return GetParam() == BuildVariant::instrument; }

    std::unique_ptr<KarvexAudioProcessor> processor;
};

/** Reports a fixed position, or none. */
struct FixedPlayHead : public juce::AudioPlayHead
{
    // An empty position is how a play head tells that the host has none to give.
    juce::Optional<PositionInfo> getPosition() const override   { return position; }
    juce::Optional<PositionInfo> position;
};
} // namespace

//==============================================================================
TEST_P (AudioCallback, NotesFromTheSynthesizerAreSpreadByArrivalTime)
{
    // A note's position is blockSize / (last - first + 1) * (arrival - first), rounded to the
    // nearest sample, with halves going to the even one. For 5000, 5003 and 5010 in 480 samples
    // that is 480 / 11 * 3 = 130.9, so 131. The result stays inside the block: with 64 samples,
    // the arrival at 500 gives 63.84, which would round to 64 but becomes 63. Differences are
    // taken in unsigned 32-bit arithmetic, so a counter that wraps still gives the right distance.
    struct Case
    {
        const char* what;
        int blockSize;
        std::vector<juce::uint32> arrivals;
        std::vector<int> positions;
    };

    const Case cases[] =
    {
        { "one note, whatever its time",        512, { 123456 },                 { 0 } },
        { "two notes 10 ms apart",              512, { 7000, 7010 },             { 0, 465 } },     // 512 / 11 x 10 = 465.45
        { "equal stamps",                       512, { 3000, 3000, 3000 },       { 0, 0, 0 } },
        { "three notes in 512 samples",         512, { 1000, 1010, 1020 },       { 0, 244, 488 } },
        { "three notes in 480 samples",         480, { 5000, 5003, 5010 },       { 0, 131, 436 } },
        { "tie rounds to even (4.5)",           9,   { 10, 11 },                 { 0, 4 } },
        { "tie rounds to even (5.5)",           11,  { 10, 11 },                 { 0, 6 } },
        { "a 64-sample block",                  64,  { 100, 100, 130, 500 },     { 0, 0, 5, 63 } },
        { "counter passing 2^31",               512, { 0x7FFFFFFAu, 0x80000004u }, { 0, 465 } },
        { "counter wrapping to 0",              512, { 0xFFFFFFF0u, 0x00000005u }, { 0, 489 } },   // 512 / 22 x 21
    };

    for (const auto& c : cases)
    {
        // The notes count up from 60, so that the comparison shows which note ended up at which
        // position.
        for (size_t i = 0; i < c.arrivals.size(); ++i)
            queueNote (60 + (int) i, c.arrivals[i]);

        // The host's own MIDI never comes back out of either build.
        juce::MidiBuffer hostIn;
        // Note 10 is outside the numbers used for the queued notes, so it would stand out in the
        // comparison if it came through.
        hostIn.addEvent (juce::MidiMessage::noteOn (1, 10, (juce::uint8) 90), 0);

        const auto out = process (c.blockSize, hostIn);

        std::vector<std::pair<int, int>> expected;
        for (size_t i = 0; i < c.positions.size(); ++i)
            expected.emplace_back (60 + (int) i, c.positions[i]);

        EXPECT_EQ (notesAndPositions (out), expected) << c.what;
        // The queue must be empty here, also because a note left over would shift the positions of
        // the next case.
        EXPECT_TRUE (processor->model.hostMidiOut.isEmpty()) << c.what;
    }
}

TEST_P (AudioCallback, OnlyTheLastHalfSecondOfNotesWaits)
{
    queueNote (60, 1000);
    queueNote (61, 1500);      // exactly 500 ms later: the first stays
    queueNote (62, 1501);      // 501 ms after the first: it goes
    queueNote (63, 1600);

    const auto out = process (512);
    ASSERT_EQ (out.getNumEvents(), 3);
    // Notes 61, 62 and 63 are left. With 60 gone, 61 is the earliest, so positions are counted
    // from it and it gets 0.
    EXPECT_EQ (notesAndPositions (out).front(), (std::pair<int, int> { 61, 0 }));
    EXPECT_EQ (notesAndPositions (out).back().first, 63);
}

TEST_P (AudioCallback, ABlockWithoutSamplesKeepsTheNotesForTheNext)
{
    queueNote (60, 2000);
    queueNote (61, 2010);

    EXPECT_EQ (process (0).getNumEvents(), 0);
    // A block of length 0 has no position for a note, so both must stay queued and not be lost.
    EXPECT_EQ (processor->model.hostMidiOut.getNumEvents(), 2);

    // Only the arrival times count, so the empty block in between changes nothing: 10 ms apart
    // still gives 0 and 465.
    EXPECT_EQ (notesAndPositions (process (512)), (std::vector<std::pair<int, int>> { { 60, 0 }, { 61, 465 } }));
}

TEST_P (AudioCallback, ABusyModelLockDefersTheNotesInsteadOfWaiting)
{
    queueNote (60, 2000);

    // The thread sets holding once it has the lock, and the test sets release when the thread may
    // let go.
    std::atomic<bool> holding { false }, release { false };
    std::thread holder ([&]
    {
        const juce::ScopedLock sl (processor->model.lock);
        holding = true;
        while (! release)
            std::this_thread::yield();
    });

    // Without this wait the block could run before the thread has taken the lock, and the test
    // would prove nothing.
    while (! holding)
        std::this_thread::yield();

    // Returns at once although another thread holds the lock.
    EXPECT_EQ (process (512).getNumEvents(), 0);
    // Set only after the block has returned. If processBlock() waited for the lock, the test would
    // hang here instead of passing.
    release = true;
    holder.join();

    // After join() the lock is surely free, and the deferred note comes out with this block.
    EXPECT_EQ (process (512).getNumEvents(), 1);
}

TEST_P (AudioCallback, PrepareSetsRateIndexAndClearsTheNotes)
{
    // The rate is cut to a whole number first and then looked up. 47999.9 becomes 47999, which is
    // not in the list and so gets index 0, the same as 44100. 22050 falls back to 0 in the same
    // way.
    struct Case { double rate; double whole; int index; };
    const Case cases[] =
    {
        { 44100.0, 44100, 0 }, { 44100.5, 44100, 0 }, { 48000.0, 48000, 1 }, { 47999.9, 47999, 0 },
        { 88200.0, 88200, 2 }, { 96000.0, 96000, 3 }, { 176400.0, 176400, 4 }, { 192000.0, 192000, 5 },
        { 22050.0, 22050, 0 },
    };

    auto& model = processor->model;

    for (const auto& c : cases)
    {
        // A held note and a queued one are set up before every preparation, so that each round
        // shows them being cleared.
        model.heldNotes[60] = 1;
        queueNote (60, 100);

        processor->prepareToPlay (c.rate, 256);

        EXPECT_EQ (model.sampleRate.get(), c.whole) << c.rate;
        EXPECT_EQ (model.rateIndex.get(), c.index) << c.rate;
        EXPECT_EQ (model.blockSize.get(), 256);
        EXPECT_EQ (processor->getLatencySamples(), 0);
        EXPECT_EQ (model.heldNotes[60], 0);
        EXPECT_TRUE (model.hostMidiOut.isEmpty());
    }

    // releaseResources() has to clear the same two things as prepareToPlay().
    model.heldNotes[61] = 1;
    queueNote (61, 100);
    processor->releaseResources();
    EXPECT_EQ (model.heldNotes[61], 0);
    EXPECT_TRUE (model.hostMidiOut.isEmpty());
}

TEST_P (AudioCallback, OnlyTheInstrumentFollowsARateChangeBetweenPreparations)
{
    // Only the details change here, and prepareToPlay() is not called again. The instrument takes
    // the new rate and size over within the block, while the control build stays at the 44100 and
    // 512 of SetUp().
    processor->setRateAndBufferSizeDetails (96000.0, 480);
    process (480);

    EXPECT_EQ (processor->model.blockSize.get(), instrument() ? 480 : 512);
    EXPECT_EQ (processor->model.rateIndex.get(), instrument() ? 3 : 0);
    EXPECT_EQ (processor->model.sampleRate.get(), instrument() ? 96000.0 : 44100.0);
}

TEST_P (AudioCallback, AudioPassesAndFurtherOutputsAreCleared)
{
    // The buffer has two channels in every case. With a mono input the second has no input behind
    // it, and with the input disabled neither has, so those must come out silent.
    struct Layout { juce::AudioChannelSet input, output; };
    const Layout layouts[] =
    {
        { juce::AudioChannelSet::stereo(),   juce::AudioChannelSet::stereo() },
        { juce::AudioChannelSet::mono(),     juce::AudioChannelSet::stereo() },
        { juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo() },
    };

    for (const auto& l : layouts)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (l.input);
        layout.outputBuses.add (l.output);
        ASSERT_TRUE (processor->setBusesLayout (layout));
        processor->prepareToPlay (48000.0, 64);

        const int inputs = processor->getTotalNumInputChannels();
        juce::AudioBuffer<float> audio (2, 64);
        // A ramp from 0.01 to 0.64, negated in the second channel. No sample is 0, so a cleared
        // channel cannot be taken for one passed through, and swapped channels would show by their
        // sign.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                audio.setSample (ch, i, 0.01f * (float) (i + 1) * (ch == 0 ? 1.0f : -1.0f));

        juce::MidiBuffer midi;
        processor->processBlock (audio, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (audio.getSample (ch, i), ch < inputs ? 0.01f * (float) (i + 1) * (ch == 0 ? 1.0f : -1.0f) : 0.0f)
                    << "inputs " << inputs << " channel " << ch << " sample " << i;
    }
}

TEST_P (AudioCallback, ThePlayHeadIsKeptForTheNextBlock)
{
    FixedPlayHead playHead;
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (98.5);
    info.setPpqPosition (17.25);
    info.setIsPlaying (true);
    info.setIsLooping (true);
    info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 16.0, 24.0 });
    playHead.position = info;

    processor->setPlayHead (&playHead);
    process (64);

    // A reference, so that the checks further down read what the latest block has left there.
    const auto& kept = processor->lastPosInfo;

    if (instrument())
    {
        EXPECT_EQ (kept.bpm, 98.5);
        EXPECT_EQ (kept.ppqPosition, 17.25);
        EXPECT_TRUE (kept.isPlaying);
        EXPECT_TRUE (kept.isLooping);
        EXPECT_EQ (kept.ppqLoopStart, 16.0);
        EXPECT_EQ (kept.ppqLoopEnd, 24.0);
    }
    else
    {
        // The control build reads no play head.
        EXPECT_EQ (kept.bpm, 120.0);
        EXPECT_FALSE (kept.isPlaying);
    }

    // No position, or no play head: the defaults.
    playHead.position = {};
    process (64);
    // The tempo of 98.5 from the block before must not linger: without a position the defaults
    // come back.
    EXPECT_EQ (kept.bpm, 120.0);
    EXPECT_EQ (kept.ppqPosition, 0.0);
    EXPECT_FALSE (kept.isPlaying);

    // The position is filled in again, so a processor that still asked the old play head would
    // show 98.5 and looping. Setting the play head to null also means that the processor holds no
    // pointer to the local object when the test ends.
    playHead.position = info;
    processor->setPlayHead (nullptr);
    process (64);
    EXPECT_EQ (kept.bpm, 120.0);
    EXPECT_FALSE (kept.isLooping);
}

// The last argument makes the test names end in Instrument or Control, so that a failure tells
// which build it came from.
INSTANTIATE_TEST_SUITE_P (Builds, AudioCallback, ::testing::Values (BuildVariant::instrument, BuildVariant::control),
                          [] (const auto& testInfo) { return std::string (testInfo.param == BuildVariant::instrument ? "Instrument" : "Control"); });
