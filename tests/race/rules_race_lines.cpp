// The race's spoken words and the leader's watch, apart from a race.
#include <gtest/gtest.h>

#include "race/race_lines.h"

namespace {
TEST(RaceLines, Words) {
  GameState state;
  state.racerNames[2] = "森  和茂";
  EXPECT_EQ(racerSpoken(state, 2), "3枠 森 和茂");
  EXPECT_EQ(finishLine(state, 2, 1), "1着 3枠 森 和茂");
  EXPECT_EQ(fallLine(state, 2), "転倒 3枠 森 和茂");
  EXPECT_EQ(leaderLine(state, 2), "先頭 3枠 森 和茂");
  const std::pair<int, const char*> countdown[] = {{4, "4"}, {1, "1"}, {0, ""}, {-1, "スタート"}};
  for (const auto& [n, line] : countdown) EXPECT_EQ(countdownLine(n), line) << n;
}

TEST(RaceLines, BackedMeansOnTheTicket) {
  GameState state;
  state.betTicket[ticket::winBracket] = 1;
  state.betTicket[ticket::quinellaBracketA] = 4;
  state.betTicket[ticket::quinellaBracketB] = 6;
  const bool expected[] = {true, false, false, true, false, true};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(backed(state, k), expected[k]) << k;
}

TEST(LeaderWatch, TiesNameNobodyAndFinishesEndTheLeaders) {
  LeaderWatch watch;
  const std::array<float, 6> level{100, 100, 100, 100, 100, 100};
  std::array<float, 6> third = level;
  third[2] = 150;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(watch.step(level, false), -1) << "a level field";
  EXPECT_EQ(watch.step(third, false), 2);
  std::array<float, 6> tied = third;
  tied[4] = 150;
  for (int i = 0; i < 100; ++i) ASSERT_EQ(watch.step(tied, false), -1) << "a tie keeps the told";
  std::array<float, 6> fifth = tied;
  fifth[4] = 200;
  EXPECT_EQ(watch.step(fifth, true), -1);
  EXPECT_EQ(watch.told(), 2);
}
}  // namespace
