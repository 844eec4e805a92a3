#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class KarvexAudioProcessor;

/** A section panel: the controls of one section of the program. For now it
    holds what the main window asks of it, and keeps a line per request so
    the window's event handling can be checked. */
class GroupClass : public juce::Component
{
public:
    GroupClass (KarvexAudioProcessor* owner, int section)
        : processor (owner), sectionId (section) {}

    /** The control of one parameter shows its new value. */
    void refreshParameter (int id)   { calls.add ("refreshParameter " + juce::String (id)); }

    /** Every control shows its value (a new program). */
    void refreshAllControls()        { calls.add ("refreshAllControls"); }

    KarvexAudioProcessor* processor;
    const int sectionId;
    juce::StringArray calls;

    JUCE_DECLARE_NON_COPYABLE (GroupClass)
};

} // namespace karvex
