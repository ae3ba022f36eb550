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
#define PERUKINA_ADD_SCREEN(type, folder) table.add(Screen::type, &folder);
  PERUKINA_SCREEN_LIST(PERUKINA_ADD_SCREEN)
#undef PERUKINA_ADD_SCREEN
}
