#include "midi/SysExMessages.h"
#include "support/VirtualMidiBackend.h"
