// The help screen's window.
#pragma once

#include "extras/help.h"
#include "shell/formview_qt.h"

class QPushButton;
class QTextEdit;

class Form3 : public FormView {
 public:
  Form3(HelpRules& rules, ScreenTable& screens);

 protected:
  void closeRequested() override;

 private:
  HelpRules& rules_;
  QPushButton* command1_;
  QTextEdit* richTextBox1_;
};
