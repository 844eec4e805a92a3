// libFuzzer target: the host's state chunks (setStateInformation and
// setCurrentProgramStateInformation) on one long-lived processor, as a host
// restores one project after another into the same instance.
#include "fuzz/StateChunkTarget.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    karvex::fuzz::setUpFuzzerProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    // Made once and kept to the end of the process, like a host's instance.
    static auto* processor = new karvex::KarvexAudioProcessor();
    karvex::fuzz::deliverPendingMessages();
    return karvex::fuzz::reportVerdict (karvex::fuzz::runStateChunkInput (*processor, data, size));
}
