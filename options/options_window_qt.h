// The options screen's window.
#pragma once

#include "options/options.h"
#include "qt/screen_window_qt.h"

// Builds on ScreenWindow, overriding its refresh and Escape hooks, and holds the rules by
// reference, so they must outlive the window.
class QLabel;
class QPushButton;
class QScrollBar;

class OptionsWindow : public ScreenWindow {
 public:
  OptionsWindow(OptionsRules& rules, ScreenTable& screens);
  void refresh() override;

 protected:
  bool escapePressed() override;

 private:
  void fitLabel2();

  OptionsRules& rules_;
  QPushButton* command1_;
  QScrollBar* hs_;
  QLabel* label2_;
};
