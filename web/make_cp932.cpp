// Writes code page 932 as a table for the browser build, from the build machine's C library:
// every single byte and every lead-trail pair to its code point, 0 where the page has none.
//   make_cp932 <cp932_table.cpp>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <fstream>

namespace {
uint32_t decode(iconv_t cd, const char* bytes, size_t n) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char in[2] = {bytes[0], n > 1 ? bytes[1] : '\0'};
  char* src = in;
  size_t left = n;
  unsigned char out[8];
  char* dst = reinterpret_cast<char*>(out);
  size_t room = sizeof out;
  if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) || left != 0 ||
      room != sizeof out - 4) {
    return 0;
  }
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cp932 <cp932_table.cpp>\n");
    return 2;
  }
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::perror("iconv_open CP932");
    return 1;
  }
  std::ofstream out(argv[1]);
  out << "// Written by make_cp932 at build time.\n#include <cstdint>\n\n";
  out << "extern const uint16_t kCp932Single[256] = {";
  for (int b = 0; b < 256; ++b) {
    const char in[1] = {static_cast<char>(b)};
    out << (b % 16 ? "" : "\n") << decode(cd, in, 1) << ",";
  }
  out << "};\n\n// Lead bytes 0x80-0xFF by trail bytes 0x40-0xFF.\n";
  out << "extern const uint16_t kCp932Pairs[128 * 192] = {";
  for (int lead = 0x80; lead < 0x100; ++lead) {
    for (int trail = 0x40; trail < 0x100; ++trail) {
      const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const uint32_t c = decode(cd, in, 2);
      out << ((trail - 0x40) % 16 ? "" : "\n") << (c > 0xFFFF ? 0 : c) << ",";
    }
  }
  out << "};\n";
  iconv_close(cd);
  return out ? 0 : 1;
}
