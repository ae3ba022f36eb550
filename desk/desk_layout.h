// The desk's window, its menu bar and controls.
#pragma once

#include "core/layout.h"

const layout::Form& deskLayout();
