// The race screen's window: the whole race painted by one widget from the rules' controls.
#pragma once

#include "race/race.h"
#include "shell/formview_qt.h"

class RaceCanvas;

class Form4 : public FormView {
 public:
  Form4(RaceRules& rules, ScreenTable& screens);
  // Repaints once when anything the race shows has changed since the last paint.
  void refresh() override;

 private:
  RaceRules& rules_;
  RaceCanvas* canvas_;
};
