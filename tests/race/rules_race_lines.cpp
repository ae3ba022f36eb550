// The race's spoken words and the leader's watch, apart from a race.
#include <gtest/gtest.h>

#include "race/race_lines.h"

namespace {
TEST(RaceLines, Words) {
  EXPECT_EQ(finishLine(2, 1), "1着 3枠");
  EXPECT_EQ(fallLine(2), "転倒 3枠");
  EXPECT_EQ(leaderLine(2), "先頭 3枠");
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

constexpr std::array<bool, 6> kAllRun{true, true, true, true, true, true};

// Steps until the watch names someone; -1 after `limit` steps.
int stepsToLine(LeaderWatch& watch, const std::array<float, 6>& lefts, int limit,
                const std::array<bool, 6>& running = kAllRun, bool finished = false,
                bool near = false) {
  for (int i = 1; i <= limit; ++i) {
    if (watch.step(lefts, running, finished, near) >= 0) return i;
  }
  return -1;
}

TEST(LeaderWatch, TiesNameNobodyNewAndTheToldStaysInATie) {
  LeaderWatch watch;
  const std::array<float, 6> level{100, 100, 100, 100, 100, 100};
  std::array<float, 6> third = level;
  third[2] = 150;
  EXPECT_EQ(stepsToLine(watch, level, LeaderWatch::kRepeatSteps - 1), -1) << "a level field";
  EXPECT_EQ(watch.step(third, kAllRun, false, false), 2) << "two seconds have gone by";
  std::array<float, 6> tied = third;
  tied[4] = 150;
  EXPECT_EQ(stepsToLine(watch, tied, LeaderWatch::kRepeatSteps - 1), -1) << "a tie is no news";
  EXPECT_EQ(watch.step(tied, kAllRun, false, false), 2) << "the told one, again after silence";
}

// The lines a listener can count on: news at most every two seconds, and never three seconds
// of silence while racers run, the same leader said again; near the finish, nothing.
TEST(LeaderWatch, NewsTwoSecondsApartAndNeverFourSecondsQuiet) {
  struct Case {
    const char* what;
    bool finished, near;
    int heardAt;  // another line said at this step (0: none)
    int expected;
  };
  const Case cases[] = {
      {"news waits two seconds", false, false, 0, LeaderWatch::kGapSteps},
      {"another line puts it off", false, false, 100, 100 + LeaderWatch::kGapSteps},
      {"after a finish, only silence is broken", true, false, 0, LeaderWatch::kRepeatSteps},
      {"near the finish, nothing", false, true, 0, -1},
  };
  for (const Case& c : cases) {
    LeaderWatch watch;
    std::array<float, 6> lefts{100, 300, 100, 100, 100, 100};
    int got = -1;
    for (int i = 1; i <= 2 * LeaderWatch::kRepeatSteps && got < 0; ++i) {
      if (watch.step(lefts, kAllRun, c.finished, c.near) >= 0) got = i;
      if (i == c.heardAt) watch.heard();
    }
    EXPECT_EQ(got, c.expected) << c.what;
  }
  // The same leader after three quiet seconds, and again three seconds later: equal lines too.
  LeaderWatch watch;
  const std::array<float, 6> lefts{100, 300, 100, 100, 100, 100};
  EXPECT_EQ(stepsToLine(watch, lefts, 1000), LeaderWatch::kGapSteps);
  EXPECT_EQ(stepsToLine(watch, lefts, 1000), LeaderWatch::kRepeatSteps);
  EXPECT_EQ(stepsToLine(watch, lefts, 1000), LeaderWatch::kRepeatSteps);
  EXPECT_EQ(watch.told(), 1);
}

TEST(LeaderWatch, OnlyRacersStillRunningLead) {
  LeaderWatch watch;
  const std::array<float, 6> lefts{100, 900, 300, 100, 100, 100};
  std::array<bool, 6> running = kAllRun;
  running[1] = false;  // over the line
  EXPECT_EQ(stepsToLine(watch, lefts, 1000, running, true), LeaderWatch::kRepeatSteps);
  EXPECT_EQ(watch.told(), 2);
}

TEST(LeaderWatch, AFallWaitsForTwoQuietSecondsAndNeverNearTheFinish) {
  LeaderWatch watch;
  const std::array<float, 6> level{100, 100, 100, 100, 100, 100};
  for (int i = 1; i < LeaderWatch::kGapSteps; ++i) {
    watch.step(level, kAllRun, false, false);
    ASSERT_FALSE(watch.mayTell(false)) << i;
  }
  watch.step(level, kAllRun, false, false);
  EXPECT_TRUE(watch.mayTell(false));
  EXPECT_FALSE(watch.mayTell(true));
  watch.heard();
  EXPECT_FALSE(watch.mayTell(false));
}
}  // namespace
