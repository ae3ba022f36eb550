// iconv for the browser build: code page 932 to UTF-32LE, the one conversion the rules ask
// for (the help document's reader). The browser's C library reads only plain Shift_JIS, which
// differs from code page 932 in places the help document uses (U+FF0D for 0x817C, the NEC
// rows), so the page's own table replaces it. Any other pair is refused as unknown.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

extern const uint16_t kCp932Single[256];
extern const uint16_t kCp932Pairs[128 * 192];

namespace {
int handle;  // the one converter; it keeps no state between calls

bool named(const char* name, const char* want) {
  return strcasecmp(name, want) == 0;
}

void put(char** out, uint32_t c) {
  unsigned char* p = reinterpret_cast<unsigned char*>(*out);
  p[0] = c & 0xFF;
  p[1] = (c >> 8) & 0xFF;
  p[2] = (c >> 16) & 0xFF;
  p[3] = (c >> 24) & 0xFF;
  *out += 4;
}
}  // namespace

extern "C" {

iconv_t iconv_open(const char* to, const char* from) {
  if ((named(to, "UTF-32LE") || named(to, "UCS-4LE")) &&
      (named(from, "CP932") || named(from, "WINDOWS-31J"))) {
    return reinterpret_cast<iconv_t>(&handle);
  }
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}

size_t iconv(iconv_t, char** in, size_t* inLeft, char** out, size_t* outLeft) {
  if (!in || !*in) return 0;  // a reset: nothing is held
  while (*inLeft > 0) {
    const unsigned char b = static_cast<unsigned char>(**in);
    uint32_t c = kCp932Single[b];
    size_t used = 1;
    if (c == 0 && b != 0) {
      if (b < 0x80 || *inLeft < 2) {
        errno = *inLeft < 2 && b >= 0x80 ? EINVAL : EILSEQ;
        return static_cast<size_t>(-1);
      }
      const unsigned char t = static_cast<unsigned char>((*in)[1]);
      c = t >= 0x40 ? kCp932Pairs[(b - 0x80) * 192 + (t - 0x40)] : 0;
      if (c == 0) {
        errno = EILSEQ;
        return static_cast<size_t>(-1);
      }
      used = 2;
    }
    if (*outLeft < 4) {
      errno = E2BIG;
      return static_cast<size_t>(-1);
    }
    put(out, c);
    *outLeft -= 4;
    *in += used;
    *inLeft -= used;
  }
  return 0;
}

int iconv_close(iconv_t) {
  return 0;
}
}
