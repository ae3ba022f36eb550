// The options screen: how far one scroll burst carries the race view.
#pragma once

#include <string>

#include "core/game_state.h"
#include "core/platform.h"
#include "core/screens.h"
#include "options/options_layout.h"

class OptionsRules : public ScreenRules {
 public:
  OptionsRules(GameState& state, Platform& platform) : state_(state), platform_(platform) {}

  // The controls as the window shows them.
  int hsValue = 0;            // HS; the view writes the bar's value in as it moves
  std::string label2 = "回";  // Label2
  TimerControl timer1{1, true};

  void reset() override;
  void load() override;
  std::vector<TimerBinding> timers() override {
    return {{&timer1, [this] { copySetting(); }}};
  }

  // What a scroll bar takes: a value inside its range, as the layout gives it.
  void setHsValue(int value);
  void copySetting();   // the copy step
  void closeOptions();  // "もういいよ"

  const layout::Form* layout() const override { return &optionsLayout(); }
  ControlBindings bindings() override {
    ControlBindings b;
    b.on<&OptionsRules::closeOptions>("Command1", this);
    b.show("HS", Shows::Value, &hsValue);
    b.sets<&OptionsRules::setHsValue>("HS", this);
    b.show("Label2", Shows::Text, &label2);
    return b;
  }

 private:
  GameState& state_;
  Platform& platform_;
};
