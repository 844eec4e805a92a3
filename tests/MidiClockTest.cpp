// The MIDI clock: what the generator makes of the host's transport, block by
// block, as bytes with their sample positions; and what the instrument sends
// of it to the simulated synthesizer.
#include "plugin/KarvexAudioProcessor.h"
#include "plugin/MidiClockGenerator.h"
#include "midi/PortSettings.h"
#include "support/MidiTestBed.h"
#include "support/SimulatedSynth.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace karvex;

namespace
{
using MidiBytes = std::vector<int>;

// One message and its sample within the block. Lists of these are compared whole, so a missing,
// extra or reordered message fails as well as a misplaced one.
struct ClockPlaced
{
    int position;
    MidiBytes bytes;

    bool operator== (const ClockPlaced& other) const   { return position == other.position && bytes == other.bytes; }
};

// GoogleTest finds this by the argument's type and prints the messages of a failed comparison with
// their bytes in hex.
void PrintTo (const ClockPlaced& p, std::ostream* os)
{
    *os << "@" << p.position << " [";
    for (auto b : p.bytes)
        *os << " " << std::hex << b << std::dec;
    *os << " ]";
}

// Single-byte MIDI real-time messages.
const MidiBytes clockTick = { 0xF8 }, continueMessage = { 0xFB }, stopMessage = { 0xFC };

// The pointer counts sixteenths, four to a quarter note, and goes out as two 7-bit halves, low one
// first: 4400 = 34 x 128 + 48 gives 0x30, 0x22.
MidiBytes songPosition (int value)   { return { 0xF2, value & 0x7F, (value >> 7) & 0x7F }; }

// The cases fill this by position, in the order position, playing, tempo, looping, loop start,
// loop end; what they leave out is a stopped transport at 120 bpm without a loop.
struct Transport
{
    double ppq = 0;
    bool playing = false;
    double bpm = 120;
    bool looping = false;
    double loopStart = 0, loopEnd = 0;

    juce::AudioPlayHead::CurrentPositionInfo info() const
    {
        juce::AudioPlayHead::CurrentPositionInfo i;
        i.resetToDefault();
        i.ppqPosition = ppq;
        i.isPlaying = playing;
        i.bpm = bpm;
        i.isLooping = looping;
        i.ppqLoopStart = loopStart;
        i.ppqLoopEnd = loopEnd;
        return i;
    }
};

// Runs one host block. The generator remembers the transport from call to call, so the result
// depends on the blocks it was given before. Messages on the same sample come back in the order
// they were added.
std::vector<ClockPlaced> run (MidiClockGenerator& generator, const Transport& t, int n, double rate = 48000.0)
{
    juce::MidiBuffer buffer;
    generator.process (t.info(), &buffer, n, rate);

    std::vector<ClockPlaced> placed;
    for (const auto metadata : buffer)
        placed.push_back ({ metadata.samplePosition, bytesOf (metadata.data, (size_t) metadata.numBytes) });
    return placed;
}

// At this tempo a quarter note is exactly 16384 samples of 48 kHz, so every
// position inside a block is exact and the sample a boundary falls on is
// known without rounding.
constexpr double exactTempo = 48000.0 * 60.0 / 16384.0;
} // namespace

