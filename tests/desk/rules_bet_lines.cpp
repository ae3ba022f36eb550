// An accepted bet is confirmed in words, as the ticket will hold it; a refused one is not.
#include <gtest/gtest.h>

#include "desk/bet_lines.h"
#include "support/headless_game.h"

namespace {
TEST(BetLines, WordsOfTheTicket) {
  EXPECT_EQ(winBetLine("1000", "3"), "単勝 3枠 1000円 受付");
  EXPECT_EQ(winBetLine(" 250.9yen", "6.5"), "単勝 6枠 250円 受付");
  EXPECT_EQ(quinellaBetLine("500", "2", "5"), "連勝 2枠 5枠 500円 受付");
  EXPECT_EQ(quinellaBetLine("1e3", "4", "4"), "連勝 4枠 4枠 1000円 受付");
  EXPECT_EQ(purseLine(10000), "持ち金 10000円");
  EXPECT_EQ(purseLine(-250), "持ち金 -250円");
}

// The purse is heard as the desk opens, every time it opens.
TEST(BetLines, TheDeskSaysThePurseAsItOpens) {
  HeadlessGame g;
  ASSERT_EQ(g.platform.said.size(), 1u);
  EXPECT_EQ(g.platform.said[0].line, "持ち金 10000円");
  g.platform.said.clear();
  g.game.state.purse = 8500;
  g.platform.unloadScreen(Screen::Desk);
  g.platform.showScreen(Screen::Desk);
  ASSERT_EQ(g.platform.said.size(), 1u);
  EXPECT_EQ(g.platform.said[0].line, "持ち金 8500円");
}

TEST(BetLines, OnlyAnAcceptedBetIsSaid) {
  struct Case {
    bool quinella;
    const char *stake, *a, *b;
    const char* said;  // nullptr: refused, a box instead of words
  };
  const Case cases[] = {
      {false, "1000", "3", "", "単勝 3枠 1000円 受付"},
      {false, "1000", "7", "", nullptr},
      {false, "20000", "3", "", nullptr},  // above the purse
      {true, "500", "2", "5", "連勝 2枠 5枠 500円 受付"},
      {true, "500", "2", "", nullptr},
  };
  for (const Case& c : cases) {
    HeadlessGame g;
    g.platform.said.clear();  // the purse, as the desk opened
    DeskRules& desk = g.game.desk;
    if (c.quinella) {
      g.platform.click([&] { desk.openQuinellaPanel(); });
      desk.text3[1] = c.stake;
      desk.text4[0] = c.a;
      desk.text4[1] = c.b;
      g.platform.click([&] { desk.acceptQuinellaBet(); });
    } else {
      g.platform.click([&] { desk.openWinPanel(); });
      desk.text3[0] = c.stake;
      desk.text5 = c.a;
      g.platform.click([&] { desk.acceptWinBet(); });
    }
    if (c.said) {
      ASSERT_EQ(g.platform.said.size(), 1u) << c.stake << " " << c.a;
      EXPECT_EQ(g.platform.said[0].line, c.said);
      EXPECT_EQ(g.platform.said[0].kind, Speech::Kept);
      EXPECT_TRUE(g.platform.boxes.empty());
    } else {
      EXPECT_TRUE(g.platform.said.empty()) << c.stake << " " << c.a;
      EXPECT_EQ(g.platform.boxes.size(), 1u);
    }
  }
}
}  // namespace
