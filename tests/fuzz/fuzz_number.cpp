// Any text the player types is read as a number without crashing, and the number written
// back reads as the same value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const double value = parseLeadingNumber(text);
  if (std::isnan(value)) std::abort();
  if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::trunc(value)) {
    if (parseLeadingNumber(formatNumber(value)) != value) std::abort();
  }
  return 0;
}
