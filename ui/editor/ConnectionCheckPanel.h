#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

class MidiCntrState;

/** A panel that waits for the synthesizer to answer and then checks three of
    its global settings, listing what the user has to change on it. Its owner
    places it and starts its timer; a change message means the check passed
    or the user pressed the panel away. Message thread only. */
class MIDI_scan : public juce::Component,
                  public juce::ChangeBroadcaster,
                  public juce::Timer
{
public:
    /** The wait lasts outerLimit x innerLimit ticks; childOnTimeout (not
        owned, may be null) is shown when it runs out. Starts in the scanning
        state, at panelBounds. */
    MIDI_scan (MidiCntrState& modelToUse, juce::Rectangle<int> panelBoundsToUse,
               int outerLimit = 10, int innerLimit = 10, juce::Component* childOnTimeout = nullptr);
    ~MIDI_scan() override;

    /** Checks global settings 7, 6 and 5; with warnings the panel grows to
        show them, without any it stops and sends its change message. */
    void checkGlobalSettings();

    void timerCallback() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    static constexpr int lineHeight = 20, heightBesideLines = 50;

    MidiCntrState& model;
    bool notConnected = false;
    bool controllerWarning = false, parameterSendWarning = false, parameterReceiveWarning = false;
    bool scanning = true;
    juce::StringArray warnings;
    int outerTickLimit, innerTickLimit;
    int outerTicks = 0, innerTicks = 0;
    juce::Rectangle<int> panelBounds;
    juce::Component* timeoutChild;

private:
    void paintPanelShape (juce::Graphics& g, int w, int h) const;
    static void paintTitle (juce::Graphics& g, const juce::String& title);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_scan)
};

} // namespace karvex
