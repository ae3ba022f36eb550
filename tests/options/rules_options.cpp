// The options screen without a window: the thumb, the copy step, leaving.
#include <gtest/gtest.h>

#include "options/options.h"
#include "support/fake_platform.h"

namespace {

struct Blank : ScreenRules {
  void reset() override {}
};

struct OptionsScreen : ::testing::Test {
  FakePlatform platform;
  GameState state;
  Blank desk;
  OptionsRules options{state, platform};

  void SetUp() override {
    platform.screens().add(Screen::Desk, &desk);
    platform.screens().add(Screen::Options, &options);
    platform.showScreen(Screen::Desk);
  }
  // As the desk's "おぷしょん" does it.
  void open() {
    platform.showScreen(Screen::Options);
    platform.setScreenEnabled(Screen::Desk, false);
  }
  void leave() {
    platform.click([&] { options.closeOptions(); });
  }
};

TEST_F(OptionsScreen, FirstOpeningStartsAtZero) {
  open();
  EXPECT_EQ(options.hsValue, 0);
  EXPECT_EQ(options.label2, "回");
  platform.tick();
  EXPECT_EQ(options.label2, "0回");
  EXPECT_EQ(state.scrollRepeat, 0);
}

TEST_F(OptionsScreen, ValueIsCopiedEveryTickAndKeptForTheNextOpening) {
  for (int value : {12, 50, 0}) {
    open();
    options.setHsValue(value);
    platform.tick();
    EXPECT_EQ(state.scrollRepeat, value);
    EXPECT_EQ(options.label2, std::to_string(value) + "回");

    leave();
    EXPECT_FALSE(platform.screens().loaded(Screen::Options));
    EXPECT_TRUE(platform.screens().enabled(Screen::Desk));
    EXPECT_EQ(state.scrollRepeat, value);

    open();  // the thumb where it was left; the label as laid out until the first tick
    EXPECT_EQ(options.hsValue, value);
    EXPECT_EQ(options.label2, "回");
    platform.tick();
    EXPECT_EQ(options.label2, std::to_string(value) + "回");
    leave();
  }
}

TEST_F(OptionsScreen, CopyHappensWhileTheBarMovesAndCannotBeUndone) {
  state.scrollRepeat = 7;
  open();
  EXPECT_EQ(options.hsValue, 7);
  options.setHsValue(8);
  EXPECT_EQ(state.scrollRepeat, 7);  // not before the tick
  platform.tick();
  options.setHsValue(9);
  platform.tick();
  EXPECT_EQ(state.scrollRepeat, 9);
  leave();
  platform.tick(3);  // the closed screen's timer is gone with it
  EXPECT_EQ(state.scrollRepeat, 9);
}

TEST_F(OptionsScreen, BarStaysInsideItsRange) {
  open();
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 0}, {50, 50}, {51, 50}, {1 << 30, 50}};
  for (auto [given, held] : cases) {
    options.setHsValue(given);
    platform.tick();
    EXPECT_EQ(options.hsValue, held) << given;
    EXPECT_EQ(state.scrollRepeat, held) << given;
  }
}

}  // namespace