//==============================================================================
TEST (MidiClock, SamplesPerClockRoundTiesToEvenAndRefuseNoTempo)
{
    // There are 24 clocks to a quarter note, so the count is rate x 60 / bpm / 24: 44100 x 60 /
    // 120 / 24 = 918.75, rounded to 919. A result of 0 means that there is no usable clock.
    struct Case { double bpm, rate; juce::int64 samples; };
    const Case cases[] =
    {
        { 120, 44100, 919 },      // 918.75
        { 120, 48000, 1000 },
        { 300, 48000, 400 },
        { 125, 48000, 960 },
        { 100, 44100, 1102 },     // 1102.5, to even
        { 0,   48000, 0 },
        { -20, 48000, 0 },
        { 1.0e9, 48000, 0 },      // rounds below one sample
        { std::nan (""), 48000, 0 },
        { 120, 0, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MidiClockGenerator::samplesPerClock (c.bpm, c.rate), c.samples) << c.bpm << " bpm at " << c.rate;
}

TEST (MidiClock, SongPositionIsTheNextSixteenthWithinFourteenBits)
{
    // Quarter notes times four, rounded up to a whole sixteenth and held within 0 to 16383: 8.1 x
    // 4 = 32.4 becomes 33, and 5000 x 4 = 20000 becomes 16383.
    struct Case { double quarters; MidiBytes bytes; };
    const Case cases[] =
    {
        { 0.0,    songPosition (0) },
        { 8.1,    { 0xF2, 0x21, 0x00 } },    // 33
        { 1100.0, { 0xF2, 0x30, 0x22 } },    // 4400
        { 4095.75, { 0xF2, 0x7F, 0x7F } },   // 16383
        { 5000.0, { 0xF2, 0x7F, 0x7F } },    // past the pointer's range: its last value
        { -1.5,   { 0xF2, 0x00, 0x00 } },    // pre-roll: the song's start
        { std::nan (""), { 0xF2, 0x00, 0x00 } },
    };

    for (const auto& c : cases)
    {
        MidiClockGenerator generator;
        juce::MidiBuffer buffer;
        generator.addSongPosition (c.quarters, buffer);

        ASSERT_EQ (buffer.getNumEvents(), 1);
        for (const auto metadata : buffer)
        {
            EXPECT_EQ (metadata.samplePosition, 0);
            EXPECT_EQ (bytesOf (metadata.data, (size_t) metadata.numBytes), c.bytes) << c.quarters;
        }
    }
}

TEST (MidiClock, TransportScenarios)
{
    // The expected list is all that the block may send; an empty one demands silence.
    struct Step
    {
        Transport transport;
        int samples;
        std::vector<ClockPlaced> expected;
        double rate = 48000.0;
    };

    // With ticks off the generator leaves out the clock bytes only. Stop, Continue and the pointer
    // still come, which keeps those scenarios short.
    struct Scenario
    {
        const char* what;
        bool ticks;
        std::vector<Step> steps;
    };

    // Two quarter notes a second, so a quarter note is 24000 samples and a sixteenth 6000.
    const double q120 = 2.0 / 48000.0;      // quarter notes per sample at 120 bpm, 48 kHz

    // Ticks lie on a grid counted from the song's start, not from the block. Position 8.0 is
    // sample 192000; the block after 2048 more samples starts at 194048, so the tick at 195000 is
    // its sample 952. A Continue waits for a sixteenth: from 8.125 to 8.25 at the exact tempo is
    // 0.125 x 16384 = 2048 samples. From 0.1 at 120 bpm it is 3600 samples away, beyond a block of
    // 64, so it is still pending when the position jumps to 4.0 and there is nothing to stop.
    const Scenario scenarios[] =
    {
        { "stopping after playing, then standing still, then moving while stopped", false,
          {
              { { 8.0, true },           64, { { 0, songPosition (32) } } },    // first block ever: no Continue
              { { 8.1, false },          64, { { 0, stopMessage }, { 0, songPosition (33) } } },
              { { 8.1, false },          64, {} },
              { { 8.1 + 0.0015, false }, 64, {} },                              // within one millisecond
              { { 9.0, false },          64, { { 0, stopMessage }, { 0, songPosition (36) } } },
          } },
        { "starting at the stopped position: Continue, then ticks every 1000 samples", true,
          {
              { { 8.0, false },              64,   { { 0, stopMessage }, { 0, songPosition (32) } } },
              { { 8.0, true },               2048, { { 0, continueMessage }, { 0, clockTick }, { 1000, clockTick }, { 2000, clockTick } } },
              { { 8.0 + 2048 * q120, true }, 1024, { { 952, clockTick } } },
          } },
        { "the clock at 44.1 kHz and 120 bpm: 919 samples apart", true,
          {
              { { 0.0, false }, 64,   { { 0, stopMessage }, { 0, songPosition (0) } }, 44100.0 },
              { { 0.0, true },  2048, { { 0, continueMessage }, { 0, clockTick }, { 919, clockTick }, { 1838, clockTick } }, 44100.0 },
          } },
        { "starting away from the stopped position: pointer, Continue at the next sixteenth", false,
          {
              { { 8.0, false },                  64,   { { 0, stopMessage }, { 0, songPosition (32) } } },
              { { 8.125, true, exactTempo },     4096, { { 0, songPosition (33) }, { 2048, continueMessage } } },
          } },
        { "relocation while running on the clock", false,
          {
              { { 0.0, false },  64, { { 0, stopMessage }, { 0, songPosition (0) } } },
              { { 0.0, true },   64, { { 0, continueMessage } } },
              { { 16.0, true },  64, { { 0, stopMessage }, { 0, songPosition (64) }, { 0, continueMessage } } },
          } },
        { "relocation while a Continue is still pending: no Stop", false,
          {
              { { 0.0, false },  64, { { 0, stopMessage }, { 0, songPosition (0) } } },
              { { 0.1, true },   64, { { 0, songPosition (1) } } },
              { { 4.0, true },   64, { { 0, songPosition (16) }, { 0, continueMessage } } },
          } },
        { "tempo 0: no ticks and no fault, the transport still follows", true,
          {
              { { 2.0, false },      64,  { { 0, stopMessage }, { 0, songPosition (8) } } },
              { { 2.0, true, 0.0 },  512, { { 0, continueMessage } } },
              { { 2.0, true, 0.0 },  512, {} },
              { { 2.0, false, 0.0 }, 64,  { { 0, stopMessage }, { 0, songPosition (8) } } },
          } },
        { "pre-roll before the song's start", true,
          {
              { { -1.5, false }, 64, { { 0, stopMessage }, { 0, songPosition (0) } } },
              { { -1.0, true },  64, { { 0, songPosition (0) }, { 0, continueMessage }, { 0, clockTick } } },
          } },
    };

    for (const auto& s : scenarios)
    {
        // Each scenario starts with a generator that has seen no block, and its steps share it:
        // every step's expectation builds on the ones before.
        MidiClockGenerator generator;
        generator.enabled = s.ticks;
        int stepNumber = 0;

        for (const auto& step : s.steps)
            EXPECT_EQ (run (generator, step.transport, step.samples, step.rate), step.expected) << s.what << ", step " << stepNumber++;
    }
}

TEST (MidiClock, ALoopPassStopsBeforeTheEndAndContinuesFromTheStart)
{
    // A host looping from 4.0 to 8.0 quarter notes at 120 bpm, 48 kHz, in
    // blocks of 4096 samples; its first block after the loop end starts at the
    // loop start.
    MidiClockGenerator generator;
    // Quarter notes per sample, to turn positions into samples and back.
    const double q = 2.0 / 48000.0;
    Transport t { 4.0, false, 120.0, true, 4.0, 8.0 };

    // The stopped block tells the generator where the transport stands. Starting from that same
    // place then needs only a Continue, without a new pointer.
    EXPECT_EQ (run (generator, t, 64), (std::vector<ClockPlaced> { { 0, stopMessage }, { 0, songPosition (16) } }));

    t.playing = true;
    std::vector<std::pair<int, ClockPlaced>> transportMessages;
    // Ticks are counted and checked against the grid instead of being listed. They go on after the
    // Stop of block 23, so those from there to the block's end count too.
    int ticks = 0;

    for (int block = 0; block < 30; ++block)
    {
        // The position is a sum of many small steps and carries their rounding errors; rounding
        // gives back the whole sample it stands for.
        const auto blockStart = std::lround (t.ppq / q);

        for (const auto& m : run (generator, t, 4096))
        {
            if (m.bytes == clockTick)
            {
                ++ticks;
                EXPECT_EQ ((blockStart + m.position) % 1000, 0) << "block " << block;
            }
            else
            {
                transportMessages.push_back ({ block, m });
            }
        }

        t.ppq += 4096 * q;

        if (t.ppq >= t.loopEnd)
        {
            // Back to the loop's exact start. Block 23 ends at sample 194304, and the 2304 samples
            // it ran past the end are dropped, not carried into the next pass.
            t.ppq = t.loopStart;
        }
    }

    // 8.0 is sample 192000; the first sample within 1000 samples of it is
    // 191000, sample 792 of block 23 (which starts at 96000 + 23 x 4096).
    const std::vector<std::pair<int, ClockPlaced>> expected =
    {
        { 0,  { 0, continueMessage } },
        { 23, { 792, stopMessage } },
        { 24, { 0, songPosition (16) } },
        { 24, { 0, continueMessage } },
    };

    // The jump back in block 24 brings no second Stop, since the one in block 23 already halted
    // the receiver. A jump without a loop sends its Stop together with the pointer and the
    // Continue.
    EXPECT_EQ (transportMessages, expected);

    // Every multiple of 1000 samples in 96000-194303 (blocks 0-23, which run
    // on past the loop end), then in 96000-120575 (blocks 24-29).
    EXPECT_EQ (ticks, 99 + 25);
}

TEST (MidiClock, SampleCountsAreQuarterNotesTimesMinutesPerBeatTimesRate)
{
    // The block's first sample and the distance to the loop end are counted
    // as quarter notes x (60 / bpm) x rate, in that order. At 140 bpm and
    // 44.1 kHz (788 samples per clock, 787.5 to even) these positions lie
    // within a rounding error of half a sample, where grouping the product
    // otherwise lands on the other sample.
    struct Case
    {
        const char* what;
        Transport transport;
        int samples;
        std::vector<ClockPlaced> expected;
    };

    // One quarter note is 60 / 140 x 44100 = 18900 samples here. The product ends just under 3.5
    // and rounds to 3, so the tick at 788 is sample 785 of the block; rounded to 4 it would be
    // 784.
    const double nearHalf = 0.00018518518518518518;     // 3.5 samples: the song's sample 3
    // This distance must round to 788, exactly one clock, for the Stop to fall on the block's
    // first sample. At 789 the end would be more than a clock away and no Stop would be due there.
    const double loopEnd = 0.04171957671957672;         // 788.5 samples: within one clock

    const Case cases[] =
    {
        { "the first tick falls on the song's sample 788",
          { nearHalf, true, 140.0 }, 800,
          { { 0, songPosition (1) }, { 785, clockTick } } },
        { "the loop end is one clock away from the first sample",
          { 0.0, true, 140.0, true, 0.0, loopEnd }, 4,
          { { 0, songPosition (0) }, { 0, stopMessage }, { 0, clockTick } } },
    };

    for (const auto& c : cases)
    {
        // Each case is a generator's first block, which while playing sends the pointer but no
        // Continue.
        MidiClockGenerator generator;
        EXPECT_EQ (run (generator, c.transport, c.samples, 44100.0), c.expected) << c.what;
    }
}

TEST (MidiClock, NothingWithoutABufferOrARate)
{
    MidiClockGenerator generator;
    // With nowhere to write, the call must leave the generator untouched: a playing transport
    // neither sets it running nor replaces the position it was made with.
    generator.process (Transport { 4.0, true }.info(), nullptr, 512, 48000.0);
    EXPECT_FALSE (generator.running);
    EXPECT_EQ (generator.lastPosition, -999.0);

    // A rate of 0 gives no way to count samples, so the block is passed over in the same way,
    // although a buffer is there.
    EXPECT_TRUE (run (generator, { 4.0, true }, 512, 0.0).empty());
    EXPECT_FALSE (generator.running);
}

//==============================================================================
namespace
{
// A host that is playing at 120 bpm whenever it is asked. It does not move by itself: the test
// advances ppq after each block.
struct PlayingHead : public juce::AudioPlayHead
{
    // Fields not set here, such as the loop points, reach the processor as absent, not as zero.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        info.setIsPlaying (true);
        return info;
    }

    double ppq = 0;
};

// Runs each test for both builds of the plug-in, of which only the instrument may send the clock.
class ClockOutput : public MidiTestBed, public ::testing::WithParamInterface<BuildVariant>
{
protected:
    // The port settings must be on disk before the processor is made, because it opens its output
    // from them while it is constructed; the assertion right after relies on that. The simulated
    // synthesizer, a member, already exists by then.
    void SetUp() override
    {
        getSettingsFolder().deleteRecursively();
        ASSERT_TRUE (replaceFileContents (getPortSettingsFile(), portFileForSimulatedSynth()));
        processor = std::make_unique<KarvexAudioProcessor> (GetParam());
        ASSERT_TRUE (processor->model.isOutputOpen());
        processor->setPlayHead (&playHead);
    }

    void TearDown() override
    {
        // The processor goes before the folder, so that it is no longer there to use the settings
        // when they are deleted.
        processor.reset();
        getSettingsFolder().deleteRecursively();
    }

    /** Two blocks of 2048 samples at 48 kHz: the first works with the
        defaults (stopped at 0), the second with the host's playing position. */
    std::vector<VirtualMidiWrite> twoBlocks()
    {
        // prepareToPlay does not itself set what getSampleRate returns; a host makes this call
        // first, and so does the test.
        processor->setRateAndBufferSizeDetails (48000.0, 2048);
        processor->prepareToPlay (48000.0, 2048);
        // Drops what was sent while the output was opened, so that the list returned holds only
        // what came of the two blocks.
        synth.fromPlugin->clearWrites();

        for (int block = 0; block < 2; ++block)
        {
            juce::AudioBuffer<float> audio (2, 2048);
            juce::MidiBuffer midi;
            processor->processBlock (audio, midi);
            // The head stands at 0 during the first block and about 0.085 quarter notes on during
            // the second. The second block still plays from 0, as its Continue and tick at 0 show:
            // a position read in one block drives the next.
            playHead.ppq += 2048 * 2.0 / 48000.0;
        }

        if (processor->relay != nullptr)
        {
            // Whatever the blocks handed to the relay must have passed through it before the
            // marker is sent, or the marker could arrive ahead of it.
            EXPECT_TRUE (processor->relay->waitUntilIdle (midiWaitMs));
        }

        // Without an output the marker could not arrive, and waiting for it would only run into
        // the timeout.
        if (! processor->model.isOutputOpen())
            return synth.fromPlugin->getWrites();

        // A marker well after everything due.
        const juce::uint8 marker[] = { 0xB0, 119, 0 };
        // Counted before the marker is sent, so that its own arrival counts as a new write even if
        // it comes at once.
        const auto before = synth.fromPlugin->getWrites().size();
        processor->model.ports->sendMessage (marker, 3, 200);

        for (;;)
        {
            const auto writes = synth.fromPlugin->getWrites();
            if (! writes.empty() && bytesOf (writes.back().bytes) == MidiBytes { 0xB0, 119, 0 })
                break;
            // Waits for one write more than have been seen: with 2 before and 4 now, for the
            // fifth. Each pass thus sleeps until something new arrives, and a wait that times out
            // fails the test and ends the loop.
            if (! synth.fromPlugin->waitForWrites (juce::jmax (before, writes.size()) + 1, midiWaitMs))
            {
                ADD_FAILURE() << "the marker did not arrive";
                break;
            }
        }

        auto writes = synth.fromPlugin->getWrites();
        writes.pop_back();
        return writes;
    }

    // The processor is handed a bare pointer to this head, so the head must outlive it. Being
    // declared earlier, it is destroyed later.
    PlayingHead playHead;
    SimulatedSynth synth { *backend, "Vespiral SIM", 1 };
    std::unique_ptr<KarvexAudioProcessor> processor;
};
} // namespace

