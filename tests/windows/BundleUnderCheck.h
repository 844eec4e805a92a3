#pragma once

#include <juce_core/juce_core.h>

#include <ostream>
#include <string>

namespace karvex::hostcheck
{

/** One deliverable and what a host must see of it. */
struct BundleUnderCheck
{
    const char* binaryPath;     // the library inside the bundle
    const char* name;
    const char* category;
    const char* pluginCode;     // four characters
    bool isInstrument;
};

inline const BundleUnderCheck bundlesUnderCheck[] =
{
    { KARVEX_INSTRUMENT_BINARY, "Vespiral Karvex Instrument", "Instrument|Synth", "QZid", true },
    { KARVEX_CONTROL_BINARY,    "Vespiral Karvex Control",    "Fx",               "QZcd", false },
};

/** A bundle is <name>.vst3/Contents/<architecture>/<library>. */
inline juce::File bundleFolderOf (const BundleUnderCheck& b)
{
    return juce::File (b.binaryPath).getParentDirectory().getParentDirectory().getParentDirectory();
}

/** What a host hands to JUCE's VST3 hosting: on Windows the library inside the
    bundle, elsewhere the bundle folder. */
inline juce::String hostPathOf (const BundleUnderCheck& b)
{
   #if JUCE_WINDOWS
    return juce::File (b.binaryPath).getFullPathName();
   #else
    return bundleFolderOf (b).getFullPathName();
   #endif
}

inline std::string testNameOf (const BundleUnderCheck& b)
{
    return b.isInstrument ? "Instrument" : "Control";
}

/** How failure messages name a bundle. */
inline void PrintTo (const BundleUnderCheck& b, std::ostream* os)
{
    *os << b.name;
}

} // namespace karvex::hostcheck
