// The options screen.
#include "options/options.h"

#include <algorithm>

#include "core/numbers.h"
#include "options/options_layout.h"

void OptionsRules::reset() {
  hsValue = 0;
  label2 = "回";
  timer1 = TimerControl{1, true};
}

// The thumb stands where the player left it last time.
void OptionsRules::load() {
  setHsValue(state_.scrollRepeat);
}

void OptionsRules::setHsValue(int value) {
  static const layout::Control& bar = optionsLayout().control("HS");
  hsValue = std::clamp(value, bar.min, bar.max);
}

// The value is taken over while the bar moves, not on leaving: there is no cancel.
void OptionsRules::copySetting() {
  state_.scrollRepeat = hsValue;
  label2 = formatNumber(state_.scrollRepeat) + "回";
}

void OptionsRules::closeOptions() {
  platform_.unloadScreen(Screen::Options);
  platform_.setScreenEnabled(Screen::Desk, true);
}
