// The help screen: the built-in help document beside the desk, and the ways to close it.
#pragma once

#include "core/game_state.h"
#include "core/platform.h"
#include "core/screens.h"
#include "help/help_layout.h"
#include "help/rtfreader.h"

class HelpRules : public ScreenRules {
 public:
  // Nothing on this screen touches the game state.
  HelpRules(GameState& /*state*/, Platform& platform) : platform_(platform) {}

  // The layout holds nothing that changes: the document comes whole with every load.
  void reset() override {}

  // The help document as RichTextBox1 shows it, read once for the whole run.
  static const rtf::Document& document();

  void closeHelp();      // "戻ります"
  void closeByButton();  // the window's close button: the same

  const layout::Form* layout() const override { return &helpLayout(); }
  ControlBindings bindings() override {
    ControlBindings b;
    b.on<&HelpRules::closeHelp>("Command1", this);
    b.on<&HelpRules::closeByButton>("close", this);
    return b;
  }

 private:
  Platform& platform_;
};
