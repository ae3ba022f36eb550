// The options screen's window.
#pragma once

#include "extras/options.h"
#include "shell/formview_qt.h"

class Form6 : public FormView {
 public:
  Form6(OptionsRules& rules, ScreenTable& screens);
};
