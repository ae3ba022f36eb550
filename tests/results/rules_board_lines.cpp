// What the result board says once it has risen: the payout and the purse, then its six lines
// in place order, all kept, said once.
#include <gtest/gtest.h>

#include "results/board_lines.h"
#include "results/results.h"
#include "support/fake_platform.h"

namespace {
TEST(BoardLines, PayoutAndPurseThenSixPlaces) {
  GameState state;
  const char* names[] = {"山田  太郎", "佐藤  花子", "鈴木  一郎",
                         "高橋  次郎", "田中  三郎", "伊藤  四郎"};
  const int places[] = {3, 1, 6, 2, 5, 4};
  for (int k = 0; k < 6; ++k) {
    state.racerNames[k] = names[k];
    state.finishPlaces[k] = places[k];
    // The place sets the tens and the slot the last digit, so a mixed-up line shows: slot 3 in
    // place 2 gets 800 + 20 + 3 = 823, read as 82.3.
    state.finishTicks[k] = 800 + 10 * places[k] + k;
  }
  state.betTicket[ticket::winStake] = 1000;
  state.betTicket[ticket::winBracket] = 2;
  // Slot 1 is bracket 2, the winner: 1000 x 7500 / 1000 = 7500 is paid and the purse becomes 10000
  // - 1000 + 7500 = 16500.
  state.racerOdds[1] = 7500;
  state.purse = 10000;

  FakePlatform platform;
  ResultsRules results{state, platform};
  platform.screens().add(Screen::Results, &results);
  platform.showScreen(Screen::Results);
  EXPECT_TRUE(platform.said.empty()) << "nothing is said before the board has risen";
  // Far more ticks than the rise takes, so a line said twice would show up as an extra entry in
  // the list.
  platform.tick(200);

  const std::vector<std::string> expected{"払い戻し 7500円",        "残金 16500円",
                                          "1番 2枠 佐藤 花子 81.1", "2番 4枠 高橋 次郎 82.3",
                                          "3番 1枠 山田 太郎 83",   "4番 6枠 伊藤 四郎 84.5",
                                          "5番 5枠 田中 三郎 85.4", "6番 3枠 鈴木 一郎 86.2"};
  std::vector<std::string> lines;
  for (const auto& s : platform.said) {
    EXPECT_EQ(s.kind, Speech::Kept) << s.line;
    lines.push_back(s.line);
  }
  EXPECT_EQ(lines, expected);
  // The state is already settled here, so the payout and purse are read as they stand.
  EXPECT_EQ(boardLines(state), expected);
}
}  // namespace
