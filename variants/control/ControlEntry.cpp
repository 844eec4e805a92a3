// Entry point of the Vespiral Karvex Control bundle.
#include "plugin/ScaffoldProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new karvex::ScaffoldProcessor (karvex::BuildVariant::control);
}
