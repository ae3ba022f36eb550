// The title screen: a fresh purse and the desk, or the end of the program.
#pragma once

#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/screens.h"

class TitleRules : public ScreenRules {
 public:
  TitleRules(Module1& state, Platform& platform) : state_(state), platform_(platform) {}

  void reset() override {}
  // "Ｐｌａｙ　Ｇａｍｅ"
  void command1Click();
  // "したくない"
  void command2Click();

 private:
  Module1& state_;
  Platform& platform_;
};
