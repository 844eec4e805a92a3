/*
 * Maps each picture of the catalogue to the function that draws it and returns the finished image.
 * Variants such as lit, pressed or on are chosen by an argument, so related pictures share one
 * painter. The program's main function calls this for each catalogue entry and compares the
 * returned size with the entry's size. A painter and its catalogue entry must therefore change
 * together, or the run stops with exit code 3.
 */
#include "Painters.h"

namespace karvex::skingen
{

// The switch has no default label, so a compiler that warns about unhandled enumerators can point
// out a picture that was added to the enumeration but not here.
juce::Image paintPicture (SkinPicture picture)
{
    switch (picture)
    {
        case SkinPicture::bigKnobStrip:        return paintBigKnobStrip();
        case SkinPicture::knobStrip:           return paintKnobStrip();
        case SkinPicture::selectorStrip:       return paintSelectorStrip();
        case SkinPicture::knobShadow:          return paintKnobShadow();
        case SkinPicture::switchOn:            return paintSwitch (true);
        case SkinPicture::switchOff:           return paintSwitch (false);
        case SkinPicture::fourStateLeds:       return paintFourStateLeds();
        case SkinPicture::displayFrame:        return paintDisplayFrame();
        case SkinPicture::valueBox:            return paintValueBox();
        case SkinPicture::smallButtonOn:       return paintSmallButton (true);
        case SkinPicture::smallButtonOff:      return paintSmallButton (false);
        case SkinPicture::whiteKey:            return paintWhiteKey (false);
        case SkinPicture::whiteKeyDown:        return paintWhiteKey (true);
        case SkinPicture::blackKey:            return paintBlackKey (false);
        case SkinPicture::blackKeyDown:        return paintBlackKey (true);

        // Only the height is passed, so a plain face and its coded partner get the same drawing.
        // Both catalogue entries of a pair must give the same size, or the size check rejects one
        // of them.
        case SkinPicture::buttonFace16:
        case SkinPicture::codedButtonFace16:   return paintButtonFace (16);
        case SkinPicture::buttonFace18:
        case SkinPicture::codedButtonFace18:   return paintButtonFace (18);
        case SkinPicture::buttonFace20:
        case SkinPicture::codedButtonFace20:   return paintButtonFace (20);
        case SkinPicture::buttonFace22:
        case SkinPicture::codedButtonFace22:   return paintButtonFace (22);

        // The state is a plain int, not a flag. Swapped numbers would still compile, and the size
        // check cannot tell one state from another.
        case SkinPicture::checkBoxChecked:     return paintCheckBox (1);
        case SkinPicture::checkBoxUnchecked:   return paintCheckBox (0);
        case SkinPicture::checkBoxPressed:     return paintCheckBox (2);
        case SkinPicture::ledSwitch:           return paintLedSwitch();
        case SkinPicture::windowTools:         return paintWindowTools();

        case SkinPicture::lcdPanel:            return paintLcdPanel();
        case SkinPicture::scrollThumb:         return paintScrollThumb();
        case SkinPicture::listRow:             return paintListRow();
        case SkinPicture::scrollBar:           return paintScrollBar();

        case SkinPicture::rateSlider:          return paintRateSlider (false);
        case SkinPicture::rateSliderPressed:   return paintRateSlider (true);

        case SkinPicture::cornerField:         return paintCornerField();
        case SkinPicture::cornerGrip:          return paintCornerGrip();

        case SkinPicture::textureVespiral:     return paintTexture (false);
        case SkinPicture::textureTalvi:        return paintTexture (true);
        case SkinPicture::logo:                return paintLogo();
        case SkinPicture::aboutBadge:          return paintAboutBadge();
        case SkinPicture::aboutArtwork:        return paintAboutArtwork();

        // The enumerator itself is handed on, because the painter needs to know which of the four
        // sides to draw.
        case SkinPicture::bankFrameTop:
        case SkinPicture::bankFrameBottom:
        case SkinPicture::bankFrameLeft:
        case SkinPicture::bankFrameRight:      return paintBankFrame (picture);
        case SkinPicture::categoryPadOn:       return paintCategoryPad (true);
        case SkinPicture::categoryPadOff:      return paintCategoryPad (false);

        case SkinPicture::closeIcon:           return paintCloseIcon();
        case SkinPicture::envelopeFrame:       return paintEnvelopeFrame();

        case SkinPicture::wheelWell:           return paintWheelWell();
        case SkinPicture::keyboardTitleBar:    return paintKeyboardTitleBar();
        case SkinPicture::velocityLabel:       return paintVelocityLabel();
        case SkinPicture::wheelStrip:          return paintWheelStrip();
        // The octave strip and the unlit zone keys are the same drawing, so a change to the unlit
        // strip shows in both.
        case SkinPicture::octaveStrip:         return paintNoteStrip (false);
        case SkinPicture::zoneKeys:            return paintNoteStrip (false);
        case SkinPicture::zoneKeysLit:         return paintNoteStrip (true);

        case SkinPicture::presetBrowserRule:
        case SkinPicture::libraryBrowserRule:  return paintBrowserRule();
        case SkinPicture::presetBrowserTrack:
        case SkinPicture::libraryBrowserTrack: return paintBrowserTrack();
        case SkinPicture::presetBrowserPanel:
        case SkinPicture::libraryBrowserPanel: return paintBrowserPanel();
        case SkinPicture::presetBrowserThumb:
        case SkinPicture::libraryBrowserThumb: return paintBrowserThumb();

        case SkinPicture::libraryButtonBody:     return paintLibraryButtonBody (false);
        case SkinPicture::libraryButtonCap:      return paintLibraryButtonCap (false);
        case SkinPicture::libraryButtonBodyLit:  return paintLibraryButtonBody (true);
        case SkinPicture::libraryButtonCapLit:   return paintLibraryButtonCap (true);

        // Not a picture: it is named only to keep the switch complete, and it leaves for the
        // fallback below.
        case SkinPicture::count:               break;
    }

    // Reached for count or for a number cast to the type that matches no enumerator. Where
    // assertions are off, the caller gets a null image of 0 x 0, which main reports as a size
    // mismatch.
    jassertfalse;
    return {};
}

} // namespace karvex::skingen
