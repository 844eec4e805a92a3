#pragma once

#include "ui/widgets/RateSlider.h"
#include "ui/widgets/ZysLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace karvex
{

/** The latency panel of the instrument build's MIDI setup page: the MIDI
    delay, in milliseconds, for the host sample rate in use. It edits its own
    copy of the model's delay list and announces every change with its change
    message; the main component then hands the copy and the mode to the
    model. Message thread only. */
class MIDI_Sync : public juce::Component,
                  public juce::ChangeListener,
                  public juce::ChangeBroadcaster
{
public:
    MIDI_Sync();
    ~MIDI_Sync() override;

    /** Preset delay modes of the mode menu; the delays apply only below 100. */
    enum LatencyMode
    {
        latencyUser = 400,
        latencySmall = 401,
        latencyMedium = 402,
        latencyLarge = 403
    };

    /** "44100 Hz" ... "192000 Hz" for rate indices 0-5, empty otherwise. */
    static juce::String getSampleRateName (int rateIndex);

    /** "USER", "SMALL", "MEDIUM", "LARGE" for 400-403, empty otherwise. */
    static juce::String getLatencyModeName (int mode);

    /** Takes the model's mode, rate index (truncated) and a copy of its delays;
        shows the rate's name and its delay (0 outside the list), sending
        nothing. */
    void setLatencyEntries (int newMode, float newRateIndex, const juce::Array<int>& newDelays);

    /** The mode menu, at the mouse; a choice goes to applyModeChoice. */
    void showModeMenu();

    /** A mode chosen in the mode menu (0 = dismissed: nothing changes). */
    void applyModeChoice (int chosen);

    /** The delay the panel shows and edits: the one at the rate index, 0 when
        the index is outside the list. */
    int getShownDelay() const;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    static constexpr int placedWidth = 310, placedHeight = 80;

    ZysLabel modeLabel;
    ZysLabel rateLabel;
    RateSlider delaySlider;
    juce::Label delayLabel;
    int mode = 0;
    int rateIndex = 0;
    juce::Array<int> delays;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MIDI_Sync)
};

} // namespace karvex
