// The game's random source.
#include "core/random.h"

#include <chrono>

void RandomSource::seedFromClock() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto wall = std::chrono::system_clock::now().time_since_epoch();
  // Without the shift, two equal counts would cancel to 0 under the XOR, whatever the time.
  seed(static_cast<uint64_t>(now.count()) ^ (static_cast<uint64_t>(wall.count()) << 1));
}
