// What the desk says when a bet is accepted.
#include "desk/bet_lines.h"

#include <cmath>

#include "core/numbers.h"

namespace {
// Whole numbers, as the ticket takes them at the race entry.
std::string whole(const std::string& text) {
  return formatNumber(std::fabs(std::trunc(parseLeadingNumber(text))));
}
}  // namespace

std::string winBetLine(const std::string& stake, const std::string& bracket) {
  return "単勝 " + whole(bracket) + "枠 " + whole(stake) + "円 受付";
}

std::string quinellaBetLine(const std::string& stake, const std::string& bracketA,
                            const std::string& bracketB) {
  return "連勝 " + whole(bracketA) + "枠 " + whole(bracketB) + "枠 " + whole(stake) + "円 受付";
}

std::string purseLine(double purse) {
  return "持ち金 " + formatNumber(purse) + "円";
}
