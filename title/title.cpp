// The title screen.
#include "shell/title.h"

void TitleRules::command1Click() {
  state_.purse = 10000;
  platform_.showScreen(Screen::Form2);
  platform_.unloadScreen(Screen::Form1);
}

void TitleRules::command2Click() {
  // The purse is 0 only before the first game of the run.
  if (state_.purse == 0) {
    platform_.messageBox("突然止めるんじゃない！", BoxStyle::OkWarning, "･･････････････");
  }
  platform_.endProgram();
}
