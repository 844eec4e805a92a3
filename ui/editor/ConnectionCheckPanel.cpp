/*
 * Polls the model's connected flag on each timer tick and ends in one of three ways: a time-out
 * notice, a list of settings to correct, or a change message to the owner. Control passes from
 * timerCallback to checkGlobalSettings once the flag is set. The outcome is kept in scanning,
 * notConnected and warnings; paint chooses its picture from these alone, so a change to them needs
 * a repaint.
 */
#include "ui/editor/ConnectionCheckPanel.h"

#include "model/MidiCntrState.h"

namespace karvex
{

namespace
{
const juce::Colour panelFill { 0xee15222a };
const juce::Colour panelOutline { 0xddffffff };

// An index outside globalValues reads as 0, which none of the checks accepts, so a missing setting
// counts as wrong. The byte is taken as signed: 0xff gives -1.
int globalSetting (const MidiCntrState& model, int index)
{
    return juce::isPositiveAndBelow (index, (int) model.globalValues.getSize())
               ? (int) static_cast<juce::int8> (model.globalValues[index])
               : 0;
}
} // namespace

MIDI_scan::MIDI_scan (MidiCntrState& modelToUse, juce::Rectangle<int> panelBoundsToUse,
                      int outerLimit, int innerLimit, juce::Component* childOnTimeout)
    : model (modelToUse),
      outerTickLimit (outerLimit),
      innerTickLimit (innerLimit),
      panelBounds (panelBoundsToUse),
      timeoutChild (childOnTimeout)
{
    setBounds (panelBounds);
}

MIDI_scan::~MIDI_scan()
{
    stopTimer();
}

void MIDI_scan::timerCallback()
{
    // Tested before the counters, so a connection noticed on the very last tick still leads to the
    // check and not to the time-out.
    if (model.connected.load())
    {
        stopTimer();
        checkGlobalSettings();
        return;
    }

    // Inner ticks carry into outer ones like digits: with the default limits of 10 and 10, the
    // tenth tick makes outerTicks 1 and the hundredth ends the wait.
    if (++innerTicks < innerTickLimit)
        return;

    innerTicks = 0;

    if (++outerTicks < outerTickLimit)
        return;

    stopTimer();
    scanning = false;
    notConnected = true;

    if (timeoutChild != nullptr)
        timeoutChild->setVisible (true);

    setBounds (panelBounds);
    // setBounds repaints nothing when the bounds stay the same, so the new text needs its own
    // repaint.
    repaint();
}

void MIDI_scan::checkGlobalSettings()
{
    controllerWarning = parameterSendWarning = parameterReceiveWarning = false;
    warnings.clear();

    if (globalSetting (model, 7) != 1)
    {
        controllerWarning = true;
        warnings.add ("- MIDI Controller Send/Receive = ON");
    }

    if (globalSetting (model, 6) != 2)
    {
        parameterSendWarning = true;
        warnings.add ("- Parameter send = NRPN");
    }

    if (globalSetting (model, 5) != 2)
    {
        parameterReceiveWarning = true;
        warnings.add ("- Parameter Receive = ALL");
    }

    if (! warnings.isEmpty())
    {
        // The height follows the list: three warnings give 20 * 3 + 50 = 110, and paint puts their
        // baselines at 50, 70 and 90.
        setBounds (panelBounds.getX(), panelBounds.getY(), panelBounds.getWidth(),
                   lineHeight * warnings.size() + heightBesideLines);
        repaint();
        return;
    }

    stopTimer();
    sendChangeMessage();
}

void MIDI_scan::mouseDown (const juce::MouseEvent&)
{
    // Stopped first, so that no later tick can run into the time-out and show timeoutChild after
    // the panel was dismissed.
    stopTimer();
    sendChangeMessage();
}

void MIDI_scan::paintPanelShape (juce::Graphics& g, int w, int h) const
{
    const juce::Rectangle<float> shape (1.0f, 1.0f, (float) (w - 2), (float) (h - 2));
    g.setColour (panelFill);
    g.fillRoundedRectangle (shape, 10.0f);
    g.setColour (panelOutline);
    g.drawRoundedRectangle (shape, 10.0f, 3.0f);
}

void MIDI_scan::paintTitle (juce::Graphics& g, const juce::String& title)
{
    g.setFont (juce::Font ("Arial", 17.0f, juce::Font::bold));
    g.setColour (juce::Colour (0xffffffff));
    g.drawSingleLineText (title, 10, 30);
}

void MIDI_scan::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    if (scanning)
    {
        const juce::Rectangle<float> bar (1.0f, 1.0f, (float) (w - 2), 30.0f);
        g.setColour (panelFill);
        g.fillRect (bar);
        g.setColour (panelOutline);
        g.drawRect (bar, 3.0f);

        paintPanelShape (g, w, h);
        paintTitle (g, "Scanning...");
    }

    if (notConnected)
    {
        paintPanelShape (g, w, h);
        paintTitle (g, "NOT CONNECTED!");
        g.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
        g.drawSingleLineText ("- Check USB/MIDI cables.", 30, 55);
        g.drawSingleLineText ("- Vespiral global setting: SYSEX FILTER should be ENABLED.", 30, 75);
    }
    else if (! warnings.isEmpty())
    {
        paintPanelShape (g, w, h);
        paintTitle (g, "WARNING!");
        g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
        g.drawSingleLineText ("Vespiral Global settings should be set MANUALLY as follows:", 100, 30);

        for (int i = 0; i < warnings.size(); ++i)
            g.drawSingleLineText (warnings[i], 120, 50 + 20 * i);
    }
}

} // namespace karvex
