// The result screen: the finishing order, the settlement, the rising board.
#pragma once

#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/screens.h"

class ResultRules : public ScreenRules {
 public:
  ResultRules(Module1& state, Platform& platform) : state_(state), platform_(platform) {}
  void reset() override {}
  void load() override {}

 private:
  Module1& state_;
  Platform& platform_;
};
