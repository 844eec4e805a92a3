#include "ui/widgets/ZyBut.h"

#include "ui/widgets/ButtonFace.h"

namespace karvex
{

ZyBut::ZyBut (const juce::String& captionText, int id)
    : FaceButton (captionText, id, ButtonFace::codedButtonFace)
{
}

ZyBut::~ZyBut() = default;

void ZyBut::addListener (ZyButListener* listener)
{
    listeners.add (listener);
}

void ZyBut::paint (juce::Graphics& g)
{
    // Only the lighter upper half of the gradient, stretched to the full height.
    paintFace (g, getFaceImage().getHeight() / 2);
}

void ZyBut::mouseDown (const juce::MouseEvent&)
{
    // The press code goes out before the pressed look; no listener may delete
    // the button from here, it still has work to do.
    listeners.callLastFirst ([id = buttonId] (ZyButListener& l) { l.zyButChanged (ZyButCode::Pressed, id); });
    press();
}

void ZyBut::mouseUp (const juce::MouseEvent& e)
{
    if (! releaseInside (e))
        return;

    sendChangeMessage();

    // The release code is the last step: a listener may delete this button.
    listeners.callLastFirst ([id = buttonId] (ZyButListener& l) { l.zyButChanged (ZyButCode::Released, id); });
}

} // namespace karvex
