// The race: lanes, countdown, the race step, the music check.
#pragma once

#include <array>
#include <string>

#include "core/game_state.h"
#include "core/mediaplayer.h"
#include "core/platform.h"
#include "core/screens.h"
#include "race/race_layout.h"
#include "race/race_lines.h"

// What a picture control of the race screen shows.
enum class RacePic { None, RunStride, Stand, RunStep, Cheer, Fallen };

// The race screen's layout, in twips.
namespace racelayout {
inline constexpr int kClientWidth = 4950;
inline constexpr int kClientHeight = 6270;
// The window's frame, a fixed single border of 3 pixels each side. Taken as a constant so the
// distance ahead does not depend on the window manager's decorations.
inline constexpr int kFrameAllowance = 90;
inline constexpr int kOuterWidth = kClientWidth + kFrameAllowance;

inline constexpr float kTrackDesignWidth = 50000;
inline constexpr float kTrackHeight = 1455;
inline constexpr float kRacerStart = 120;  // Image1(k) left
inline constexpr float kRacerWidth = 765;
inline constexpr float kRacerHeight = 735;
inline constexpr float kRacerTop = 1440;  // + 720 k
inline constexpr float kLaneHeight = 720;
inline constexpr float kScrollMark = 4200;  // a runner past this scrolls the view
inline constexpr float kScrollMove = 90;

// The hidden pose pictures Image3(0..4).
inline constexpr std::array<RacePic, 5> kImage3 = {
    RacePic::RunStride, RacePic::Stand, RacePic::RunStep, RacePic::Cheer, RacePic::Fallen};
}  // namespace racelayout

// The controls of the race screen that change while it is open. The window paints exactly
// this, so two equal values mean nothing to repaint.
struct RaceControls {
  float image2Left = 0;  // the track
  float image2Width = racelayout::kTrackDesignWidth;
  std::array<float, 6> image1Left{};  // the racers
  std::array<RacePic, 6> image1Picture{};
  std::array<std::string, 6> label1Caption{};  // lane labels
  std::string label2Caption;                   // countdown
  bool label2Visible = true;
  std::string label3Caption;  // clock
  std::string label4Caption;  // distance ahead

  RaceControls();
  bool operator==(const RaceControls& o) const;
  bool operator!=(const RaceControls& o) const { return !(*this == o); }
};

class RaceRules : public ScreenRules {
 public:
  RaceRules(GameState& state, Platform& platform, MediaPlayer& player)
      : state_(state), platform_(platform), player_(player) {}

  void reset() override;
  void load() override;
  void unloaded() override;
  std::vector<TimerBinding> timers() override;
  const layout::Form* layout() const override { return &raceLayout(); }
  // Nothing to click: the race's controls are what it paints.
  ControlBindings bindings() override;

  // The countdown, every second.
  void countdownStep();
  // One race step, every tick.
  void raceStep();
  // Opens the race music again and plays it from the start.
  void restartMusic();

  RaceControls controls;
  TimerControl timer1{1000, true};
  TimerControl timer2{1, false};

  // The screen's own variables: they outlive the window, so the fall counters carry over
  // from race to race.
  int32_t countdown = 0;
  int32_t distanceLeft = 0;
  int32_t nextPlace = 0;
  std::array<int32_t, 11> fallTimer{};
  LeaderWatch leader;
  // Who has finished this race, and whether a running racer is within a second of the
  // finish line, when only finishes are said.
  std::array<bool, 6> finished_{};
  bool nearFinish_ = false;
  int fallToTell_ = -1;  // the first backed racer to fall in this step

 private:
  void racerTurn(int k);
  void scrollBurst();
  std::string distanceCaption() const;

  GameState& state_;
  Platform& platform_;
  MediaPlayer& player_;
};
