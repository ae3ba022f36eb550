// The title screen.
#include "title/title.h"

void TitleRules::startGame() {
  state_.purse = 10000;
  platform_.showScreen(Screen::Desk);
  platform_.unloadScreen(Screen::Title);
}

void TitleRules::declineGame() {
  // The purse is 0 only before the first game of the run.
  if (state_.purse == 0) {
    platform_.messageBox("突然止めるんじゃない！", BoxStyle::OkWarning, "･･････････････");
  }
  platform_.endProgram();
}
