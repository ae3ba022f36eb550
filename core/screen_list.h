// Every screen of the game, once, each as its type name and its folder's name: the screen is
// Screen::Title, its rules TitleRules, its window TitleWindow, its layout titleLayout() and its
// member of Game title, all in the folder title/. The order is the screens' numbers (the page
// counts them from 0) and the order in which their timers fire within one tick. The build reads
// this list too (cmake/Perukina.cmake): adding a screen is its folder and one line here.
#pragma once

#define PERUKINA_SCREEN_LIST(SCREEN) \
  SCREEN(Title, title)               \
  SCREEN(Desk, desk)                 \
  SCREEN(Help, help)                 \
  SCREEN(Race, race)                 \
  SCREEN(Results, results)           \
  SCREEN(Options, options)
