#include "model/MidiCntrState.h"
#include "ui/newfolder/Panel.h"
