// The options screen's window and controls.
#pragma once

#include "core/layout.h"

const layout::Form& optionsLayout();
