// The whole game without a window.
#include "app/game.h"

Game::Game(Platform& p, MediaPlayer& player)
    : platform(p),
      title(state, p),
      desk(state, p),
      help(state, p),
      race(state, p, player),
      results(state, p),
      options(state, p) {}

void Game::addScreens(ScreenTable& table) {
  table.add(Screen::Title, &title);
  table.add(Screen::Desk, &desk);
  table.add(Screen::Help, &help);
  table.add(Screen::Race, &race);
  table.add(Screen::Results, &results);
  table.add(Screen::Options, &options);
}
