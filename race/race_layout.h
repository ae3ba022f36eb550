// The race screen's window and controls (the moving ones start from these places).
#pragma once

#include "core/layout.h"

const layout::Form& raceLayout();
