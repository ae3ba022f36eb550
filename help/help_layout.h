// The help screen's window and controls.
#pragma once

#include "shell/layout.h"

const layout::Form& helpLayout();
