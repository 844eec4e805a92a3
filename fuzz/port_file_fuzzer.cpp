// libFuzzer target: the port file, read by the port reader and by the
// model's load at start-up.
#include "fuzz/PortFileTarget.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    karvex::fuzz::setUpFuzzerProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static auto* model = new karvex::MidiCntrState();
    karvex::fuzz::deliverPendingMessages();
    return karvex::fuzz::reportVerdict (karvex::fuzz::runPortFileInput (*model, data, size));
}
