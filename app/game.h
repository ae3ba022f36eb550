// The whole game without a window: the game state and one rules object per screen.
#pragma once

#include "core/game_state.h"
#include "core/mediaplayer.h"
#include "core/platform.h"
#include "core/screens.h"
#include "desk/desk.h"
#include "help/help.h"
#include "options/options.h"
#include "race/race.h"
#include "results/results.h"
#include "title/title.h"

struct Game {
  Game(Platform& p, MediaPlayer& music) : platform(p), player(music) {}

  // Puts every screen into the table, in the order of core/screen_list.h.
  void addScreens(ScreenTable& table);
  // Program start: the title screen, nothing else loaded.
  void start() { platform.showScreen(Screen::Title); }

  Platform& platform;
  MediaPlayer& player;
  GameState state;
  // One member a screen, named as its folder; a new screen is one more line here.
  TitleRules title{state, platform};
  DeskRules desk{state, platform};
  HelpRules help{state, platform};
  RaceRules race{state, platform, player};
  ResultsRules results{state, platform};
  OptionsRules options{state, platform};
};
