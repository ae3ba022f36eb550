// The bet panels' checks, the bet ticket, the race entry check and its message.
#include "desk/betting.h"

#include <cmath>

#include "core/numbers.h"

// The panel checks judge the numbers as typed, while the ticket holds them truncated: a bracket of
// 6.9 passes here and is written as 6. At the race entry writeTicket fills the ticket from the
// form, ticketPasses judges it against the purse, and raceEntryBoxText words a refusal from the
// same slots.
bool winBetAcceptable(double stake, double bracket, int32_t purse) {
  return stake > 0 && stake <= purse && bracket > 0 && bracket < 7;
}

bool quinellaBetAcceptable(double stake, double bracketA, double bracketB, int32_t purse) {
  return stake > 0 && stake <= purse && bracketA > 0 && bracketA < 7 && bracketB > 0 &&
         bracketB < 7;
}

namespace {
double stakeOf(const std::string& text) {
  const double v = std::trunc(parseLeadingNumber(text));
  return v > 0 ? v : 0.0;  // also turns -0 into 0
}
double bracketOf(const std::string& text) {
  return std::fabs(std::trunc(parseLeadingNumber(text)));
}
}  // namespace

void writeTicket(GameState& state, const BetForm& form) {
  auto& t = state.betTicket;
  t[ticket::winStake] = stakeOf(form.winStake);
  t[ticket::winBracket] = bracketOf(form.winBracket);
  t[ticket::quinellaStake] = stakeOf(form.quinellaStake);
  t[ticket::quinellaBracketA] = bracketOf(form.quinellaBracketA);
  t[ticket::quinellaBracketB] = bracketOf(form.quinellaBracketB);
}

bool ticketPasses(const GameState& state) {
  const auto& t = state.betTicket;
  // Equal brackets pass, so 0 and 0, a ticket without a quinella, is let through, while 0 and 3 is
  // not.
  const bool quinellaNamed =
      t[ticket::quinellaBracketA] == t[ticket::quinellaBracketB] || t[ticket::quinellaBracketA] > 0;
  // Each panel checks its own stake alone; only here do they add up: with a purse of 10000, two
  // stakes of 6000 are refused.
  return quinellaNamed && state.purse >= t[ticket::winStake] + t[ticket::quinellaStake];
}

std::string raceEntryBoxText(const GameState& state) {
  const auto& t = state.betTicket;
  const std::string crlf = "\r\n";
  return "オイオイ・・・" + crlf + "連勝設定がおかしいですよ  " +
         formatNumber(t[ticket::quinellaBracketA]) + "－" +
         formatNumber(t[ticket::quinellaBracketB]) + crlf +
         "又は，２つの賭け金が設定額よりオーバーしてます" + crlf + "手持ち" +
         formatNumber(state.purse) + "￥　賭け金TOTAL" +
         formatNumber(t[ticket::winStake] + t[ticket::quinellaStake]) + "￥";
}
