// The options screen: how far one scroll burst carries the race view.
#pragma once

#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/screens.h"

class OptionsRules : public ScreenRules {
 public:
  OptionsRules(Module1& state, Platform& platform) : state_(state), platform_(platform) {}
  void reset() override {}

 private:
  Module1& state_;
  Platform& platform_;
};
