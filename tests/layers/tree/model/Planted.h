#pragma once

#include "model/ParameterTable.h"
#include "plugin/KarvexAudioProcessor.h"
