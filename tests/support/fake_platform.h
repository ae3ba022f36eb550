// The test double of the platform: scripted random numbers, recorded and answered message
// boxes, counted beeps, and timers that a test advances tick by tick.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/platform.h"
#include "core/random.h"
#include "core/screens.h"

class FakePlatform : public ScreenPlatform {
 public:
  struct Box {
    std::string text;
    BoxStyle style;
    std::string title;  // the program's own title when none was given
  };

  // Random numbers handed out in this order; after the script, a fixed-seed sequence.
  void script(std::vector<float> numbers) {
    randoms_.insert(randoms_.end(), numbers.begin(), numbers.end());
  }
  size_t scriptLeft() const { return randoms_.size(); }
  // Answers for the next Yes/No boxes (the others are answered OK); Yes when none is queued.
  void answer(BoxAnswer a) { answers_.push_back(a); }

  std::vector<Box> boxes;
  int beeps = 0;
  int reseeds = 0;
  int randomsDrawn = 0;
  bool ended = false;
  std::string folder = "/nonexistent/perukina";
  struct Said {
    std::string line;
    Speech kind;
  };
  std::vector<Said> said;  // what a screen reader would have been told, in order

  // Advances the timers by n platform ticks (15.625 ms each), without waiting.
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) screens_.pulse();
  }
  // Runs a click or a menu command as the platform would.
  template <typename F>
  void click(F&& handler) {
    screens_.dispatch(handler);
  }

  BoxAnswer messageBox(const std::string& text, BoxStyle style,
                       const std::optional<std::string>& title) override;
  float nextRandom() override;
  void reseedRandom() override { ++reseeds; }
  void beep() override { ++beeps; }
  void endProgram() override {
    ended = true;
    screens_.end();
  }
  std::string programFolder() override { return folder; }
  void say(const std::string& line, Speech kind) override { said.push_back({line, kind}); }

 private:
  std::deque<float> randoms_;
  std::deque<BoxAnswer> answers_;
  RandomSource fallback_{12345};
};
