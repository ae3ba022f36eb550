// The race screen's window: the whole race painted by one widget from the rules' controls.
#pragma once

#include "qt/screen_window_qt.h"
#include "race/race.h"

class RaceCanvas;

class RaceWindow : public ScreenWindow {
 public:
  RaceWindow(RaceRules& rules, ScreenTable& screens);
  // Repaints once when anything the race shows has changed since the last paint.
  void refresh() override;

 private:
  RaceRules& rules_;
  RaceCanvas* canvas_;
};
