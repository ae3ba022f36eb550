// The result screen without a window: the listing, the rising board, the load and "ＯＫ".
#include <gtest/gtest.h>

#include "results/results.h"
#include "results/settlement.h"
#include "support/fake_platform.h"

namespace {
// A finished race: places by slot, finish clocks by slot.
GameState finished(std::array<int, 6> places, std::array<int, 6> ticks) {
  // Slot i holds bracket i + 1, so places[1] = 1 means that bracket 2 won.
  GameState m;
  const char* names[] = {"山田  太郎", "佐藤  花子", "鈴木  一郎",
                         "高橋  次郎", "田中  三郎", "伊藤  四郎"};
  for (int i = 0; i < 6; ++i) {
    m.racerNames[i] = names[i];
    // Odds are in thousandths: bracket 2 gets 6000 and pays 6 times the stake.
    m.racerOdds[i] = 5000.0f + 1000.0f * i;
    m.finishPlaces[i] = places[i];
    m.finishTicks[i] = ticks[i];
  }
  m.purse = 10000;
  m.betTicket = {1000, 2, 0, 0, 0, 0};
  return m;
}

// Records whether the result screen was still there when the desk loaded.
struct DeskProbe : ScreenRules {
  FakePlatform* platform = nullptr;
  int loads = 0;
  bool resultsOpenAtLoad = false;
  void reset() override {}
  void load() override {
    ++loads;
    // The flag has to be read here, during the load: afterwards the result screen is closed
    // whichever order was used.
    resultsOpenAtLoad = platform->screens().loaded(Screen::Results);
  }
};

struct ResultScreen : ::testing::Test {
  // Bracket 2 wins at 1234; brackets 4 and 1 finish 2nd and 3rd in the same step.
  GameState state = finished({3, 1, 6, 2, 4, 5}, {1236, 1234, 1600, 1235, 1400, 1500});
  FakePlatform platform;
  ResultsRules rules{state, platform};
  DeskProbe desk;

  // Registers the screens without showing one, so a test can still change the state before the
  // load settles it.
  void SetUp() override {
    desk.platform = &platform;
    platform.screens().add(Screen::Desk, &desk);
    platform.screens().add(Screen::Results, &rules);
  }
};
}  // namespace

TEST(ResultLine, PlaceBracketNameAndTimeInTenths) {
  // Slots run from 0 and places from 1. Ticks are tenths, and a zero decimal is dropped: 1230
  // gives 123, not 123.0, while 7 gets a leading 0 as 0.7.
  GameState m = finished({1, 2, 3, 4, 5, 6}, {1234, 1230, 7, 0, 1, 10});
  EXPECT_EQ(resultLine(m, 0, 1), "1番  1枠  山田  太郎  123.4");
  EXPECT_EQ(resultLine(m, 1, 2), "2番  2枠  佐藤  花子  123");
  EXPECT_EQ(resultLine(m, 2, 3), "3番  3枠  鈴木  一郎  0.7");
  EXPECT_EQ(resultLine(m, 3, 4), "4番  4枠  高橋  次郎  0");
}

TEST_F(ResultScreen, LoadListsThePlacesSettlesOnceAndFillsTheText) {
  platform.showScreen(Screen::Results);
  const std::array<std::string, 6> expected = {
      "1番  2枠  佐藤  花子  123.4", "2番  4枠  高橋  次郎  123.5", "3番  1枠  山田  太郎  123.6",
      "4番  5枠  田中  三郎  140",   "5番  6枠  伊藤  四郎  150",   "6番  3枠  鈴木  一郎  160"};
  EXPECT_EQ(rules.nam.captions, expected);
  // 1000 x 6000 / 1000 = 6000 is paid, and the purse goes 10000 - 1000 + 6000 = 15000.
  EXPECT_EQ(state.lastPayout, 6000);
  EXPECT_EQ(state.purse, 15000);
  EXPECT_EQ(rules.text1, "単勝･･･2:6  賭け金･･･1000￥\r\n払い戻し---6000￥\r\n残金---15000￥");
  EXPECT_FALSE(rules.comVisible);
  EXPECT_TRUE(rules.timer1.enabled);
  for (int top : rules.nam.tops) EXPECT_EQ(top, 5520);
  platform.tick(100);
  EXPECT_EQ(state.purse, 15000);  // ticks never settle again
}

TEST_F(ResultScreen, LabelsRiseToTheirLinesAndOkShowsOnThe44thTick) {
  platform.showScreen(Screen::Results);
  std::array<int, 6> moves{};
  for (int tick = 1; tick <= 43; ++tick) {
    const auto before = rules.nam.tops;
    platform.tick();
    for (int k = 0; k < 6; ++k) moves[k] += rules.nam.tops[k] != before[k];
    EXPECT_FALSE(rules.comVisible) << "tick " << tick;
  }
  EXPECT_EQ(rules.nam.tops, (std::array<int, 6>{1220, 1520, 1820, 2120, 2420, 2720}));
  EXPECT_EQ(moves, (std::array<int, 6>{43, 40, 37, 34, 31, 28}));  // place 6 stops first
  platform.tick();
  EXPECT_TRUE(rules.comVisible);
  EXPECT_FALSE(rules.timer1.enabled);
  platform.tick(10);
  EXPECT_EQ(rules.nam.tops[0], 1220);
}

TEST_F(ResultScreen, OkOpensTheDeskBeforeClosingAndTheNextLoadStartsAfresh) {
  platform.showScreen(Screen::Results);
  platform.tick(44);
  platform.click([&] { rules.nextRace(); });
  EXPECT_EQ(desk.loads, 1);
  EXPECT_TRUE(desk.resultsOpenAtLoad);
  EXPECT_TRUE(platform.screens().visible(Screen::Desk));
  EXPECT_FALSE(platform.screens().loaded(Screen::Results));

  // The next race: the board is back at the bottom, "ＯＫ" hidden, the timer running.
  platform.unloadScreen(Screen::Desk);
  // The places of the first race remain, so the empty ticket is what keeps the second settlement
  // from paying again and leaves the purse at 15000.
  state.betTicket = {};
  platform.showScreen(Screen::Results);
  EXPECT_FALSE(rules.comVisible);
  EXPECT_TRUE(rules.timer1.enabled);
  EXPECT_EQ(rules.nam.tops[0], 5520);
  EXPECT_EQ(rules.text1, "払い戻し---0￥\r\n残金---15000￥");
}

TEST_F(ResultScreen, ARaceWithoutPlacesNeitherCrashesNorHoldsTheScreen) {
  // With every place 0, no slot matches places 1 to 6 and no label has a line to climb to, so the
  // first tick already ends the rise.
  state.finishPlaces = {};
  platform.showScreen(Screen::Results);
  platform.tick();
  EXPECT_TRUE(rules.comVisible);
  EXPECT_EQ(rules.nam.captions[0], "文");
}
