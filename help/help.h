// The help screen: the built-in help document beside the desk, and the ways to close it.
#pragma once

#include "extras/rtfreader.h"
#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/screens.h"

class HelpRules : public ScreenRules {
 public:
  // Nothing on this screen touches the game state.
  HelpRules(Module1& /*state*/, Platform& platform) : platform_(platform) {}

  // The layout holds nothing that changes: the document comes whole with every load.
  void reset() override {}

  // The help document as RichTextBox1 shows it, read once for the whole run.
  static const rtf::Document& document();

  void command1Click();     // "戻ります"
  void closeButtonClick();  // the window's close button: the same

 private:
  Platform& platform_;
};
