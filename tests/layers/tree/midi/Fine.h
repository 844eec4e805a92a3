#pragma once

#include "base/SettingsFiles.h"
#include "midi/SysExMessages.h"
#include "KarvexBinaryData.h"
#include "Beside.h"
#include <juce_core/juce_core.h>
