// The help screen.
#include "extras/help.h"
