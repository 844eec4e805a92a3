/*
 * Draws a small captioned button from two skin pictures and turns mouse events into listener
 * calls. The constructor loads both pictures once; painting skips one that did not load, so the
 * caption still appears. Press, enter and exit each hand the button and its id to the listeners,
 * which lets one listener serve several buttons. A help label for the same pages is also built
 * here and handed over to the caller, who then owns it.
 */
#include "librarian/LibBut.h"

#include "ui/widgets/SkinPictures.h"

namespace karvex
{

LibBut::LibBut (const juce::String& text, int id, float height)
    : caption (text),
      buttonId (id),
      fontHeight (height),
      bodyImage (SkinPictures::load (SkinPicture::libraryButtonBody)),
      capImage (SkinPictures::load (SkinPicture::libraryButtonCap))
{
    setSize (60, 40);
}

LibBut::~LibBut() = default;

void LibBut::setCaption (const juce::String& text)
{
    if (caption != text)
    {
        caption = text;
        repaint();
    }
}

void LibBut::mouseDown (const juce::MouseEvent&)
{
    const int id = buttonId;
    listeners.callLastFirst ([this, id] (LibButListener& l) { l.libButClicked (this, id); });
}

void LibBut::mouseEnter (const juce::MouseEvent&)
{
    const int id = buttonId;
    listeners.callLastFirst ([this, id] (LibButListener& l) { l.libButEntered (this, id); });
}

void LibBut::mouseExit (const juce::MouseEvent&)
{
    const int id = buttonId;
    listeners.callLastFirst ([this, id] (LibButListener& l) { l.libButExited (this, id); });
}

void LibBut::drawButton (juce::Graphics& g)
{
    const int w = getWidth();
    // The source strips are 48 high and drawn at half size, so 24 pixels are centred in the
    // height: a button 34 high gives y0 = 5. The cap comes after the body and covers its last 5
    // pixels when the width is 100.
    const int y0 = (getHeight() - 24) / 2;

    if (bodyImage.isValid())
        g.drawImage (bodyImage, 0, y0, 100, 24, 0, 0, 200, 48);

    if (capImage.isValid())
        g.drawImage (capImage, w - 5, y0, 5, 24, 0, 0, 10, 48);

    if (caption.isNotEmpty())
    {
        g.setColour (juce::Colour (captionColour));
        g.setFont (juce::Font ("Arial", fontHeight, juce::Font::plain));
        g.drawText (caption, 0, 0, w, getHeight(), juce::Justification::centred, true);
    }
}

std::unique_ptr<juce::Label> makeHelpLabel()
{
    auto label = std::make_unique<juce::Label> (juce::String(), juce::String());
    label->setFont (juce::Font (15.0f, juce::Font::plain));
    label->setJustificationType (juce::Justification::centredLeft);
    label->setEditable (false, false, false);
    label->setColour (juce::Label::textColourId, juce::Colour (0xffcebdbd));
    label->setSize (400, 24);
    return label;
}

} // namespace karvex
