#include "plugin/KarvexAudioProcessor.h"
#include "ui/widgets/SkinPictures.h"
