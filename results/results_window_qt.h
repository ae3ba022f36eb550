// The result screen's window.
#pragma once

#include <array>
#include <string>

#include "results/results.h"
#include "shell/formview_qt.h"

class QLabel;
class QPushButton;
class QTextEdit;
class ResultSurface;

class Form5 : public FormView {
 public:
  Form5(ResultRules& rules, ScreenTable& screens);
  void refresh() override;

 private:
  ResultRules& rules_;
  ResultSurface* surface_;
  QTextEdit* text1_;
  QPushButton* com_;
  std::string shownText_;
};
