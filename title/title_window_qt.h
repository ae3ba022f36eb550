// The title screen's window.
#pragma once

#include "shell/formview_qt.h"
#include "shell/title.h"

class Form1 : public FormView {
 public:
  Form1(TitleRules& rules, ScreenTable& screens);
};
