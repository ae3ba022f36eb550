// The betting desk.
#include "desk/desk.h"
