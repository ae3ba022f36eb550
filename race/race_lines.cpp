// What the race says to a screen reader.
#include "race/race_lines.h"

#include "core/numbers.h"

std::string racerSpoken(const GameState& state, int slot) {
  std::string name = state.racerNames[slot];
  for (size_t at = name.find("  "); at != std::string::npos; at = name.find("  ", at)) {
    name.erase(at, 1);
  }
  return std::to_string(slot + 1) + "枠 " + name;
}

std::string countdownLine(int32_t n) {
  if (n < 0) return "スタート";
  if (n == 0) return "";
  return std::to_string(n);
}

std::string finishLine(const GameState& state, int slot, int place) {
  return std::to_string(place) + "着 " + racerSpoken(state, slot);
}

std::string fallLine(const GameState& state, int slot) {
  return "転倒 " + racerSpoken(state, slot);
}

std::string leaderLine(const GameState& state, int slot) {
  return "先頭 " + racerSpoken(state, slot);
}

bool backed(const GameState& state, int slot) {
  const double bracket = slot + 1;
  const auto& t = state.betTicket;
  return t[ticket::winBracket] == bracket || t[ticket::quinellaBracketA] == bracket ||
         t[ticket::quinellaBracketB] == bracket;
}

int LeaderWatch::step(const std::array<float, 6>& lefts, bool anyFinished) {
  ++stepsSinceLine_;
  if (anyFinished) return -1;
  // The one furthest ahead; a tie for the lead keeps whoever was told, or names nobody.
  int leader = -1;
  float best = 0;
  bool tie = false;
  for (int k = 0; k < 6; ++k) {
    if (leader < 0 || lefts[k] > best) {
      leader = k;
      best = lefts[k];
      tie = false;
    } else if (lefts[k] == best) {
      tie = true;
    }
  }
  if (tie || leader == told_ || stepsSinceLine_ < kGapSteps) return -1;
  told_ = leader;
  stepsSinceLine_ = 0;
  return leader;
}
