#pragma once

#include "model/Cable_Listener.h"
#include "model/MidiCntrState.h"
#include "plugin/BuildVariant.h"
#include "plugin/AudioThreadRelay.h"
#include "plugin/HostParameterMap.h"
#include "plugin/HostValueRefresh.h"
#include "plugin/MidiClockGenerator.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace karvex
{

/** The plug-in's processor: the one object the host creates per instance. It
    owns the model, presents 1258 index-based host parameters, 300 host
    programs and the state chunk, and makes no sound.

    Both deliverables use this class. The entry point of each bundle passes its
    BuildVariant; the few operations that differ (the audio callback and the
    sending side of setParameter) are chosen by it, the control build's living
    under variants/control/. */
class KarvexAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeListener,
                             public juce::ChangeBroadcaster,
                             public juce::Timer,
                             public Cable_Listener
{
public:
    explicit KarvexAudioProcessor (BuildVariant variantToBuild = BuildVariant::instrument);
    ~KarvexAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override        { return "Vespiral Karvex"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override       { return 0.0; }
    bool acceptsMidi() const override                  { return true; }
    bool producesMidi() const override                 { return true; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    //==============================================================================
    // Host programs and state
    int getNumPrograms() override                      { return Bank_Program::programCount; }
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destination) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destination) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    /** Empties destination and writes a one-program chunk holding record. */
    static void makeProgramChunk (const juce::MemoryBlock& record, juce::MemoryBlock& destination);

    //==============================================================================
    // Host parameters (the framework's index-based parameter interface)
    int getNumParameters() override                    { return HostParameterMap::numHostParameters; }
    const juce::String getParameterName (int index) override;
    bool isParameterAutomatable (int index) const override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    void setParameter (int index, float newValue) override;

    /** Every value the plug-in holds is a whole step of its row's range: the
        host is told so, and so shows, automates and stores the values held. */
    int getParameterNumSteps (int index) override;
    bool isParameterDiscrete (int index) const override;

    const juce::String getInputChannelName (int channelIndex) const override    { return juce::String (channelIndex + 1); }
    const juce::String getOutputChannelName (int channelIndex) const override   { return juce::String (channelIndex + 1); }
    bool isInputChannelStereoPair (int) const override   { return true; }
    bool isOutputChannelStereoPair (int) const override  { return true; }

    //==============================================================================
    // Values from inside the system
    void parameterChanged (int id, int value) override;
    void flushPending() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Applies a value through setParameter and reports it to the host inside
        a change gesture, which ends at once when endNow is set and otherwise
        200 ms after the last reported change. Message thread. */
    void notifyHostParameter (int id, float normalisedValue, bool endNow);
    void endHostGesture (int hostIndex);
    void timerCallback() override;

    static constexpr int gestureTimeoutMs = 200;

    /** Sets the sample rate and its index (0 unless 48000, 88200, 96000,
        176400 or 192000). */
    void updateSampleRate (int rate);

    //==============================================================================
    const BuildVariant variant;
    MidiCntrState model;
    HostParameterMap hostParameterMap;
    juce::AudioPlayHead::CurrentPositionInfo lastPosInfo;
    juce::Array<int> ParameterControlIndex;
    std::array<juce::int8, ParameterTable::numRows> gestureOpen {};
    juce::Array<int> openGestures;
    juce::MidiBuffer clockBuffer;
    juce::CriticalSection lock;

    /** Instrument build only: the MIDI clock, and the thread that takes the
        audio callback's sends, editor events and program changes off the
        audio thread (made when the host first prepares the plug-in). */
    MidiClockGenerator clockGenerator;
    std::unique_ptr<AudioThreadRelay> relay;

    /** Tells the host, on its own thread, when many values changed at once
        (host programs, restored states, programs selected or received). */
    HostValueRefresh hostValueRefresh { model.hostValuesStale, [this] { tellHostValuesChanged(); } };

private:
    /** What a stored value does beyond being stored: send it to the
        synthesizer and announce it. The instrument and control builds differ. */
    void routeInstrumentParameter (int id, int value, int previousValue);
    void routeControlParameter (int id, int value, int previousValue);

    void restoreProgramChunk (const juce::uint8* data, size_t size);

    /** The host reads every parameter value (and the current program) again. */
    void tellHostValuesChanged();

    /** Audio thread: when the host's values are stale, reports every value as
        a change of this block. */
    void reportStaleHostValues() noexcept;

    /** Restores what the host-values block after the BankChunk holds, or,
        without an intact one, makes the program number the current host
        program. Nothing is sent to the synthesizer. */
    void restoreHostValues (const juce::uint8* chunk, size_t size);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KarvexAudioProcessor)
};

} // namespace karvex
