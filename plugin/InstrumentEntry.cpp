// Entry point of the Vespiral Karvex Instrument bundle.
#include "plugin/ScaffoldProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new karvex::ScaffoldProcessor (karvex::BuildVariant::instrument);
}
