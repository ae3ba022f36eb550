// Any bytes given to the help document's reader come back as paragraphs of valid UTF-8,
// without a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "help/rtfreader.h"

namespace {
bool validUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t j = 1; j < n; ++j)
      if ((static_cast<unsigned char>(s[i + j]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const rtf::Document doc = rtf::read(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const auto& paragraph : doc.paragraphs)
    for (const auto& run : paragraph.runs)
      if (!validUtf8(run.text)) std::abort();
  return 0;
}
