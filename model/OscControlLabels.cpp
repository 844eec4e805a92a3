/*
 * Turns an oscillator type number into the captions of its two controls, with an empty string for
 * a type that no test matches.
 */
#include "model/ParameterTable.h"

namespace karvex
{

const char* ParameterTable::getOscCtrl1Label (int type) const noexcept
{
    // Tested first, so the mic input type wins over whatever range below its number might fall in.
    if (type == getMicInputType())  return "GAIN";
    if (type == 0)                  return "CNTR1";
    if (type == 2)                  return "PULSE WIDTH";
    if (type == 1 || type == 3 || type == 4) return "WAVEFORM";
    if (type == 5)                  return "DECIMATOR FC";
    if (type == 6)                  return "LPF CUTOFF";
    if (type == 7)                  return "HPF CUTOFF";
    if (type == 8)                  return "RESONANCE";
    if (type >= 9 && type <= 16)    return "DETUNE";
    if (type >= 17 && type <= 24)   return "MOD PITCH";
    if (type >= 25 && type <= 32)   return "MOD DEPTH";
    if (type >= 33 && type <= 72)   return "DETUNE";
    return "";
}

const char* ParameterTable::getOscCtrl2Label (int type) const noexcept
{
    // Types 0 to 4 and 9 to 24 match nothing here and get the empty caption.
    if (type >= 5 && type <= 8)     return "NOISE DECAY";
    if (type >= 25 && type <= 28)   return "MOD PITCH";
    if (type >= 29 && type <= 32)   return "MOD HARM";
    if (type >= 33 && type <= 72)   return "MOD DEPTH";
    return "";
}

} // namespace karvex
