// Entry point of the Vespiral Karvex Control bundle.
#include "plugin/KarvexAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new karvex::KarvexAudioProcessor (karvex::BuildVariant::control);
}
