// The game on Qt: the platform, the sound, and a window for every screen.
#pragma once

#include <memory>

#include "race/mediaplayer.h"
#include "shell/game.h"
#include "shell/platform_qt.h"

class SoundEngine;

class App {
 public:
  // With no sound engine the game is silent (tests).
  explicit App(SoundEngine* sound);
  ~App();

  Game& game() { return *game_; }
  QtPlatform& platform() { return *platform_; }
  // Shows the title screen and starts the timers.
  void start();

 private:
  FormView* makeView(Screen s);

  SoundEngine* sound_;
  SilentPlayer silent_;
  std::unique_ptr<QtPlatform> platform_;
  std::unique_ptr<Game> game_;
};

// Application-wide set-up that must come once, after QApplication: fonts, icon, desktop id.
void setUpApplication();
