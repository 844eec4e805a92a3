#pragma once

// The settings file ("Vespiral_plugst.dat"): whatever is found in the settings
// folder at start-up. The model must start, take only sound values from it,
// and write a file at shut-down that starts it the same way again.

#include "fuzz/FuzzSupport.h"
#include "midi/PortSettings.h"
#include "model/MidiCntrState.h"

namespace karvex::fuzz
{

namespace detail
{
    /** What a started model took from its settings. */
    inline juce::String describeStartedModel (const MidiCntrState& model)
    {
        juce::String s;
        s << "variant " << (int) model.modelVariant << " channel " << model.midiChannel.get()
          << " clock " << (int) model.clockEnabled.load()
          << " programChange " << (int) model.programChangeWithAutomation.load()
          << " delays";
        for (const auto& d : model.latencyTable)
            s << ' ' << d.get();
        s << " settings " << (int) model.settings.getSize();
        return s;
    }

    inline Verdict checkStartedModel (const MidiCntrState& model)
    {
        if (model.midiChannel.get() < 1 || model.midiChannel.get() > 16)
            return "MIDI channel " + juce::String (model.midiChannel.get());

        if (model.getSettingByte (SettingsBlock::midiChannelByte) != model.midiChannel.get())
            return "settings byte 6 differs from the channel in use";

        if (model.modelVariant > 1 || model.parameterTable.modelVariant.get() != model.modelVariant)
            return "model variant " + juce::String ((int) model.modelVariant);

        if (model.settings.getSize() < (size_t) SettingsBlock::size)
            return "settings of " + juce::String ((int) model.settings.getSize()) + " bytes";

        if ((juce::int8) model.getSettingByte (SettingsBlock::keyboardVelocityByte) < SettingsBlock::lowestLoadedVelocity)
            return "keyboard velocity below its lowest";

        if (model.latencyMode.get() != 0)
            return "delay mode after start-up " + juce::String (model.latencyMode.get());

        for (const auto& d : model.latencyTable)
            if (d.get() < 0 || d.get() > MidiCntrState::maxLatencyMs)
                return "MIDI delay " + juce::String (d.get());

        for (auto* bank : { model.workingBank.get(), model.programBank.get() })
            if (bank == nullptr || bank->data.size() != (size_t) Bank_Program::bankSize)
                return "a bank that does not hold 300 programs";

        return {};
    }
}

inline Verdict runSettingsFileInput (const std::uint8_t* data, size_t size)
{
    const auto file = getSettingsFile();

    // The working bank and port file stay the defaults: only the settings
    // file varies. The data files of both models are removed, so each start
    // takes the factory programs without reading what a previous input left.
    getDataFile (0).deleteFile();
    getDataFile (1).deleteFile();
    getPortSettingsFile().deleteFile();

    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (data, size))
        return "cannot write the settings file";

    juce::String first;
    {
        MidiCntrState model;

        if (auto verdict = detail::checkStartedModel (model); verdict.isNotEmpty())
            return verdict;

        for (int rate = 0; rate < 8; ++rate)
        {
            model.rateIndex = rate;
            const int delay = model.getLatencyDelay();
            if (delay < 0 || delay > MidiCntrState::maxLatencyMs)
                return "delay in force " + juce::String (delay);
        }
        model.rateIndex = 0;

        first = detail::describeStartedModel (model);
    }   // shut-down: the settings file is written back

    if (! file.existsAsFile() || file.getSize() < SettingsBlock::size)
        return "shut-down left a settings file of " + juce::String (file.getSize()) + " bytes";

    if (size >= (size_t) SettingsBlock::size && file.getSize() != (juce::int64) size)
        return "a settings file of " + juce::String ((juce::int64) size) + " bytes was saved with "
               + juce::String (file.getSize());

    // What the shut-down saved starts the model the same way.
    getDataFile (0).deleteFile();
    getDataFile (1).deleteFile();

    MidiCntrState again;
    if (auto verdict = detail::checkStartedModel (again); verdict.isNotEmpty())
        return "after a restart: " + verdict;

    if (detail::describeStartedModel (again) != first)
        return "a restart changes the settings: " + first + " / " + detail::describeStartedModel (again);

    return {};
}

} // namespace karvex::fuzz
