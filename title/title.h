// The title screen: a fresh purse and the desk, or the end of the program.
#pragma once

#include "core/game_state.h"
#include "core/platform.h"
#include "core/screens.h"
#include "title/title_layout.h"

class TitleRules : public ScreenRules {
 public:
  TitleRules(GameState& state, Platform& platform) : state_(state), platform_(platform) {}

  void reset() override {}
  // "Ｐｌａｙ　Ｇａｍｅ"
  void startGame();
  // "したくない"
  void declineGame();

  const layout::Form* layout() const override { return &titleLayout(); }
  ControlBindings bindings() override {
    ControlBindings b;
    b.on<&TitleRules::startGame>("Command1", this);
    b.on<&TitleRules::declineGame>("Command2", this);
    return b;
  }

 private:
  GameState& state_;
  Platform& platform_;
};
