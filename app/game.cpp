// The whole game without a window.
#include "app/game.h"

void Game::addScreens(ScreenTable& table) {
#define PERUKINA_ADD_SCREEN(type, folder) table.add(Screen::type, &folder);
  PERUKINA_SCREEN_LIST(PERUKINA_ADD_SCREEN)
#undef PERUKINA_ADD_SCREEN
}