TEST_P (ClockOutput, SentOnlyByTheInstrumentWithClockSwitchedOn)
{
    processor->model.clockEnabled = true;
    processor->model.latencyTable[1] = 30;
    processor->model.numLatencyEntriesInUse = MidiCntrState::numLatencyEntries;
    processor->model.latencyMode = 0;

    const auto writes = twoBlocks();

    // The control build stays silent even with the clock switched on, transport messages included.
    if (GetParam() == BuildVariant::control)
    {
        EXPECT_TRUE (writes.empty());
        return;
    }

    // The first block works with the defaults: stopped at 0, which the new
    // generator has not seen. The second plays from 0: Continue, then ticks
    // at 0 and every 1000 samples (20.83 ms) after.
    std::vector<MidiBytes> bytes;
    for (const auto& w : writes)
        bytes.push_back (bytesOf (w.bytes));

    EXPECT_EQ (bytes, (std::vector<MidiBytes> { stopMessage, songPosition (0), continueMessage, clockTick, clockTick, clockTick }));
    // Guards the two indices below: a shorter list would be read past its end.
    ASSERT_EQ (writes.size(), 6u);
    // These are the ticks at samples 1000 and 2000 of the second block, and 1000 samples at 48 per
    // millisecond are 20.83 ms. Comparing two due times leaves out any delay common to both.
    EXPECT_NEAR (writes[5].dueTime - writes[4].dueTime, 1000.0 / 48.0, 0.05);
}

