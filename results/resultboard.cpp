// The result lines and the rising board.
#include "results/resultboard.h"

#include "core/numbers.h"

std::string resultLine(const GameState& state, int slot, int place) {
  return std::to_string(place) + "番  " + std::to_string(slot + 1) + "枠  " +
         state.racerNames[slot] + "  " + formatNumber(state.finishTicks[slot] / 10.0);
}

void ResultBoard::reset() {
  captions.fill("文");
  tops.fill(kStartTop);
}

void ResultBoard::list(const GameState& state) {
  int placeSought = 1;
  for (std::string& caption : captions) {
    for (int j = 0; j < 6; ++j) {
      if (state.finishPlaces[j] == placeSought) {
        caption = resultLine(state, j, placeSought);
        ++placeSought;
        break;
      }
    }
  }
}

bool ResultBoard::rise(const GameState& state) {
  int labelsInPlace = 0;
  for (int i = 0; i < 6; ++i) {
    const int p = state.finishPlaces[i];
    // A slot without a place of 1-6 has no label to move; it must not hold the board up.
    if (p < 1 || p > 6) {
      ++labelsInPlace;
      continue;
    }
    int& top = tops[p - 1];
    if (targetLine(p) < top) {
      top -= kStep;
    } else {
      ++labelsInPlace;
    }
  }
  return labelsInPlace >= 6;
}
