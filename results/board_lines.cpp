// What the result board says to a screen reader.
#include "results/board_lines.h"

#include "core/numbers.h"
#include "results/resultboard.h"

namespace {
// The board spaces its columns with double blanks; one is enough to hear.
std::string singleBlanks(std::string text) {
  for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at)) {
    text.erase(at, 1);
  }
  return text;
}
}  // namespace

std::vector<std::string> boardLines(const GameState& state) {
  // The money first: the race itself has just been heard finish by finish.
  std::vector<std::string> lines{"払い戻し " + formatNumber(state.lastPayout) + "円",
                                 "残金 " + formatNumber(state.purse) + "円"};
  for (int place = 1; place <= 6; ++place) {
    for (int slot = 0; slot < 6; ++slot) {
      if (state.finishPlaces[slot] == place) {
        lines.push_back(singleBlanks(resultLine(state, slot, place)));
        break;
      }
    }
  }
  return lines;
}
