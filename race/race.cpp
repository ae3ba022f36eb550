// The race.
#include "race/race.h"
