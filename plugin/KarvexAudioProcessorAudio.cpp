// The audio callback. The plug-in makes no sound: the input audio passes,
// further output channels are cleared, and the callback's timing is used for
// MIDI: in the instrument build the MIDI clock and the host's MIDI played to
// the synthesizer, in both builds the synthesizer's notes written into the
// host's MIDI output. The control build's own steps are in
// variants/control/ControlAudio.cpp.
//
// Nothing here allocates, touches a file or a string, or waits for a lock that
// another thread holds for long, once the host has prepared the plug-in: the
// clock buffer's room is reserved, the messages for the synthesizer and the
// editor's events go through the relay's fixed ring, and the notes waiting for
// the host are taken only when their lock is free.
#include "plugin/KarvexAudioProcessor.h"

#include "plugin/AudioThreadHelpers.h"
#include "variants/control/ControlAudio.h"

namespace karvex
{

namespace
{
    constexpr size_t minimumClockBufferBytes = 2048;

    // A block can hold at most one clock tick per sample, plus the Stop, song
    // position pointer and Continue of a transport change; each event takes a
    // 4-byte position, a 2-byte length and its bytes in a MidiBuffer.
    constexpr size_t clockEventBytes = 8;
    constexpr size_t transportEventsPerBlock = 8;

    size_t clockBufferBytesFor (int blockSize) noexcept
    {
        return juce::jmax (minimumClockBufferBytes,
                           ((size_t) juce::jmax (0, blockSize) + transportEventsPerBlock) * clockEventBytes);
    }

    /** Clock step, under the processor's lock: the generator turns the
        position the host reported for the previous block into this block's
        messages, which go out (when clock is switched on) with the delay in
        force. Nothing happens while no output port is open. */
    void runClockStep (KarvexAudioProcessor& p, int numSamples)
    {
        auto& model = p.model;
        const juce::ScopedLock sl (p.lock);

        if (! model.isOutputOpen())
            return;

        const double rate = model.sampleRate;
        p.clockGenerator.process (p.lastPosInfo, &p.clockBuffer, numSamples, rate);

        if (p.clockBuffer.isEmpty())
            return;

        if (model.clockEnabled.load())
        {
            const int delay = juce::jmax (0, model.getLatencyDelay());

            if (p.relay != nullptr)
            {
                const double start = juce::Time::getMillisecondCounterHiRes() + delay;
                const double msPerSample = 1000.0 / (rate > 0 ? rate : 1000.0);

                for (const auto metadata : p.clockBuffer)
                    p.relay->pushMessage (metadata.data, metadata.numBytes, start + msPerSample * metadata.samplePosition);
            }
            else if (model.ports != nullptr)
            {
                model.ports->sendBufferDelayed (p.clockBuffer, delay, rate);
            }
        }

        p.clockBuffer.clear();
    }

    /** The position the host reports for this block, kept for the next
        block's clock step; without a play head or a position, the defaults
        (120 bpm, 4/4, position 0, stopped). */
    void readPlayHead (KarvexAudioProcessor& p)
    {
        auto& info = p.lastPosInfo;
        info.resetToDefault();

        auto* playHead = p.getPlayHead();
        if (playHead == nullptr)
            return;

        const auto position = playHead->getPosition();
        if (! position.hasValue())
            return;

        if (const auto signature = position->getTimeSignature())
        {
            info.timeSigNumerator = signature->numerator;
            info.timeSigDenominator = signature->denominator;
        }

        if (const auto loop = position->getLoopPoints())
        {
            info.ppqLoopStart = loop->ppqStart;
            info.ppqLoopEnd = loop->ppqEnd;
        }

        if (const auto frameRate = position->getFrameRate())            info.frameRate = *frameRate;
        if (const auto seconds = position->getTimeInSeconds())          info.timeInSeconds = *seconds;
        if (const auto barStart = position->getPpqPositionOfLastBarStart()) info.ppqPositionOfLastBarStart = *barStart;
        if (const auto ppq = position->getPpqPosition())                info.ppqPosition = *ppq;
        if (const auto origin = position->getEditOriginTime())          info.editOriginTime = *origin;
        if (const auto bpm = position->getBpm())                        info.bpm = *bpm;
        if (const auto samples = position->getTimeInSamples())          info.timeInSamples = *samples;

        info.isPlaying = position->getIsPlaying();
        info.isRecording = position->getIsRecording();
        info.isLooping = position->getIsLooping();
    }
}

//==============================================================================
void KarvexAudioProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    if (variant == BuildVariant::control)
    {
        ControlAudio::prepareToPlay (*this, sampleRate, maximumBlockSize);
        return;
    }

    updateSampleRate (AudioThreadHelpers::wholeHertz (sampleRate));
    model.blockSize = maximumBlockSize;
    setLatencySamples (0);
    clockGenerator.enabled = model.clockEnabled.load();

    {
        const juce::ScopedLock sl (lock);
        clockBuffer.ensureSize (clockBufferBytesFor (maximumBlockSize));
    }

    if (relay == nullptr)
        relay = std::make_unique<AudioThreadRelay> (model);

    model.resetHostMidi();
}

void KarvexAudioProcessor::releaseResources()
{
    if (variant == BuildVariant::control)
    {
        ControlAudio::releaseResources (*this);
        return;
    }

    clockGenerator.enabled = model.clockEnabled.load();
    model.resetHostMidi();
}

void KarvexAudioProcessor::reportStaleHostValues() noexcept
{
    // Values replaced off the host's thread (a program chosen by automation,
    // received from the synthesizer, loaded in the window) while no window
    // ties the message loop to the host's thread: the host hears every
    // value as a change of this block, the one way a plug-in may tell it
    // from the audio thread. Nothing waits or allocates.
    if (! hostValueRefresh.takeForAudioThread())
        return;

    for (int index = 0; index < HostParameterMap::numHostParameters; ++index)
        if (hostParameterMap.idForHost (index) >= 0)
            sendParamChangeMessageToListeners (index, getParameter (index));
}

void KarvexAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    reportStaleHostValues();

    if (variant == BuildVariant::control)
    {
        ControlAudio::processBlock (*this, buffer, midi);
        return;
    }

    const int n = buffer.getNumSamples();
    const int rate = AudioThreadHelpers::wholeHertz (getSampleRate());

    if (model.sampleRate.get() != (double) rate)
        updateSampleRate (rate);

    model.blockSize = n;

    runClockStep (*this, n);
    model.forwardHostMidi (midi, n, rate, relay.get());

    AudioThreadHelpers::clearOutputsBeyondInputs (*this, buffer);

    if (relay != nullptr)
        relay->finishBlock();

    readPlayHead (*this);
}

} // namespace karvex
