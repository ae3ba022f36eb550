// Reading and writing numbers.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/numbers.h"
#include "core/random.h"

TEST(ParseLeadingNumber, ReadsTheNumberAtTheStart) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},       {"abc", 0},     {"  42", 42},   {"\t-3", -3},  {"+7", 7},
      {"3abc", 3},   {"2.9", 2.9},   {"-2.9", -2.9}, {".5", 0.5},   {"5.", 5},
      {"1e3", 1000}, {"1E-2", 0.01}, {"3e", 3},      {"3e+", 3},    {"0x10", 0},
      {"&H10", 0},   {"inf", 0},     {"nan", 0},     {"-", 0},      {"- 5", 0},
      {"１２", 0},   {"1 2", 1},     {"6.9", 6.9},   {"1e-400", 0}, {"0.5", 0.5},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(parseLeadingNumber(c.text), c.value) << c.text;
}

TEST(ParseLeadingNumber, HugeNumbersBecomeInfinite) {
  EXPECT_TRUE(std::isinf(parseLeadingNumber("1e400")));
  EXPECT_LT(parseLeadingNumber("-1e400"), 0);
  EXPECT_TRUE(std::isinf(parseLeadingNumber(std::string(400, '9'))));
  // A megabyte of digits is read, not choked on.
  EXPECT_TRUE(std::isinf(parseLeadingNumber(std::string(1 << 20, '7'))));
}

TEST(FormatNumber, WritesPlainDecimals) {
  EXPECT_EQ(formatNumber(0), "0");
  EXPECT_EQ(formatNumber(-0.0), "0");
  EXPECT_EQ(formatNumber(10000), "10000");
  EXPECT_EQ(formatNumber(-1), "-1");
  EXPECT_EQ(formatNumber(523 / 10.0), "52.3");
  EXPECT_EQ(formatNumber(520 / 10.0), "52");
  EXPECT_EQ(formatNumber(2147483647), "2147483647");
  EXPECT_EQ(formatNumber(7123 / 1000.0), "7.123");
}

TEST(OddsText, DropsTrailingZeros) {
  EXPECT_EQ(oddsText(5000), "5");
  EXPECT_EQ(oddsText(12500), "12.5");
  EXPECT_EQ(oddsText(10050), "10.05");
  EXPECT_EQ(oddsText(14999), "14.999");
  EXPECT_EQ(oddsText(7123), "7.123");
  for (int n = 5000; n < 15000; ++n) {
    EXPECT_EQ(oddsText(static_cast<float>(n)), formatNumber(n / 1000.0)) << n;
  }
}

// The program runs in the user's locale (the toolkit applies it at start); numbers must not
// follow it. The locales come from scripts/make-locales through LOCPATH (ctest sets it).
TEST(NumbersInLocale, AFullStopWhateverTheLocaleWrites) {
  const struct {
    int category;
    const char* name;
  } locales[] = {{LC_ALL, "de_DE.UTF-8"},
                 {LC_ALL, "fr_FR.UTF-8"},
                 {LC_ALL, "tr_TR.UTF-8"},
                 {LC_NUMERIC, "fr_FR.UTF-8"}};
  for (const auto& l : locales) {
    SCOPED_TRACE(l.name);
    // The locale is live when the C library itself now writes a comma (a C library that
    // knows no locales may still accept the name).
    const bool set = std::setlocale(l.category, l.name) != nullptr;
    char written[16];
    std::snprintf(written, sizeof written, "%.1f", 21.5);
    if (!set || std::string(written) != "21,5") {
      std::setlocale(LC_ALL, "C");
      if (!std::getenv("LOCPATH")) GTEST_SKIP() << "no LOCPATH: run scripts/make-locales";
      FAIL() << l.name << " is not in " << std::getenv("LOCPATH") << " (writes " << written << ")";
    }

    EXPECT_EQ(formatNumber(21.5), "21.5");
    EXPECT_EQ(formatNumber(457 / 10.0), "45.7");
    EXPECT_EQ(formatNumber(-0.25), "-0.25");
    EXPECT_EQ(formatNumber(10000), "10000");
    EXPECT_EQ(formatNumber(1234567.5), "1234567.5");  // no grouping either
    EXPECT_EQ(formatNumber(1e20), "1e+20");
    EXPECT_EQ(oddsText(12500), "12.5");
    EXPECT_DOUBLE_EQ(parseLeadingNumber("1,5"), 1);  // a comma ends the number
    EXPECT_DOUBLE_EQ(parseLeadingNumber(" 2.5"), 2.5);
    EXPECT_DOUBLE_EQ(parseLeadingNumber("1e3"), 1000);
    EXPECT_DOUBLE_EQ(parseLeadingNumber("1E3"), 1000);
    std::setlocale(LC_ALL, "C");
  }
}

TEST(RandomSource, StaysBelowOne) {
  RandomSource r(7);
  for (int i = 0; i < 100000; ++i) {
    float x = r.next();
    ASSERT_GE(x, 0.0f);
    ASSERT_LT(x, 1.0f);
    ASSERT_LT(static_cast<int>(x * 28), 28);
  }
}
