// Just enough platform for the tools that play the rules without a window: the screen table, a
// random sequence whose reseeds come from a seeded stream (as the game takes one from the
// clock, but repeatable), silence, and boxes counted and answered.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "core/mediaplayer.h"
#include "core/platform.h"
#include "core/random.h"
#include "core/screens.h"

class HeadlessPlatform : public ScreenPlatform {
 public:
  explicit HeadlessPlatform(uint64_t seed = 20240601) : seeds_(seed), random_(seed) {}
  int boxes = 0;

  BoxAnswer messageBox(const std::string&, BoxStyle style,
                       const std::optional<std::string>&) override {
    ++boxes;
    return style == BoxStyle::YesNoQuestion ? BoxAnswer::Yes : BoxAnswer::Ok;
  }
  float nextRandom() override { return random_.next(); }
  void reseedRandom() override { random_.seed(seeds_()); }
  void beep() override {}
  void endProgram() override { screens_.end(); }
  std::string programFolder() override { return "/usr/lib/perukina"; }

 private:
  std::mt19937_64 seeds_;
  RandomSource random_;
};

// Music that, once started, keeps playing: the race step's check finds it playing.
class PlayingPlayer : public MediaPlayer {
 public:
  void setFileName(const std::string&) override {}
  void command(const std::string& name) override {
    if (name == "Play") playing_ = true;
  }
  int mode() override { return playing_ ? kPlaying : 0; }
  void close() override { playing_ = false; }

 private:
  bool playing_ = false;
};
