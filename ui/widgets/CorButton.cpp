/*
 * Turns mouse presses and drags on the corner control into change messages. A press stores the
 * starting point, each drag derives a proposed height from the base height and the pointer's
 * offset, and the release ends the resize. Listeners read the public members, since a change
 * message carries no data.
 */
#include "ui/widgets/CorButton.h"

#include "ui/widgets/SkinPictures.h"

namespace karvex
{

CorButton::CorButton()
    : fieldImage (SkinPictures::load (SkinPicture::cornerField)),
      gripImage (SkinPictures::load (SkinPicture::cornerGrip))
{
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setSize (initialWidth, fieldHeight);
}

CorButton::~CorButton() = default;

int CorButton::pointerY() const
{
    // A null source component means the point is in screen coordinates.
    return getLocalPoint (nullptr, juce::Desktop::getMousePosition()).y;
}

void CorButton::report (CorButtonAction what)
{
    action = what;
    sendChangeMessage();
}

void CorButton::mouseMove (const juce::MouseEvent& e)
{
    // The resize cursor appears just where a press would start a resize.
    setMouseCursor (e.getPosition().x < gripStart ? juce::MouseCursor::NormalCursor
                                                  : juce::MouseCursor::UpDownResizeCursor);
}

void CorButton::mouseDown (const juce::MouseEvent& e)
{
    const int x = e.getPosition().x;

    if (x < zoomFieldEnd)
    {
        report (CorButtonAction::zoomFieldClicked);
        return;
    }

    if (x < gripStart)
        return;   // the column between field and grip does nothing

    resizing = true;
    dragOffset = 0;
    pressY = pointerY();

    // The main component resizes live from the start: give it the height the
    // drag starts from rather than what an earlier drag left.
    proposedHeight = baseHeight;
    lastHeight = proposedHeight;
    report (CorButtonAction::resizeStarted);
}

void CorButton::mouseDrag (const juce::MouseEvent&)
{
    if (! resizing)
        return;

    dragOffset = pointerY() - pressY;
    action = CorButtonAction::resizing;

    // With base 400 and an offset of 12 this proposes 412. Once the layout has raised baseHeight
    // to 412 and moved the button down by 12, the offset is 0 and the result is still 412.
    const int h = baseHeight + dragOffset;

    // Drag events that lead to the same height send no message, which spares needless layouts.
    if (h != lastHeight)
    {
        proposedHeight = h;
        sendChangeMessage();
    }

    lastHeight = proposedHeight;
}

void CorButton::mouseUp (const juce::MouseEvent&)
{
    // Releases after a press outside the grip report nothing.
    if (! resizing)
        return;

    proposedHeight = baseHeight + dragOffset;
    report (CorButtonAction::resizeEnded);
    resizing = false;
}

void CorButton::paint (juce::Graphics& g)
{
    // Below 15 pixels wide there is no room for the field, so the grip alone is drawn.
    if (getWidth() < gripSize + 1)
    {
        if (gripImage.isValid())
            g.drawImage (gripImage, 0, 0, gripSize, gripSize, 0, 0, gripImage.getWidth(), gripImage.getHeight());

        return;
    }

    g.setColour (juce::Colour (0xff000000));

    if (fieldImage.isValid())
        g.drawImage (fieldImage, 0, 0, fieldWidth, fieldHeight, 0, 0, fieldImage.getWidth(), fieldImage.getHeight());

    g.setFont (juce::Font ("Arial", 12.0f, juce::Font::plain));
    g.drawText (juce::String (zoomPercent) + "%", 0, 0, zoomTextWidth, fieldHeight, juce::Justification::centred, true);
}

} // namespace karvex
