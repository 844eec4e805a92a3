// libFuzzer target: the settings file, read by the model's start-up.
#include "fuzz/SettingsFileTarget.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    karvex::fuzz::setUpFuzzerProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    karvex::fuzz::deliverPendingMessages();
    return karvex::fuzz::reportVerdict (karvex::fuzz::runSettingsFileInput (data, size));
}
