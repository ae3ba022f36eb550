// Reading numbers the player typed and writing numbers the player sees.
#pragma once

#include <string>
#include <string_view>

// The number at the start of the text after blanks: sign, digits, fraction, exponent.
// 0 when the text does not begin with one. A number too large for a double comes back as
// an infinity, which every bound check of the game refuses.
double parseLeadingNumber(std::string_view text);

// Plain decimal text: no leading blank, no grouping, "." before a fraction, no trailing zeros.
std::string formatNumber(double value);

// Odds in thousandths as the player reads them: 7123 -> "7.123", 12500 -> "12.5", 5000 -> "5".
std::string oddsText(float oddsThousandths);
