#pragma once

#include "ui/widgets/SkinCatalogue.h"

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace karvex::skingen
{

/** One review picture: every picture of the catalogue on a checkerboard (so
    transparency shows) with its file name and size, close-ups of the film
    strips' frames, and a small mock-up of a panel drawn the way the widgets
    draw the pictures. */
juce::Image makeContactSheet (const std::map<SkinPicture, juce::Image>& pictures);

} // namespace karvex::skingen
