// The option set on the options screen reaches the next race's scroll bursts.
#include <gtest/gtest.h>

#include "support/headless_game.h"

TEST(OptionsThenRace, FiftyScrollsFiftyOneMovesPerBurst) {
  HeadlessGame headless;
  FakePlatform& platform = headless.platform;
  Game& game = headless.game;
  platform.click([&] { game.form2.opClick(); });
  EXPECT_FALSE(platform.screens.enabled(Screen::Form2));
  game.form6.hsValue = 50;  // the player drags the thumb to the right end
  platform.tick();
  EXPECT_EQ(game.state.scrollRepeat, 50);
  EXPECT_EQ(game.form6.label2, "50回");
  platform.click([&] { game.form6.command1Click(); });
  EXPECT_TRUE(platform.screens.enabled(Screen::Form2));

  platform.tick();
  platform.click([&] { game.form2.com3Click(); });
  ASSERT_TRUE(platform.screens.visible(Screen::Form4));
  platform.tick(64 * 5);  // the countdown
  // Run until the first burst: the track moves 51 x 90 twips in that one step.
  float before = game.form4.controls.image2Left;
  for (int step = 0; step < 2000 && game.form4.controls.image2Left == before; ++step) {
    before = game.form4.controls.image2Left;
    platform.tick();
  }
  const float moved = before - game.form4.controls.image2Left;
  EXPECT_GT(moved, 0);
  EXPECT_EQ(static_cast<int>(moved) % (51 * 90), 0) << moved;
}
