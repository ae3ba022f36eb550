// Settlement and the result text: payouts, roundings, the 32-bit cap, the exact characters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "results/settlement.h"

namespace {
// The first five values of betTicket in its order; a and b are the quinella's brackets. Brackets
// count from 1, and 0 stands for none chosen.
struct Ticket {
  double winStake, winBracket, quinellaStake, a, b;
};

// A finished race: brackets 1-6 with their odds and places, the purse before settling.
GameState race(std::array<float, 6> odds, std::array<int, 6> places, Ticket t, int32_t purse) {
  GameState m;
  for (int i = 0; i < 6; ++i) {
    m.racerOdds[i] = odds[i];
    m.finishPlaces[i] = places[i];
  }
  m.betTicket = {t.winStake, t.winBracket, t.quinellaStake, t.a, t.b, 0};
  m.purse = purse;
  m.lastPayout = 12345;  // left from the race before: settling starts from 0
  return m;
}

constexpr std::array<float, 6> kOdds = {5000, 5500, 7123, 12500, 10050, 14999};
constexpr std::array<int, 6> kPlaces = {1, 2, 3, 4, 5, 6};  // bracket 1 wins, bracket 2 second
}  // namespace

// The payout is stake x odds / 1000, and an exact half goes to the even neighbour: 6.5 gives 6,
// 5.5 gives 6 and 7.5 gives 8. Off the half the nearest whole number wins, so 5.501 gives 6.
TEST(WinAmount, ExactProductDividedBy1000TiesToEven) {
  struct Case {
    double stake;
    float odds;
    int32_t paid;
  };
  // An infinite stake pays the cap, but NaN compares false with everything, so a limit check alone
  // may not catch it; it has to pay 0.
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {1, 6500, 6},
      {1, 5500, 6},
      {3, 5500, 16},
      {100, 12345, 1234},
      {1, 7500, 8},
      {2, 5250, 10},
      {1, 5501, 6},
      {1, 6499, 6},
      {0, 14999, 0},
      {143175121, 14999, 2147483640},  // 2147483639.879: just below the cap
      {143175122, 14999, kMoneyCap},   // 2147483654.878: past it
      {2147483647, 5000, kMoneyCap},
      {1e300, 5000, kMoneyCap},
      {inf, 5000, kMoneyCap},
      {std::nan(""), 5000, 0},
      {1000, 0, 0},  // an empty odds slot pays nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(winAmount(c.stake, c.odds), c.paid) << c.stake << " x " << c.odds;
  }
}

