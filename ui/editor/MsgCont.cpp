#include "ui/editor/MsgCont.h"

namespace karvex
{

MsgCont::MsgCont (const juce::String& text, int width, int height)
{
    boxX = (width - boxWidth) / 2;
    boxY = (height - boxHeight) / 2;

    messageLabel = new juce::Label ({}, text);
    messageLabel->setFont (juce::Font ("Arial", 18.0f, juce::Font::plain));
    messageLabel->setJustificationType (juce::Justification::centred);
    messageLabel->setEditable (false, false, false);
    messageLabel->setColour (juce::Label::textColourId, juce::Colour (0xfffcf5f5));
    addAndMakeVisible (messageLabel);
    messageLabel->setBounds (boxX, boxY + 10, boxWidth, 24);

    // A text too long for one line (a file's name and why it was refused)
    // takes two rather than being cut short.
    if (messageLabel->getFont().getStringWidthFloat (text) > (float) (boxWidth - 20))
    {
        messageLabel->setFont (juce::Font ("Arial", 16.0f, juce::Font::plain));
        messageLabel->setMinimumHorizontalScale (1.0f);
        messageLabel->setBounds (boxX + 10, boxY + 6, boxWidth - 20, 52);
    }

    okButton = new ZyBut ("OK", okButtonId);
    addAndMakeVisible (okButton);
    okButton->setButtonBounds (boxX + 368, boxY + 64, 60, 24);
    okButton->addListener (this);

    setBounds (0, 0, width, height);

    // There is no way to cancel a message: the button exists, never shown.
    cancelButton = new ZyBut ("CANCEL", cancelButtonId);
    addChildComponent (cancelButton);
    cancelButton->setButtonBounds (boxX + 280, boxY + 64, 60, 24);
    cancelButton->setVisible (false);
    cancelButton->addListener (this);

    setAlwaysOnTop (true);

    // Modal without a loop and without a callback: the listener ends it.
    if (isModal)
        enterModalState (true, nullptr, false);

    setVisible (true);
    setBounds (0, 0, width, height);
}

MsgCont::~MsgCont()
{
    for (int i = getNumChildComponents(); --i >= 0;)
        delete getChildComponent (i);
}

void MsgCont::addListener (msgListener* listener)
{
    listeners.add (listener);
}

void MsgCont::zyButChanged (int code, int buttonId)
{
    if (code != ZyButCode::Released)
        return;

    const int kind = messageKind;
    listeners.callLastFirst ([kind, buttonId] (msgListener& l) { l.msgButtonClicked (kind, buttonId); });
}

void MsgCont::resized()
{
    const int x = (getWidth() - boxWidth) / 2, y = (getHeight() - boxHeight) / 2;

    // Still being built: the constructor places the children itself.
    if ((x == boxX && y == boxY) || okButton == nullptr || cancelButton == nullptr)
        return;

    const int dx = x - boxX, dy = y - boxY;
    boxX = x;
    boxY = y;
    messageLabel->setTopLeftPosition (messageLabel->getPosition().translated (dx, dy));
    okButton->setButtonBounds (boxX + 368, boxY + 64, 60, 24);
    cancelButton->setButtonBounds (boxX + 280, boxY + 64, 60, 24);
}

void MsgCont::paint (juce::Graphics& g)
{
    if (! isVisible())
        return;

    g.fillAll (juce::Colour (0x55000000));

    g.setColour (juce::Colour (0x22000000));
    g.fillRoundedRectangle ((float) boxX + 10.0f, (float) boxY + 10.0f, (float) boxWidth, (float) boxHeight, 10.0f);

    const auto box = juce::Rectangle<int> (boxX, boxY, boxWidth, boxHeight).toFloat();
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (box, 10.0f);
    g.setColour (juce::Colour (0xff777777));
    g.drawRoundedRectangle (box, 10.0f, 2.0f);
}

} // namespace karvex
