// The whole game without a window: the game state and one rules object per screen.
#pragma once

#include "desk/desk.h"
#include "extras/help.h"
#include "extras/options.h"
#include "race/mediaplayer.h"
#include "race/race.h"
#include "results/results.h"
#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/screens.h"
#include "shell/title.h"

struct Game {
  Game(Platform& platform, MediaPlayer& player);

  // Puts every screen into the table, Form1 to Form6.
  void addScreens(ScreenTable& table);
  // Program start: the title screen, nothing else loaded.
  void start() { platform.showScreen(Screen::Form1); }

  Platform& platform;
  Module1 state;
  TitleRules form1;
  DeskRules form2;
  HelpRules form3;
  RaceRules form4;
  ResultRules form5;
  OptionsRules form6;
};
