// What the race says to a screen reader.
#include "race/race_lines.h"

#include "core/numbers.h"

std::string countdownLine(int32_t n) {
  if (n < 0) return "スタート";
  if (n == 0) return "";
  return std::to_string(n);
}

namespace {
std::string bracket(int slot) {
  return std::to_string(slot + 1) + "枠";
}
}  // namespace

std::string finishLine(int slot, int place) {
  return std::to_string(place) + "着 " + bracket(slot);
}

std::string fallLine(int slot) {
  return "転倒 " + bracket(slot);
}

std::string leaderLine(int slot) {
  return "先頭 " + bracket(slot);
}

bool backed(const GameState& state, int slot) {
  const double bracket = slot + 1;
  const auto& t = state.betTicket;
  return t[ticket::winBracket] == bracket || t[ticket::quinellaBracketA] == bracket ||
         t[ticket::quinellaBracketB] == bracket;
}

int LeaderWatch::step(const std::array<float, 6>& lefts, const std::array<bool, 6>& running,
                      bool anyFinished, bool nearFinish) {
  ++stepsSinceLine_;
  if (nearFinish) return -1;
  // The one furthest ahead of those still running; in a tie for the lead, whoever was told
  // stays the leader, or else nobody new is named.
  int leader = -1;
  float best = 0;
  bool tie = false;
  for (int k = 0; k < 6; ++k) {
    if (!running[k]) continue;
    if (leader < 0 || lefts[k] > best) {
      leader = k;
      best = lefts[k];
      tie = false;
    } else if (lefts[k] == best) {
      tie = true;
      if (k == told_) leader = k;
    }
  }
  if (leader < 0) return -1;
  const bool news = !tie && !anyFinished && leader != told_ && stepsSinceLine_ >= kGapSteps;
  const bool quietTooLong = stepsSinceLine_ >= kRepeatSteps;
  if (!news && !quietTooLong) return -1;
  told_ = leader;
  stepsSinceLine_ = 0;
  return leader;
}
