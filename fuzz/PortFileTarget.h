#pragma once

// The port file ("qzplports.dat"): the saved MIDI port names and the SysEx
// piece-size option. Whatever the file holds, the model keeps four entries,
// and what it saves reads back as the same entries.

#include "fuzz/FuzzSupport.h"
#include "midi/PortSettings.h"
#include "model/MidiCntrState.h"

namespace karvex::fuzz
{

namespace detail
{
    inline Verdict checkReadsBack (const juce::StringArray& entries)
    {
        const auto bytes = PortSettings::format (entries);
        const auto parsed = PortSettings::parse (bytes.getData(), bytes.getSize());

        if (! parsed.wellFormed || ! parsed.hasNames || ! parsed.hasOption)
            return "a formatted port file does not read back: " + entries.joinIntoString ("|");

        // An empty input name is not read (the file then starts with the
        // first separator), so it keeps the name before.
        const bool inputBack = entries[0].isEmpty() ? ! parsed.hasInput : parsed.input == entries[0];

        if (! inputBack || parsed.output != entries[1] || parsed.third != entries[2]
            || juce::String (parsed.option) != entries[3])
            return "port entries change on the way through the file: " + entries.joinIntoString ("|")
                   + " / " + parsed.input + "|" + parsed.output + "|" + parsed.third + "|" + juce::String (parsed.option);

        return {};
    }
}

inline Verdict runPortFileInput (MidiCntrState& model, const std::uint8_t* data, size_t size)
{
    const auto copy = exactCopy (data, size);

    // The reader alone.
    const auto parsed = PortSettings::parse (copy.get(), size);

    if (parsed.wellFormed)
    {
        for (const auto* name : { &parsed.input, &parsed.output, &parsed.third })
            for (auto c : *name)
                if (c >= PortSettings::separators[0] && c <= PortSettings::separators[PortSettings::numEntries - 1])
                    return "a separator inside a port name";
    }

    // The model's load from the file, as at start-up.
    const auto file = getPortSettingsFile();
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (copy.get(), size))
        return "cannot write the port file";

    model.portSettings = PortSettings::makeDefaults();
    if (model.ports != nullptr)
        model.ports->sysExSizeOption = 0;

    model.loadOrSavePortSettings (MidiCntrState::loadPorts);

    if (model.portSettings.size() != PortSettings::numEntries)
        return "port settings of " + juce::String (model.portSettings.size()) + " entries";

    if (auto verdict = detail::checkReadsBack (model.portSettings); verdict.isNotEmpty())
        return verdict;

    // Saved and loaded again, the entries stay as they are.
    const auto loaded = model.portSettings;
    model.loadOrSavePortSettings (MidiCntrState::savePorts);
    model.loadOrSavePortSettings (MidiCntrState::loadPorts);

    if (model.portSettings[0] != loaded[0] || model.portSettings[1] != loaded[1] || model.portSettings[2] != loaded[2])
        return "port names change on save and load: " + loaded.joinIntoString ("|") + " / "
               + model.portSettings.joinIntoString ("|");

    return {};
}

} // namespace karvex::fuzz
