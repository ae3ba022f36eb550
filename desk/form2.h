// The desk's window.
#pragma once

#include "desk/desk.h"
#include "shell/formview_qt.h"

// Presents the desk rules in a window built on FormView.
class Form2 : public FormView {
 public:
  Form2(DeskRules& rules, ScreenTable& screens);
};
