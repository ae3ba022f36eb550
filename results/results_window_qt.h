// The result screen's window.
#pragma once

#include <array>
#include <string>

#include "qt/screen_window_qt.h"
#include "results/results.h"

// Mirrors ResultsRules in widgets; refresh rewrites the text box only when the rules' text differs
// from shownText_, so typing outlasts other refreshes.
class QLabel;
class QPushButton;
class QTextEdit;
class ResultSurface;

class ResultsWindow : public ScreenWindow {
 public:
  ResultsWindow(ResultsRules& rules, ScreenTable& screens);
  void refresh() override;

 private:
  ResultsRules& rules_;
  ResultSurface* surface_;
  QTextEdit* text1_;
  QPushButton* com_;
  std::string shownText_;
};
