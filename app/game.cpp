// The whole game without a window.
#include "shell/game.h"

Game::Game(Platform& p, MediaPlayer& player)
    : platform(p),
      form1(state, p),
      form2(state, p),
      form3(state, p),
      form4(state, p, player),
      form5(state, p),
      form6(state, p) {}

void Game::addScreens(ScreenTable& table) {
  table.add(Screen::Form1, &form1);
  table.add(Screen::Form2, &form2);
  table.add(Screen::Form3, &form3);
  table.add(Screen::Form4, &form4);
  table.add(Screen::Form5, &form5);
  table.add(Screen::Form6, &form6);
}
