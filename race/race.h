// The race: lanes, countdown, the race step, the music check.
#pragma once

#include "race/mediaplayer.h"
#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/screens.h"

class RaceRules : public ScreenRules {
 public:
  RaceRules(Module1& state, Platform& platform, MediaPlayer& player)
      : state_(state), platform_(platform), player_(player) {}
  void reset() override {}
  void load() override {}

 private:
  Module1& state_;
  Platform& platform_;
  MediaPlayer& player_;
};
