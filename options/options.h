// The options screen: how far one scroll burst carries the race view.
#pragma once

#include <string>

#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/screens.h"

class OptionsRules : public ScreenRules {
 public:
  OptionsRules(Module1& state, Platform& platform) : state_(state), platform_(platform) {}

  // The range of the scroll bar HS.
  static constexpr int kHsMin = 0;
  static constexpr int kHsMax = 50;

  // The controls as the window shows them.
  int hsValue = 0;            // HS; the view writes the bar's value in as it moves
  std::string label2 = "回";  // Label2
  TimerControl timer1{1, true};

  void reset() override;
  void load() override;
  std::vector<TimerBinding> timers() override {
    return {{&timer1, [this] { timer1Tick(); }}};
  }

  // What a scroll bar takes: a value inside its range.
  void setHsValue(int value);
  void timer1Tick();     // the copy step
  void command1Click();  // "もういいよ"

 private:
  Module1& state_;
  Platform& platform_;
};
