#pragma once

#include "plugin/KarvexAudioProcessor.h"
#include "midi/PortSettings.h"
#include "support/MidiTestBed.h"
#include "support/SimulatedSynth.h"

namespace karvex
{

/** A processor that talks to the simulated synthesizer from its start-up on
    (a fresh settings folder whose port file opens the synthesizer's ports),
    prepared for playback as a host would. */
class SynthProcessorTestBed : public MidiTestBed
{
protected:
    void SetUp() override
    {
        getSettingsFolder().deleteRecursively();
        ASSERT_TRUE (replaceFileContents (getPortSettingsFile(), portFileForSimulatedSynth()));
    }

    void TearDown() override
    {
        processor.reset();
        getSettingsFolder().deleteRecursively();
    }

    void makeProcessor (double rate, int blockSize, BuildVariant variant = BuildVariant::instrument)
    {
        processor = std::make_unique<KarvexAudioProcessor> (variant);
        ASSERT_TRUE (processor->model.isOutputOpen());
        processor->setRateAndBufferSizeDetails (rate, blockSize);
        processor->prepareToPlay (rate, blockSize);
    }

    SimulatedSynth synth { *backend, "Vespiral SIM", 1 };
    std::unique_ptr<KarvexAudioProcessor> processor;
};

} // namespace karvex
