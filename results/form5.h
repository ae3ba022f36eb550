// The result screen's window.
#pragma once

#include "results/results.h"
#include "shell/formview_qt.h"

class Form5 : public FormView {
 public:
  Form5(ResultRules& rules, ScreenTable& screens);
};
