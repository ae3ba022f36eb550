// Reading numbers the player typed and writing numbers the player sees.
#include "core/numbers.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace {
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

double parseLeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const size_t digitsStart = i;  // from_chars takes no leading '+', so parse from here
  size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0.0;
  // An exponent counts only when digits follow it; "3e" is 3.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && isDigit(text[j])) {
      while (j < text.size() && isDigit(text[j])) ++j;
      i = j;
    }
  }
  double value = 0.0;
  const char* first = text.data() + digitsStart;
  const char* last = text.data() + i;
#if defined(__cpp_lib_to_chars)
  auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  (void)end;
#else
  // A standard library without from_chars for doubles (the browser build's): strtod over the
  // checked digits reads the same, since that C library's decimal point is always ".".
  const std::string digitsOnly(first, last);
  errno = 0;
  value = std::strtod(digitsOnly.c_str(), nullptr);
  const std::errc error = errno == ERANGE ? std::errc::result_out_of_range : std::errc();
#endif
  if (error == std::errc::result_out_of_range) {
    // Too large gives an infinity; too small is as good as 0.
    const size_t ePos = std::string_view(first, last - first).find_first_of("eE");
    const bool tiny = ePos != std::string_view::npos && first[ePos + 1] == '-';
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (error != std::errc()) {
    return 0.0;
  }
  return negative ? -value : value;
}

std::string formatNumber(double value) {
  if (value == 0.0) return "0";  // never "-0"
  if (std::isnan(value)) return "0";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // Fifteen significant digits, as the platform writes a double; whole numbers of the
  // game's range come out as plain digits.
  const bool whole = std::fabs(value) < 1e15 && value == std::trunc(value);
  char buffer[64];
#if defined(__cpp_lib_to_chars)
  // to_chars writes as the C locale does whatever locale the process runs in: the toolkit
  // applies the user's locale at start, and printf would then write "21,5" in a German one.
  const std::to_chars_result written =
      whole ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0)
            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, written.ptr);
#else
  // A standard library without to_chars for doubles (the browser build's): that C library's
  // decimal point is always ".".
  std::snprintf(buffer, sizeof buffer, whole ? "%.0f" : "%.15g", value);
  return buffer;
#endif
}

std::string oddsText(float oddsThousandths) {
  const long n = static_cast<long>(oddsThousandths);
  std::string text = std::to_string(n / 1000);
  long rest = n % 1000;
  if (rest == 0) return text;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03ld", rest);
  std::string fraction(digits);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return text + "." + fraction;
}
