#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** The library manager window, made at its first use and kept until the main
    window closes. For now it has the preset-bank page's two entry points the
    main window calls, and notes each call. */
class Lib_Manager_Win
{
public:
    Lib_Manager_Win() = default;

    /** Asks whether the received program becomes the preset bank's current entry. */
    void showSetCurrentBox()          { calls.add ("showSetCurrentBox"); }

    /** Selects an entry of the preset list. */
    void setSelectedRow (int row)     { calls.add ("setSelectedRow " + juce::String (row)); }

    bool hasPresetBankPage = true;
    juce::StringArray calls;

private:
    JUCE_DECLARE_NON_COPYABLE (Lib_Manager_Win)
};

} // namespace karvex
