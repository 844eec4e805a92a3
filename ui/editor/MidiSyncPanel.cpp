/*
 * Shows and edits the delay that belongs to one sample rate, working on the panel's own mode, rate
 * index and delay list. setLatencyEntries loads these three and refreshes the widgets from them.
 * Slider moves and mode choices then come back through changeListenerCallback and applyModeChoice,
 * which write to the same fields and send a change message. Listeners get no values with that
 * message, so they have to read the fields themselves.
 */
#include "ui/editor/MidiSyncPanel.h"

#include "ui/editor/MenuRunner.h"

namespace karvex
{

namespace
{
const juce::Colour panelTextColour { 0xfff3f3f3 };
}

MIDI_Sync::MIDI_Sync()
{
    modeLabel.setTextAndFont ({}, "Arial", 12.0f);
    modeLabel.setBounds (216, 30, 60, 14);
    addChildComponent (modeLabel);          // nothing shows it: the mode menu stays out of reach
    modeLabel.addChangeListener (this);

    rateLabel.setTextAndFont ({}, "Arial", 12.0f);
    rateLabel.setBounds (76, 30, 60, 14);
    addAndMakeVisible (rateLabel);
    rateLabel.addChangeListener (this);

    // A component rather than painted text like the other captions, so applyModeChoice can hide it
    // together with the slider.
    delayLabel.setText ("Delay:", juce::dontSendNotification);
    delayLabel.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    delayLabel.setJustificationType (juce::Justification::centredLeft);
    delayLabel.setEditable (false);
    delayLabel.setColour (juce::Label::textColourId, panelTextColour);
    delayLabel.setBounds (26, 48, 150, 24);
    addAndMakeVisible (delayLabel);

    delaySlider.setBounds (76, 50, RateSlider::sliderWidth, RateSlider::sliderHeight);
    addAndMakeVisible (delaySlider);
    delaySlider.addChangeListener (this);

    setSize (400, 200);
}

MIDI_Sync::~MIDI_Sync()
{
    modeLabel.removeChangeListener (this);
    rateLabel.removeChangeListener (this);
    delaySlider.removeChangeListener (this);
}

juce::String MIDI_Sync::getSampleRateName (int index)
{
    static const char* const names[] = { "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "176400 Hz", "192000 Hz" };
    return juce::isPositiveAndBelow (index, (int) std::size (names)) ? juce::String (names[index]) : juce::String();
}

juce::String MIDI_Sync::getLatencyModeName (int m)
{
    switch (m)
    {
        case latencyUser:   return "USER";
        case latencySmall:  return "SMALL";
        case latencyMedium: return "MEDIUM";
        case latencyLarge:  return "LARGE";
        default:            return {};
    }
}

void MIDI_Sync::setLatencyEntries (int newMode, float newRateIndex, const juce::Array<int>& newDelays)
{
    mode = newMode;
    // The cast cuts toward zero: 1.9 becomes 1 and -0.5 becomes 0. This and the list must be set
    // before getShownDelay is called below, as it reads both.
    rateIndex = (int) newRateIndex;
    delays = newDelays;

    rateLabel.setText (getSampleRateName (rateIndex));
    delaySlider.setValue (getShownDelay());
}

int MIDI_Sync::getShownDelay() const
{
    return juce::isPositiveAndBelow (rateIndex, delays.size()) ? delays[rateIndex] : 0;
}

void MIDI_Sync::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &modeLabel)
    {
        showModeMenu();
    }
    else if (source == &delaySlider)
    {
        // A negative index belongs to no rate, and the size test below would let it through to the
        // list.
        if (rateIndex < 0)
            return;

        const int value = (int) delaySlider.getValue();

        if (rateIndex < delays.size())
            delays.set (rateIndex, value);
        else
            delays.add (value);

        sendChangeMessage();
    }
}

void MIDI_Sync::showModeMenu()
{
    juce::PopupMenu menu;

    // Relies on the mode values being consecutive. They also serve as item ids, which leaves 0
    // free to mean a dismissed menu.
    for (int m = latencyUser; m <= latencyLarge; ++m)
        menu.addItem (m, getLatencyModeName (m));

    // The answer can arrive after the panel has been deleted; the safe pointer is then null and
    // the choice is dropped.
    juce::Component::SafePointer<MIDI_Sync> safeThis (this);
    showMenu (std::move (menu), modeLabel, [safeThis] (int chosen)
    {
        if (safeThis != nullptr)
            safeThis->applyModeChoice (chosen);
    }, MenuPlacement::atMouse);
}

void MIDI_Sync::applyModeChoice (int chosen)
{
    if (chosen < latencyUser || chosen > latencyLarge)
        return;

    const bool user = chosen == latencyUser;
    delaySlider.setVisible (user);
    delayLabel.setVisible (user);

    // Choosing USER clears the delay of the current rate only: with rate index 1, {5, 7, 9}
    // becomes {5, 0, 9}.
    if (user && juce::isPositiveAndBelow (rateIndex, delays.size()))
    {
        delays.set (rateIndex, 0);
        delaySlider.setValue (0);
    }

    modeLabel.setText (getLatencyModeName (chosen));
    mode = chosen;
    sendChangeMessage();
}

void MIDI_Sync::paint (juce::Graphics& g)
{
    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    g.setColour (panelTextColour);
    g.drawSingleLineText ("Latency settings:", 20, 14);
    g.drawSingleLineText ("S.Rate: ", 30, 41);
}

} // namespace karvex
