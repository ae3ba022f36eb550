// The result screen: the finishing order, the settlement, the rising board and "ＯＫ".
#pragma once

#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/platform.h"
#include "core/screens.h"
#include "results/resultboard.h"
#include "results/results_layout.h"

class ResultsRules : public ScreenRules {
 public:
  ResultsRules(GameState& state, Platform& platform) : state_(state), platform_(platform) {}

  void reset() override;
  void load() override;
  std::vector<TimerBinding> timers() override {
    return {{&timer1, [this] { raiseLines(); }}};
  }

  // The rising step.
  void raiseLines();
  // "ＯＫ": a new desk, then this screen goes.
  void nextRace();

  // The controls as the window shows them.
  ResultBoard nam;          // captions and tops of nam(0..5)
  std::string text1;        // the result text; the player may type over it, nothing reads it
  bool comVisible = false;  // "ＯＫ"
  TimerControl timer1{1, true};

  const layout::Form* layout() const override { return &resultsLayout(); }
  ControlBindings bindings() override;

 private:
  GameState& state_;
  Platform& platform_;
};
