// Closing the books on a race.
#include "results/settlement.h"

#include <cmath>
#include <cstdlib>

#include "core/numbers.h"

namespace {
// The racer a bracket of the ticket names: slot 0-5, or -1 for a bracket that names none.
int slotOf(double bracket) {
  if (bracket >= 1 && bracket <= 6) return static_cast<int>(bracket) - 1;
  return -1;
}

int32_t placeOf(const GameState& state, double bracket) {
  const int slot = slotOf(bracket);
  return slot < 0 ? 0 : state.finishPlaces[slot];
}

// Whole yen from a double, ties to even (the default rounding mode), held in 32 bits.
int32_t roundToMoney(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::nearbyint(value);
  if (r >= kMoneyCap) return kMoneyCap;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(r);
}

int32_t addMoney(int32_t a, int32_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return sum > kMoneyCap ? kMoneyCap : static_cast<int32_t>(sum);
}

// The odds text beside a bracket comes from slot |b - 1|, so a second quinella bracket of 0
// shows bracket 2's odds.
std::string oddsBeside(const GameState& state, double bracket) {
  const double slot = std::fabs(bracket - 1);
  if (!(slot < state.racerOdds.size())) return oddsText(0);
  return oddsText(state.racerOdds[static_cast<size_t>(slot)]);
}
}  // namespace

int32_t winAmount(double stake, float oddsThousandths) {
  if (!(stake >= 1) || !(oddsThousandths >= 1)) return 0;
  // Both are at least 1, so either bound alone puts the amount far past the cap; below them
  // the pieces fit 64 bits.
  if (stake >= 9e15 || oddsThousandths >= 1e13f) return kMoneyCap;
  const int64_t odds = static_cast<int64_t>(oddsThousandths);
  // stake = thousands x 1000 + rest, so stake x odds / 1000 = thousands x odds + rest x odds / 1000
  // with no product past 64 bits.
  const double restYen = std::fmod(stake, 1000.0);
  const int64_t thousands = static_cast<int64_t>((stake - restYen) / 1000.0);
  const int64_t rest = static_cast<int64_t>(restYen);
  if (thousands > kMoneyCap / odds) return kMoneyCap;
  const int64_t whole = thousands * odds;
  const int64_t part = rest * odds;
  int64_t amount = whole + part / 1000;
  const int64_t remainder = part % 1000;
  if (remainder > 500 || (remainder == 500 && amount % 2 != 0)) ++amount;
  return amount > kMoneyCap ? kMoneyCap : static_cast<int32_t>(amount);
}

void settleRace(GameState& state) {
  const double winStake = state.betTicket[ticket::winStake];
  const double quinellaStake = state.betTicket[ticket::quinellaStake];

  state.lastPayout = 0;
  state.purse = roundToMoney(state.purse - (winStake + quinellaStake));

  const double winBracket = state.betTicket[ticket::winBracket];
  if (placeOf(state, winBracket) == 1) {
    const float odds = state.racerOdds[slotOf(winBracket)];
    state.lastPayout = addMoney(state.lastPayout, winAmount(winStake, odds));
  }

  const double a = state.betTicket[ticket::quinellaBracketA];
  const double b = state.betTicket[ticket::quinellaBracketB];
  const int32_t placeA = placeOf(state, a);
  const int32_t placeB = placeOf(state, b);
  if ((placeA == 1 && placeB == 2) || (placeA == 2 && placeB == 1)) {
    // The odds are summed in single precision, as the game always has: 500 on 5.005 and 5
    // pays 5003, not the 5002 of exact decimals.
    const float qA = state.racerOdds[slotOf(a)] / 1000.0f;
    const float qB = state.racerOdds[slotOf(b)] / 1000.0f;
    const float sum = qA + qB;
    const double total = state.lastPayout + quinellaStake * static_cast<double>(sum);
    state.lastPayout = roundToMoney(total);
  }

  state.purse = addMoney(state.purse, state.lastPayout);
}

std::string resultText(const GameState& state) {
  const auto& t = state.betTicket;
  std::string text;
  if (t[ticket::winBracket] != 0) {
    text += "単勝･･･" + formatNumber(t[ticket::winBracket]) + ":" +
            oddsBeside(state, t[ticket::winBracket]) + "  賭け金･･･" +
            formatNumber(t[ticket::winStake]) + "￥\r\n";
  }
  if (t[ticket::quinellaBracketA] != 0) {
    text += "連勝･･･" + formatNumber(t[ticket::quinellaBracketA]) + ":" +
            oddsBeside(state, t[ticket::quinellaBracketA]) + "－" +
            formatNumber(t[ticket::quinellaBracketB]) + ":" +
            oddsBeside(state, t[ticket::quinellaBracketB]) + "  賭け金･･･" +
            formatNumber(t[ticket::quinellaStake]) + "￥\r\n";
  }
  text += "払い戻し---" + formatNumber(state.lastPayout) + "￥\r\n";
  text += "残金---" + formatNumber(state.purse) + "￥";
  return text;
}
