// The help screen's window.
#pragma once

#include "help/help.h"
#include "qt/screen_window_qt.h"

// Shows the help document read-only and hands the button, Escape and close requests to HelpRules,
// which must outlive the window.
class QPushButton;
class QTextEdit;

class HelpWindow : public ScreenWindow {
 public:
  HelpWindow(HelpRules& rules, ScreenTable& screens);

 protected:
  void closeRequested() override;
  bool escapePressed() override;

 private:
  HelpRules& rules_;
  QPushButton* command1_;
  QTextEdit* richTextBox1_;
};
