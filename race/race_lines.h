// What the race says to a screen reader: the countdown, the leader, the falls of the racers
// the player backed, and each finish as it happens. A reader queues every line and a voice
// takes its time over each, so the race's lines name the bracket alone (the board names the
// racers) and go quiet as the front runner nears the line, so that each finish is said as it
// happens rather than behind older news.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/game_state.h"

// The countdown as it reaches n: "4" … "1"; 0 is silent; below it the start.
std::string countdownLine(int32_t n);
// "1着 3枠".
std::string finishLine(int slot, int place);
// "転倒 3枠".
std::string fallLine(int slot);
// "先頭 3枠".
std::string leaderLine(int slot);
// The racer is on the ticket: the win bracket or one of the quinella brackets.
bool backed(const GameState& state, int slot);

// How near the finish line the front runner is when the race goes quiet for the finishes:
// about a second of running at 64 steps a second.
inline constexpr float kQuietDistance = 4500;

// Who leads, said when it changes but at most once in two seconds of race lines, so a close
// race does not flood the reader; and said again after three seconds with no line at all, so a
// listener never waits long to know the race goes on. After the first finish only the second
// kind is left, for the racers still running; near the finish line, neither. The falls of
// backed racers share the same two seconds and give way to the leader.
class LeaderWatch {
 public:
  static constexpr int kGapSteps = 128;     // two seconds at 64 steps a second
  static constexpr int kRepeatSteps = 192;  // three seconds

  void reset() { *this = LeaderWatch(); }
  // One race step, with the racers' left edges after it and which still run; the slot to
  // tell, or -1.
  int step(const std::array<float, 6>& lefts, const std::array<bool, 6>& running, bool anyFinished,
           bool nearFinish);
  // Some other line of the race was said in this step.
  void heard() { stepsSinceLine_ = 0; }
  // Whether a passing line of another kind (a fall) may be said now.
  bool mayTell(bool nearFinish) const { return !nearFinish && stepsSinceLine_ >= kGapSteps; }
  int told() const { return told_; }

 private:
  int told_ = -1;
  int stepsSinceLine_ = 0;
};
