#pragma once

#include "ui/widgets/ZysGrid.h"
