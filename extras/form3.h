// The help screen's window.
#pragma once

#include "extras/help.h"
#include "shell/formview_qt.h"

class Form3 : public FormView {
 public:
  Form3(HelpRules& rules, ScreenTable& screens);
};
