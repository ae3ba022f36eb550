// The life of screens and their timers, and the title screen's two buttons.
#include <gtest/gtest.h>

#include "shell/game.h"
#include "shell/screens.h"
#include "support/fake_platform.h"

namespace {
// A screen that records what happens to it.
struct Probe : ScreenRules {
  int resets = 0, loads = 0, unloads = 0, fast = 0, slow = 0;
  TimerControl fastTimer{1, true};
  TimerControl slowTimer{1000, true};
  std::function<void()> onFast;
  void reset() override {
    ++resets;
    fastTimer = {1, true};
    slowTimer = {1000, true};
  }
  void load() override { ++loads; }
  void unloaded() override { ++unloads; }
  std::vector<TimerBinding> timers() override {
    return {{&fastTimer,
             [this] {
               ++fast;
               if (onFast) onFast();
             }},
            {&slowTimer, [this] { ++slow; }}};
  }
};
}  // namespace

TEST(ScreenTable, LoadsOnceShowsAgainAndReloadsAfterClosing) {
  ScreenTable table;
  Probe p;
  table.add(Screen::Form2, &p);
  table.loadHidden(Screen::Form2);
  EXPECT_TRUE(table.loaded(Screen::Form2));
  EXPECT_FALSE(table.visible(Screen::Form2));
  table.show(Screen::Form2);  // a hidden screen is only shown
  EXPECT_EQ(p.loads, 1);
  EXPECT_TRUE(table.visible(Screen::Form2));
  table.show(Screen::Form2);
  EXPECT_EQ(p.loads, 1);
  table.unload(Screen::Form2);
  EXPECT_EQ(p.unloads, 1);
  EXPECT_FALSE(table.loaded(Screen::Form2));
  table.show(Screen::Form2);
  EXPECT_EQ(p.resets, 2);
  EXPECT_EQ(p.loads, 2);
}

TEST(ScreenTable, TimersFireAtTheirIntervalOnly64TimesASecond) {
  ScreenTable table;
  Probe p;
  table.add(Screen::Form4, &p);
  table.show(Screen::Form4);
  for (int i = 0; i < 63; ++i) table.pulse();
  EXPECT_EQ(p.fast, 63);
  EXPECT_EQ(p.slow, 0);
  table.pulse();
  EXPECT_EQ(p.slow, 1);  // 1000 ms is 64 ticks of 15.625 ms
  p.slowTimer.setEnabled(false);
  p.slowTimer.setEnabled(true);  // switching a timer on restarts its count
  for (int i = 0; i < 63; ++i) table.pulse();
  EXPECT_EQ(p.slow, 1);
  table.pulse();
  EXPECT_EQ(p.slow, 2);
}

TEST(ScreenTable, AScreenClosedInATickFiresNoMoreAndANewOneWaitsForTheNext) {
  ScreenTable table;
  Probe race, results;
  table.add(Screen::Form4, &race);
  table.add(Screen::Form5, &results);
  table.show(Screen::Form4);
  race.onFast = [&] {
    table.unload(Screen::Form4);
    table.show(Screen::Form5);
  };
  race.slowTimer.elapsedMs = 990;  // would be due in this tick
  table.pulse();
  EXPECT_EQ(race.fast, 1);
  EXPECT_EQ(race.slow, 0);
  EXPECT_EQ(results.fast, 0);
  table.pulse();
  EXPECT_EQ(results.fast, 1);
}

TEST(ScreenTable, HandlersNeverOverlapAndEndStopsEverything) {
  ScreenTable table;
  Probe p;
  table.add(Screen::Form2, &p);
  table.show(Screen::Form2);
  int inner = 0;
  table.dispatch([&] {
    table.pulse();  // a tick while a handler (or its message box) runs is skipped
    table.dispatch([&] { ++inner; });
  });
  EXPECT_EQ(p.fast, 0);
  EXPECT_EQ(inner, 0);
  table.end();
  EXPECT_FALSE(table.loaded(Screen::Form2));
  EXPECT_EQ(p.unloads, 0);  // no handler runs at the end
  table.show(Screen::Form2);
  table.pulse();
  EXPECT_EQ(p.loads, 1);
  EXPECT_EQ(p.fast, 0);
}

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.addScreens(platform.screens);
    game.start();
  }
  FakePlatform platform;
  SilentPlayer player;
  Game game{platform, player};
};

TEST_F(TitleTest, StartsOnTheTitleAloneWithAnEmptyPurse) {
  EXPECT_TRUE(platform.screens.visible(Screen::Form1));
  for (Screen s : {Screen::Form2, Screen::Form3, Screen::Form4, Screen::Form5, Screen::Form6})
    EXPECT_FALSE(platform.screens.loaded(s));
  EXPECT_EQ(game.state.purse, 0);
}

TEST_F(TitleTest, PlayGameFillsThePurseAndOpensTheDeskBeforeClosing) {
  bool deskOpenWhenTitleClosed = false;
  struct Watch : ScreenRules {
    std::function<void()> f;
    void reset() override {}
    void unloaded() override { f(); }
  } watch;
  watch.f = [&] { deskOpenWhenTitleClosed = platform.screens.visible(Screen::Form2); };
  platform.screens.add(Screen::Form1, &watch);
  platform.click([&] { game.form1.command1Click(); });
  EXPECT_EQ(game.state.purse, 10000);
  EXPECT_TRUE(deskOpenWhenTitleClosed);
  EXPECT_FALSE(platform.screens.loaded(Screen::Form1));
  EXPECT_TRUE(platform.screens.visible(Screen::Form2));
}

TEST_F(TitleTest, DecliningAtTheStartWarnsThenEnds) {
  platform.click([&] { game.form1.command2Click(); });
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, "突然止めるんじゃない！");
  EXPECT_EQ(platform.boxes[0].title, "･･････････････");
  EXPECT_EQ(platform.boxes[0].style, BoxStyle::OkWarning);
  EXPECT_TRUE(platform.ended);
  EXPECT_FALSE(platform.screens.loaded(Screen::Form1));
}

TEST_F(TitleTest, DecliningWithAPurseEndsWithoutABox) {
  game.state.purse = 10000;  // as after a restart
  platform.click([&] { game.form1.command2Click(); });
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_TRUE(platform.ended);
}
