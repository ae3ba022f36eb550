// The title screen's window.
#pragma once

#include "qt/screen_window_qt.h"
#include "title/title.h"

class TitleWindow : public ScreenWindow {
 public:
  TitleWindow(TitleRules& rules, ScreenTable& screens);
};