// Both stakes leave the purse whether or not a bet wins, then the payout is added. The quinella
// needs two different brackets in the first two places, in either order, and pays at the sum of
// their odds: 100 on 4-2 gives 100 x (12.5 + 5.5) = 1800, and the purse 10000 - 100 + 1800 =
// 11700.
TEST(SettleRace, TakesBothStakesAndPaysTheWinningBets) {
  struct Case {
    const char* what;
    std::array<float, 6> odds;
    std::array<int, 6> places;
    Ticket ticket;
    int32_t purse;
    int32_t payout;
    int32_t purseAfter;
  };
  // Single precision matters at a half: an exact 500 x 10.005 = 5002.5 would go to the even 5002,
  // but the nearest float lies just above 10.005 and gives 5003. The purse is capped too:
  // 2147000000 - 1000000 + 5000000 = 2151000000 does not fit in int32_t, so it has to be added in
  // a wider type.
  const Case cases[] = {
      {"no bets", kOdds, kPlaces, {0, 0, 0, 0, 0}, 10000, 0, 10000},
      {"losing ticket", kOdds, kPlaces, {300, 2, 200, 1, 3}, 10000, 0, 9500},
      {"win bracket 0 takes the stake", kOdds, kPlaces, {500, 0, 0, 0, 0}, 10000, 0, 9500},
      {"win on bracket 3",
       {5000, 6000, 7123, 8000, 9000, 10000},
       {2, 3, 1, 4, 5, 6},
       {1000, 3, 0, 0, 0},
       10000,
       7123,
       16123},
      {"stake 0 on the winner", kOdds, kPlaces, {0, 1, 0, 0, 0}, 10000, 0, 10000},
      {"quinella second bracket 0", kOdds, kPlaces, {0, 0, 100, 1, 0}, 10000, 0, 9900},
      {"quinella on one bracket twice", kOdds, kPlaces, {0, 0, 100, 1, 1}, 10000, 0, 9900},
      {"quinella 4-2, 4 first", kOdds, {3, 2, 4, 1, 5, 6}, {0, 0, 100, 4, 2}, 10000, 1800, 11700},
      {"quinella 4-2, 2 first", kOdds, {3, 1, 4, 2, 5, 6}, {0, 0, 100, 4, 2}, 10000, 1800, 11700},
      {"quinella sums in single precision",
       {5005, 5000, 9000, 9000, 9000, 9000},
       kPlaces,
       {0, 0, 500, 1, 2},
       10000,
       5003,
       14503},
      {"quinella 10.5 to even",
       {5000, 5500, 9000, 9000, 9000, 9000},
       kPlaces,
       {0, 0, 1, 2, 1},
       10000,
       10,
       10009},
      // 6.5 rounds to 6 alone; 6 + 1 x 12.2 = 18.2 rounds to 18 (one rounding of 18.7 gives 19).
      {"both win, rounded twice",
       {6500, 5700, 9000, 9000, 9000, 9000},
       kPlaces,
       {1, 1, 1, 1, 2},
       10000,
       18,
       10016},
      {"all in near the cap",
       kOdds,
       kPlaces,
       {2147483647, 1, 0, 0, 0},
       2147483647,
       kMoneyCap,
       kMoneyCap},
      {"purse passes the cap",
       kOdds,
       kPlaces,
       {1000000, 1, 0, 0, 0},
       2147000000,
       5000000,
       kMoneyCap},
      {"both win past the cap",
       kOdds,
       kPlaces,
       {1073741823, 1, 1073741824, 2, 1},
       2147483647,
       kMoneyCap,
       kMoneyCap},
  };
  for (const Case& c : cases) {
    GameState m = race(c.odds, c.places, c.ticket, c.purse);
    // The result text is built from the ticket after settling, so settleRace must leave the ticket
    // as it was.
    const GameState before = m;
    settleRace(m);
    EXPECT_EQ(m.lastPayout, c.payout) << c.what;
    EXPECT_EQ(m.purse, c.purseAfter) << c.what;
    EXPECT_EQ(m.betTicket, before.betTicket) << c.what;
    EXPECT_EQ(m.finishPlaces, before.finishPlaces) << c.what;
  }
}

TEST(ResultText, ShowsTheBetLinesPayoutAndPurseCharacterForCharacter) {
  struct Case {
    const char* what;
    Ticket ticket;
    int32_t purse;
    const char* text;
  };
  // These print with none to three decimals: 5000 shows as 5, 12500 as 12.5, 10050 as 10.05 and
  // 7123 as 7.123.
  const std::array<float, 6> odds = {5000, 12500, 7123, 10050, 14999, 6000};
  // Bracket 3 wins and bracket 1 is second, so 20 on the pair 3-1 pays 20 x 12.123 = 242.46,
  // rounded to 242.
  const std::array<int, 6> places = {2, 4, 1, 3, 5, 6};
  // A win line depends on the bracket, not the stake: 0 on bracket 3 gets a line, while 500 on
  // bracket 0 gets none although the stake is taken.
  const Case cases[] = {
      {"win example",
       {1000, 3, 0, 0, 0},
       10000,
       "単勝･･･3:7.123  賭け金･･･1000￥\r\n払い戻し---7123￥\r\n残金---16123￥"},
      {"no bets", {0, 0, 0, 0, 0}, 10000, "払い戻し---0￥\r\n残金---10000￥"},
      {"losing pair, win bracket 0 has no line",
       {500, 0, 200, 4, 5},
       10000,
       "連勝･･･4:10.05－5:14.999  賭け金･･･200￥\r\n払い戻し---0￥\r\n残金---9300￥"},
      {"second bracket 0 shows bracket 2's odds",
       {0, 0, 100, 1, 0},
       100,
       "連勝･･･1:5－0:12.5  賭け金･･･100￥\r\n払い戻し---0￥\r\n残金---0￥"},
      {"stake 0 on the winner",
       {0, 3, 0, 0, 0},
       50,
       "単勝･･･3:7.123  賭け金･･･0￥\r\n払い戻し---0￥\r\n残金---50￥"},
      {"both lines",
       {10, 2, 20, 3, 1},
       1000,
       "単勝･･･2:12.5  賭け金･･･10￥\r\n連勝･･･3:7.123－1:5  賭け金･･･20￥\r\n"
       "払い戻し---242￥\r\n残金---1212￥"},
  };
  for (const Case& c : cases) {
    GameState m = race(odds, places, c.ticket, c.purse);
    // Settling comes first because the text shows the payout and the purse it leaves.
    settleRace(m);
    EXPECT_EQ(resultText(m), c.text) << c.what;
  }
}
