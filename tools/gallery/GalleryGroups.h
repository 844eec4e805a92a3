#pragma once

#include "GallerySheet.h"

namespace karvex::gallery
{

// One function per widget group: each adds its group's heading and widgets,
// in their states, to the sheet. Main.cpp lists them in the sheet's order.

void imageButtons (GallerySheet& sheet);        // ZysBut
void codedButtons (GallerySheet& sheet);        // ZyBut
void labelsChecksAndLeds (GallerySheet& sheet); // ZysLabel, Check_But, SwitchLED
void renameBoxAndStrip (GallerySheet& sheet);   // RenameCnt, WinMovCan
void rateSlider (GallerySheet& sheet);          // RateSlider (instrument build)
void panelsAndCorner (GallerySheet& sheet);     // GroupImg, CorButton
void gridAndList (GallerySheet& sheet);         // ZysGrid, ZysList
void scrollBarAndLcd (GallerySheet& sheet);     // HorScrollClass, LCD_Comp

} // namespace karvex::gallery
