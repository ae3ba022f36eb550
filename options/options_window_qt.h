// The options screen's window.
#pragma once

#include "extras/options.h"
#include "shell/formview_qt.h"

class QLabel;
class QPushButton;
class QScrollBar;

class Form6 : public FormView {
 public:
  Form6(OptionsRules& rules, ScreenTable& screens);
  void refresh() override;

 private:
  void fitLabel2();

  OptionsRules& rules_;
  QPushButton* command1_;
  QScrollBar* hs_;
  QLabel* label2_;
};
