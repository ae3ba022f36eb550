// The whole game on the test double, already past the title: the desk is open with a fresh
// purse, as after "Ｐｌａｙ　Ｇａｍｅ".
#pragma once

#include "app/game.h"
#include "core/mediaplayer.h"
#include "support/fake_platform.h"

struct HeadlessGame {
  HeadlessGame() {
    game.addScreens(platform.screens());
    game.start();
    platform.click([this] { game.title.startGame(); });
  }

  FakePlatform platform;
  SilentPlayer player;
  Game game{platform, player};
};
