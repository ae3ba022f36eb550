// The help screen.
#pragma once

#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/screens.h"

// Keeps references to the state and platform, which must outlive it; reset() changes nothing.
class HelpRules : public ScreenRules {
 public:
  HelpRules(Module1& state, Platform& platform) : state_(state), platform_(platform) {}
  void reset() override {}

 private:
  Module1& state_;
  Platform& platform_;
};
