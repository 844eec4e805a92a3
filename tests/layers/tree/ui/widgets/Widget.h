#pragma once

#include "plugin/KarvexAudioProcessor.h"
#include "model/ValueNames.h"
