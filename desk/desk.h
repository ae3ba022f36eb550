// The betting desk: the roster draw, the bet panels, the race entry check, the menu.
#pragma once

#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/screens.h"

class DeskRules : public ScreenRules {
 public:
  DeskRules(Module1& state, Platform& platform) : state_(state), platform_(platform) {}
  void reset() override {}
  void load() override {}

 private:
  Module1& state_;
  Platform& platform_;
};
