/*
 * Draws a centred progress box over a translucent veil and moves its fill as the owner calls
 * setProgress(). The constructor builds the four children, which this class owns through raw
 * pointers, and sets the bounds last; from then on resized() moves the children only when the
 * box's corner changes. paint() lays dark shapes under them, and JUCE draws the children on top
 * afterwards.
 */
#include "ui/editor/ProgBar.h"

namespace karvex
{

ProgBar::ProgBar (int, int steps, int width, int height)
    // Fewer than two steps would leave nothing to divide the track by.
    : stepCount (juce::jmax (2, steps))
{
    // In an 800 x 600 window the box's corner is at (200, 280).
    boxX = (width - boxWidth) / 2;
    boxY = (height - boxHeight) / 2;

    track = new juce::TextButton ("new button");
    track->setButtonText ({});
    track->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff767681));
    track->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff9b9ba6));
    addAndMakeVisible (track);
    track->setBounds (boxX, boxY, trackWidth, trackHeight);

    fill = new juce::TextButton ("new button");
    fill->setButtonText ({});
    fill->setConnectedEdges (juce::Button::ConnectedOnRight);
    fill->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff37a6c8));
    fill->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff113f48));
    addAndMakeVisible (fill);
    fill->setBounds (boxX, boxY, 0, trackHeight);

    stepLabel = new juce::Label ("-", "-");
    stepLabel->setFont (juce::Font ("Arial", 18.0f, juce::Font::bold));
    stepLabel->setJustificationType (juce::Justification::centredLeft);
    stepLabel->setEditable (false, false, false);
    stepLabel->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    addAndMakeVisible (stepLabel);
    stepLabel->setBounds (boxX, boxY + 40, 200, 24);

    cancelButton = new ZysBut ("CANCEL", cancelButtonId);
    addAndMakeVisible (cancelButton);
    cancelButton->setButtonBounds (boxX + 319, boxY + 40, 60, 24, true);

    // This can call resized(), which uses the children, so they must exist by now.
    setBounds (0, 0, width, height);
}

ProgBar::~ProgBar()
{
    // A JUCE component leaves its parent when deleted, so no child has to be removed first.
    delete stepLabel;
    delete cancelButton;
    delete fill;
    delete track;
}

void ProgBar::setProgress (int step, const juce::String& text)
{
    currentStep = juce::jlimit (minStep, stepCount, step);
    stepLabel->setText (text, juce::dontSendNotification);
    // Multiplying before dividing keeps the fraction: with 5 steps, step 2 gives 768 / 4 = 192
    // pixels and step 4 the whole 384.
    fill->setBounds (fill->getX(), fill->getY(), (currentStep * trackWidth) / (stepCount - 1), trackHeight);
}

void ProgBar::resized()
{
    const int x = (getWidth() - boxWidth) / 2, y = (getHeight() - boxHeight) / 2;

    if (x == boxX && y == boxY)
        return;

    boxX = x;
    boxY = y;
    track->setBounds (boxX, boxY, trackWidth, trackHeight);
    // The fill keeps its width, so the progress shown survives the move.
    fill->setBounds (boxX, boxY, fill->getWidth(), trackHeight);
    stepLabel->setBounds (boxX, boxY + 40, 200, 24);
    cancelButton->setButtonBounds (boxX + 319, boxY + 40, 60, 24, true);
}

void ProgBar::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xaa000000));

    const auto trackArea = juce::Rectangle<int> (track->getX(), track->getY(), trackWidth, trackHeight).toFloat();
    g.setColour (juce::Colour (0xff050606));
    g.fillRoundedRectangle (trackArea, 10.0f);
    g.fillRoundedRectangle (stepLabel->getBounds().toFloat(), 5.0f);
    g.fillRoundedRectangle (trackArea, 10.0f);

    g.setColour (juce::Colours::black);
    g.fillRect (cancelButton->getBounds());
}

} // namespace karvex
