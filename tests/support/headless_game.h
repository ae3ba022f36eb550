// The whole game on the test double, already past the title: the desk is open with a fresh
// purse, as after "Ｐｌａｙ　Ｇａｍｅ".
#pragma once

#include "race/mediaplayer.h"
#include "shell/game.h"
#include "support/fake_platform.h"

struct HeadlessGame {
  HeadlessGame() {
    game.addScreens(platform.screens);
    game.start();
    platform.click([this] { game.form1.command1Click(); });
  }

  FakePlatform platform;
  SilentPlayer player;
  Game game{platform, player};
};
