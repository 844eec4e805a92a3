#pragma once

#include "ui/widgets/SkinCatalogue.h"

#include <juce_graphics/juce_graphics.h>

namespace karvex::skingen
{

/** Draws one picture of the catalogue at its exact size. */
juce::Image paintPicture (SkinPicture picture);

// One family of pictures per file.
juce::Image paintKnobStrip();
juce::Image paintBigKnobStrip();
juce::Image paintSelectorStrip();
juce::Image paintKnobShadow();

juce::Image paintSwitch (bool on);
juce::Image paintFourStateLeds();
juce::Image paintLedSwitch();
juce::Image paintSmallButton (bool on);
juce::Image paintCheckBox (int state);   // 0 unchecked, 1 checked, 2 pressed
juce::Image paintButtonFace (int height);
juce::Image paintWindowTools();
juce::Image paintCategoryPad (bool on);
juce::Image paintLibraryButtonBody (bool lit);
juce::Image paintLibraryButtonCap (bool lit);
juce::Image paintCloseIcon();
juce::Image paintCornerField();
juce::Image paintCornerGrip();
juce::Image paintRateSlider (bool pressed);

juce::Image paintDisplayFrame();
juce::Image paintValueBox();
juce::Image paintLcdPanel();
juce::Image paintScrollThumb();
juce::Image paintListRow();
juce::Image paintScrollBar();
juce::Image paintEnvelopeFrame();
juce::Image paintVelocityLabel();
juce::Image paintBankFrame (SkinPicture part);
juce::Image paintBrowserRule();
juce::Image paintBrowserTrack();
juce::Image paintBrowserPanel();
juce::Image paintBrowserThumb();

juce::Image paintWhiteKey (bool down);
juce::Image paintBlackKey (bool down);
juce::Image paintWheelWell();
juce::Image paintKeyboardTitleBar();
juce::Image paintWheelStrip();
juce::Image paintNoteStrip (bool lit);

juce::Image paintTexture (bool talvi);
juce::Image paintLogo();
juce::Image paintAboutBadge();
juce::Image paintAboutArtwork();

/** The black knob with its white pointer, shared by the knob strips, the
    selector and the artwork. angle: degrees clockwise from twelve o'clock. */
void drawKnobFace (juce::Graphics& g, juce::Point<float> centre, float radius, float angle);

/** The spiral emblem of the logo. */
juce::Path spiralEmblem (juce::Point<float> centre, float radius, float turns);

} // namespace karvex::skingen