TEST_P (ClockOutput, NothingWhileClockIsSwitchedOff)
{
    processor->model.clockEnabled = false;
    // Switched off in the model, the clock sends nothing at all, not even Stop or the pointer.
    // That is more than the generator's own enabled flag does, which leaves out only the ticks.
    EXPECT_TRUE (twoBlocks().empty());

    // The generator still follows the transport, without ticks.
    if (GetParam() == BuildVariant::instrument)
    {
        EXPECT_TRUE (processor->clockGenerator.running);
    }
}

TEST_P (ClockOutput, TheGeneratorRestsWhileNoOutputIsOpen)
{
    processor->model.clockEnabled = true;
    // Choosing port 0 leaves no output open, so twoBlocks returns early, without sending its
    // marker.
    processor->model.selectOutputPort (0);

    EXPECT_TRUE (twoBlocks().empty());
    // The generator has not been given a block at all: both fields still have the values it was
    // made with, although the host was playing. This holds for both builds.
    EXPECT_FALSE (processor->clockGenerator.running);
    EXPECT_EQ (processor->clockGenerator.lastPosition, -999.0);
}

INSTANTIATE_TEST_SUITE_P (Builds, ClockOutput, ::testing::Values (BuildVariant::instrument, BuildVariant::control),
                          [] (const auto& testInfo) { return std::string (testInfo.param == BuildVariant::instrument ? "Instrument" : "Control"); });
