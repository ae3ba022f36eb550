// The options screen.
#include "extras/options.h"
