// The life of screens and their timers, and the title screen's two buttons.
#include <gtest/gtest.h>

#include "app/game.h"
#include "core/screens.h"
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
    // Assigned in place, so the pointers that timers() hands out stay good across a reset;
    // whatever time had been counted is lost with the old values.
    fastTimer = {1, true};
    slowTimer = {1000, true};
  }
  void load() override { ++loads; }
  void unloaded() override { ++unloads; }
  std::vector<TimerBinding> timers() override {
    return {{&fastTimer,
             [this] {
               // Counted before the callback runs, so a tick in which onFast closes this very
               // screen still shows up in fast.
               ++fast;
               // Most tests leave onFast empty, and calling an empty std::function throws.
               if (onFast) onFast();
             }},
            {&slowTimer, [this] { ++slow; }}};
  }
};
}  // namespace

TEST(ScreenTable, LoadsOnceShowsAgainAndReloadsAfterClosing) {
  ScreenTable table;
  Probe p;
  table.add(Screen::Desk, &p);
  table.loadHidden(Screen::Desk);
  EXPECT_TRUE(table.loaded(Screen::Desk));
  EXPECT_FALSE(table.visible(Screen::Desk));
  table.show(Screen::Desk);  // a hidden screen is only shown
  EXPECT_EQ(p.loads, 1);
  EXPECT_TRUE(table.visible(Screen::Desk));
  table.show(Screen::Desk);
  EXPECT_EQ(p.loads, 1);
  table.unload(Screen::Desk);
  EXPECT_EQ(p.unloads, 1);
  EXPECT_FALSE(table.loaded(Screen::Desk));
  table.show(Screen::Desk);
  // Two loads in the whole test, and two resets with them: showing a screen that is already loaded
  // adds neither.
  EXPECT_EQ(p.resets, 2);
  EXPECT_EQ(p.loads, 2);
}

TEST(ScreenTable, TimersFireAtTheirIntervalOnly64TimesASecond) {
  ScreenTable table;
  Probe p;
  table.add(Screen::Race, &p);
  table.show(Screen::Race);
  // 63 ticks of 15.625 ms make 984.375 ms, just short of the slow timer's 1000. The fast timer's 1
  // ms is far shorter than a tick, yet it fires once a tick and does not catch up.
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
  table.add(Screen::Race, &race);
  table.add(Screen::Results, &results);
  table.show(Screen::Race);
  race.onFast = [&] {
    table.unload(Screen::Race);
    table.show(Screen::Results);
  };
  // Set after show(), because a reset would put a new timer here. 990 + 15.625 is past 1000, so
  // only the closing of the screen keeps slow at 0.
  race.slowTimer.elapsedMs = 990;  // would be due in this tick
  table.pulse();
  EXPECT_EQ(race.fast, 1);
  EXPECT_EQ(race.slow, 0);
  // Results was shown from inside the tick; its timers join in with the next pulse.
  EXPECT_EQ(results.fast, 0);
  table.pulse();
  EXPECT_EQ(results.fast, 1);
}

TEST(ScreenTable, HandlersNeverOverlapAndEndStopsEverything) {
  ScreenTable table;
  Probe p;
  table.add(Screen::Desk, &p);
  table.show(Screen::Desk);
  int inner = 0;
  table.dispatch([&] {
    table.pulse();  // a tick while a handler (or its message box) runs is skipped
    // A nested dispatch is dropped, not put off: inner is still 0 once the outer one has returned.
    table.dispatch([&] { ++inner; });
  });
  EXPECT_EQ(p.fast, 0);
  EXPECT_EQ(inner, 0);
  table.end();
  EXPECT_FALSE(table.loaded(Screen::Desk));
  EXPECT_EQ(p.unloads, 0);  // no handler runs at the end
  table.show(Screen::Desk);
  table.pulse();
  // The one load is from before end(); showing a screen afterwards loads nothing.
  EXPECT_EQ(p.loads, 1);
  EXPECT_EQ(p.fast, 0);
}

class TitleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.addScreens(platform.screens());
    game.start();
  }
  // Members are built in the order written, and game takes the other two in its constructor, so it
  // must stay last.
  FakePlatform platform;
  SilentPlayer player;
  Game game{platform, player};
};

TEST_F(TitleTest, StartsOnTheTitleAloneWithAnEmptyPurse) {
  EXPECT_TRUE(platform.screens().visible(Screen::Title));
  for (Screen s : {Screen::Desk, Screen::Help, Screen::Race, Screen::Results, Screen::Options})
    EXPECT_FALSE(platform.screens().loaded(s));
  EXPECT_EQ(game.state.purse, 0);
}

TEST_F(TitleTest, PlayGameFillsThePurseAndOpensTheDeskBeforeClosing) {
  bool deskOpenWhenTitleClosed = false;
  struct Watch : ScreenRules {
    std::function<void()> f;
    void reset() override {}
    void unloaded() override { f(); }
  } watch;
  watch.f = [&] { deskOpenWhenTitleClosed = platform.screens().visible(Screen::Desk); };
  // A second add for the title puts watch in its place, so the table reports the closing to watch
  // while startGame() still runs on the game's own title.
  platform.screens().add(Screen::Title, &watch);
  platform.click([&] { game.title.startGame(); });
  EXPECT_EQ(game.state.purse, 10000);
  EXPECT_TRUE(deskOpenWhenTitleClosed);
  EXPECT_FALSE(platform.screens().loaded(Screen::Title));
  EXPECT_TRUE(platform.screens().visible(Screen::Desk));
}

TEST_F(TitleTest, DecliningAtTheStartWarnsThenEnds) {
  platform.click([&] { game.title.declineGame(); });
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, "突然止めるんじゃない！");
  EXPECT_EQ(platform.boxes[0].title, "･･････････････");
  EXPECT_EQ(platform.boxes[0].style, BoxStyle::OkWarning);
  EXPECT_TRUE(platform.ended);
  EXPECT_FALSE(platform.screens().loaded(Screen::Title));
}

TEST_F(TitleTest, DecliningWithAPurseEndsWithoutABox) {
  // The purse alone separates this from the test above: at 0 declining brings the warning box,
  // with money it does not.
  game.state.purse = 10000;  // as after a restart
  platform.click([&] { game.title.declineGame(); });
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_TRUE(platform.ended);
}
