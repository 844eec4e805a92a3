// The empty JUCE plug-in as a VST3 bundle of its own, built only for the
// benchmarks to load beside the plug-in's bundle.
#include "bench/emptyplugin/EmptyJuceProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new karvex::bench::EmptyJuceProcessor();
}
