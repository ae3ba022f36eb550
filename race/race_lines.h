// What the race says to a screen reader: the countdown, the leader, the falls of the racers
// the player backed, and each finish as it happens.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/game_state.h"

// "3枠 森 和茂": a racer as the race names it aloud (the roster's double blank made single).
std::string racerSpoken(const GameState& state, int slot);
// The countdown as it reaches n: "4" … "1"; 0 is silent; below it the start.
std::string countdownLine(int32_t n);
// "1着 3枠 森 和茂".
std::string finishLine(const GameState& state, int slot, int place);
// "転倒 3枠 森 和茂".
std::string fallLine(const GameState& state, int slot);
// "先頭 3枠 森 和茂".
std::string leaderLine(const GameState& state, int slot);
// The racer is on the ticket: the win bracket or one of the quinella brackets.
bool backed(const GameState& state, int slot);

// Who leads, said when it changes but at most once a second of race steps, so a close race
// does not flood the reader. Leaders are only told until the first finish.
class LeaderWatch {
 public:
  static constexpr int kGapSteps = 64;  // one second at 64 steps a second

  void reset() { *this = LeaderWatch(); }
  // One race step, with the racers' left edges after it; the slot to tell, or -1.
  int step(const std::array<float, 6>& lefts, bool anyFinished);
  int told() const { return told_; }

 private:
  int told_ = -1;
  int stepsSinceLine_ = 0;
};
