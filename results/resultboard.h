// The six result lines and the board on which they rise into a ranking, place 1 at the top.
#pragma once

#include <array>
#include <string>

#include "core/game_state.h"

// "1番  3枠  山田  太郎  123.4": place, bracket of the slot, name, finish time in tenths.
std::string resultLine(const GameState& state, int slot, int place);

// The result labels nam(0..5): nam(k) shows place k + 1. Tops are twips, kept exact.
struct ResultBoard {
  static constexpr int kLeft = 360;
  static constexpr int kStartTop = 5520;
  static constexpr int kStep = 100;

  std::array<std::string, 6> captions;
  std::array<int, 6> tops;

  ResultBoard() { reset(); }
  // Back to the layout: all six on one spot at the bottom, showing "文".
  void reset();
  // Captions in place order: for each label the first slot holding the place sought.
  void list(const GameState& state);
  // One rising step: every label below its line moves up one step. True when all six were
  // already in place, before this step moved anything.
  bool rise(const GameState& state);
  // The line a label of place p comes to rest against.
  static int targetLine(int place) { return 1000 + 300 * place; }
};
