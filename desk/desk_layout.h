// The desk's window, its menu bar and controls.
#pragma once

#include "shell/layout.h"

const layout::Form& deskLayout();
