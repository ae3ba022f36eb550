// Any bytes in music.mid's place are read without a fault, into a piece that can be played:
// channel messages only, in time order, none after the piece's end.
#include <cstdint>
#include <cstdlib>

#include "sound/smf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<smf::Piece> piece = smf::read(data, size);
  if (!piece) return 0;
  int64_t last = 0;
  for (const smf::Event& e : piece->events) {
    if (e.status < 0x80 || e.status > 0xEF || e.data1 > 0x7F || e.data2 > 0x7F) std::abort();
    if (e.timeUs < last) std::abort();
    last = e.timeUs;
  }
  if (piece->durationUs < last) std::abort();
  return 0;
}
