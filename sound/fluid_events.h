// One channel event of a piece, handed to a FluidSynth synthesizer.
#pragma once

#include <fluidsynth.h>

#include "sound/smf.h"

void sendToSynth(fluid_synth_t* synth, const smf::Event& e);
