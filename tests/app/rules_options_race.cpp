// The option set on the options screen reaches the next race's scroll bursts.
#include <gtest/gtest.h>

#include "support/headless_game.h"

TEST(OptionsThenRace, FiftyScrollsFiftyOneMovesPerBurst) {
  HeadlessGame headless;
  FakePlatform& platform = headless.platform;
  Game& game = headless.game;
  platform.click([&] { game.desk.openOptions(); });
  EXPECT_FALSE(platform.screens().enabled(Screen::Desk));
  game.options.hsValue = 50;  // the player drags the thumb to the right end
  platform.tick();
  EXPECT_EQ(game.state.scrollRepeat, 50);
  EXPECT_EQ(game.options.label2, "50回");
  platform.click([&] { game.options.closeOptions(); });
  EXPECT_TRUE(platform.screens().enabled(Screen::Desk));

  platform.tick();
  platform.click([&] { game.desk.watchRace(); });
  ASSERT_TRUE(platform.screens().visible(Screen::Race));
  platform.tick(64 * 5);  // the countdown
  // Run until the first burst: the track moves 51 x 90 twips in that one step.
  float before = game.race.controls.image2Left;
  for (int step = 0; step < 2000 && game.race.controls.image2Left == before; ++step) {
    before = game.race.controls.image2Left;
    platform.tick();
  }
  const float moved = before - game.race.controls.image2Left;
  EXPECT_GT(moved, 0);
  EXPECT_EQ(static_cast<int>(moved) % (51 * 90), 0) << moved;
}
