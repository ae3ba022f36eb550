// One channel event of a piece, handed to a FluidSynth synthesizer.
#include "sound/fluid_events.h"

// Splits the status byte into a message kind and a channel from 0 to 15, so no event here can
// reach the beep's channel 16.
void sendToSynth(fluid_synth_t* synth, const smf::Event& e) {
  const int ch = e.status & 0x0F;
  switch (e.status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth, ch, e.data1);
      break;
    case 0x90:
      // With velocity 0 FluidSynth takes this as a note-off.
      fluid_synth_noteon(synth, ch, e.data1, e.data2);
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth, ch, e.data1, e.data2);
      break;
    case 0xB0:
      fluid_synth_cc(synth, ch, e.data1, e.data2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth, ch, e.data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth, ch, e.data1);
      break;
    case 0xE0:
      // Joins two 7-bit halves, data2 the high one: 64 and 0 give 8192, the centre, no bend.
      fluid_synth_pitch_bend(synth, ch, (e.data2 << 7) | e.data1);
      break;
    default:
      break;
  }
}
