// The desk's window: the bracket frames, the bet buttons and panels, the menu bar.
#pragma once

#include <array>
#include <string>

#include "desk/desk.h"
#include "qt/screen_window_qt.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QGroupBox;

class DeskWindow : public ScreenWindow {
 public:
  DeskWindow(DeskRules& rules, ScreenTable& screens);
  void refresh() override;

 private:
  // A bet box and the text it last showed, so a refresh touches it only on a change.
  struct BetBox {
    QLineEdit* edit = nullptr;
    std::string* text = nullptr;
    std::string shown;
  };
  QLineEdit* betBox(QWidget* panel, const layout::Control& c, std::string* text);
  void clicked(QPushButton* button, void (DeskRules::*handler)());
  void run(void (DeskRules::*handler)());

  DeskRules& rules_;
  QPlainTextEdit* text1_ = nullptr;
  QWidget* purseStop_ = nullptr;
  std::string text1Shown_;
  std::array<QLineEdit*, DeskRules::kText2Slots> text2_{};
  std::array<std::string, DeskRules::kText2Slots> text2Shown_{};
  std::array<QGroupBox*, 6> brackets_{};
  QPushButton* com1_ = nullptr;
  QPushButton* com2_ = nullptr;
  QPushButton* com3_ = nullptr;
  std::array<QGroupBox*, 2> tan_{};
  std::array<BetBox, 5> bets_{};
};
