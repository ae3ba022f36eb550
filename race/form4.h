// The race screen's window.
#pragma once

#include "race/race.h"
#include "shell/formview_qt.h"

class Form4 : public FormView {
 public:
  Form4(RaceRules& rules, ScreenTable& screens);
};
