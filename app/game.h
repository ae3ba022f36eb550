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
  Game(Platform& platform, MediaPlayer& player);

  // Puts every screen into the table, the title to the options.
  void addScreens(ScreenTable& table);
  // Program start: the title screen, nothing else loaded.
  void start() { platform.showScreen(Screen::Title); }

  Platform& platform;
  GameState state;
  TitleRules title;
  DeskRules desk;
  HelpRules help;
  RaceRules race;
  ResultsRules results;
  OptionsRules options;
};
