// The result screen: the finishing order, the settlement, the rising board and "ＯＫ".
#pragma once

#include <string>
#include <vector>

#include "results/resultboard.h"
#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/screens.h"

class ResultRules : public ScreenRules {
 public:
  ResultRules(Module1& state, Platform& platform) : state_(state), platform_(platform) {}

  void reset() override;
  void load() override;
  std::vector<TimerBinding> timers() override {
    return {{&timer1, [this] { timer1Tick(); }}};
  }

  // The rising step.
  void timer1Tick();
  // "ＯＫ": a new desk, then this screen goes.
  void comClick();

  // The controls as the window shows them.
  ResultBoard nam;          // captions and tops of nam(0..5)
  std::string text1;        // the result text; the player may type over it, nothing reads it
  bool comVisible = false;  // "ＯＫ"
  TimerControl timer1{1, true};

 private:
  Module1& state_;
  Platform& platform_;
};
