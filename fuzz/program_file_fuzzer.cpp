// libFuzzer target: program, bank and data files as the librarian reads them.
#include "fuzz/ProgramFileTarget.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    karvex::fuzz::setUpFuzzerProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    return karvex::fuzz::reportVerdict (karvex::fuzz::runProgramFileInput (data, size));
}
