// The result screen.
#include "results/results.h"
