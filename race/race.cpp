// The race: lanes, countdown, the race step, the music check.
#include "race/race.h"

#include <cmath>

#include "core/numbers.h"

using namespace racelayout;

namespace {
// poseCode values with a meaning of their own; 0, 1 and 2 are the random running poses.
constexpr int kPoseFallen = 5;
constexpr int kPoseFinished = 10;

// Pose codes are not indexes into kImage3: 1 and 2 take entries 0 and 1, while 0 falls to the
// default, entry 2.
RacePic poseImage(int poseCode) {
  switch (poseCode) {
    case 1:
      return kImage3[0];
    case 2:
      return kImage3[1];
    case kPoseFallen:
      return kImage3[4];
    case kPoseFinished:
      return kImage3[3];
    default:
      return kImage3[2];
  }
}

// Integer part of a non-negative single-precision product, as the rules draw it.
int whole(float value) {
  return static_cast<int>(value);
}
}  // namespace

RaceControls::RaceControls() {
  image1Left.fill(kRacerStart);
  image1Picture.fill(RacePic::None);
  label1Caption.fill("Label1");
  label2Caption = "4";
  label3Caption = "00.0";
  label4Caption = "0M";
}

// Compares the floats exactly. A painted field left out here would change without a repaint, since
// RaceWindow::refresh relies on this test.
bool RaceControls::operator==(const RaceControls& o) const {
  return image2Left == o.image2Left && image2Width == o.image2Width && image1Left == o.image1Left &&
         image1Picture == o.image1Picture && label1Caption == o.label1Caption &&
         label2Caption == o.label2Caption && label2Visible == o.label2Visible &&
         label3Caption == o.label3Caption && label4Caption == o.label4Caption;
}

// Assigns into the existing objects, so the addresses handed out by bindings() and timers() still
// point at live values.
void RaceRules::reset() {
  controls = RaceControls();
  timer1 = TimerControl{1000, true};
  timer2 = TimerControl{1, false};
}

ControlBindings RaceRules::bindings() {
  ControlBindings b;
  RaceControls& c = controls;
  b.show("Image2", Shows::Left, &c.image2Left);
  b.show("Image2", Shows::Width, &c.image2Width);
  for (int k = 0; k < 6; ++k) {
    const std::string n = std::to_string(k);
    b.show("Image1(" + n + ")", Shows::Left, &c.image1Left[k]);
    b.show("Image1(" + n + ")", Shows::Picture,
           {&c.image1Picture[k],
            [](const void* p) { return static_cast<int>(*static_cast<const RacePic*>(p)); }});
    b.show("Label1(" + n + ")", Shows::Text, &c.label1Caption[k]);
  }
  b.show("Label2", Shows::Text, &c.label2Caption);
  b.show("Label2", Shows::Visible, &c.label2Visible);
  b.show("Label3", Shows::Text, &c.label3Caption);
  b.show("Label4", Shows::Text, &c.label4Caption);
  return b;
}

std::vector<ScreenRules::TimerBinding> RaceRules::timers() {
  // Timer2 comes first, as the form holds it: the step starts on the tick after the
  // countdown's last one.
  return {{&timer2, [this] { raceStep(); }}, {&timer1, [this] { countdownStep(); }}};
}

// 24960 gives "249M", and a small overshoot such as -50 gives zero rather than -1.
std::string RaceRules::distanceCaption() const {
  return formatNumber(distanceLeft / 100) + "M";  // integer division truncates toward zero
}

void RaceRules::load() {
  platform_.reseedRandom();
  for (auto& pic : controls.image1Picture) pic = kImage3[1];

  for (int k = 0; k < 6; ++k) {
    const double bracket = k + 1;
    std::string caption = formatNumber(bracket) + "枠  " + state_.racerNames[k];
    if (state_.betTicket[ticket::winBracket] == bracket) caption += " [単]";
    if (state_.betTicket[ticket::quinellaBracketA] == bracket ||
        state_.betTicket[ticket::quinellaBracketB] == bracket) {
      caption += " [連]";
    }
    controls.label1Caption[k] = caption;
  }

  const float r = platform_.nextRandom();
  // A draw of 0.5 makes the track 20000 + 10000 = 30000 twips wide, which leaves 30000 - 5040 =
  // 24960 to run.
  controls.image2Width = static_cast<float>(whole(r * 40000.0f) + 10000);
  distanceLeft = static_cast<int32_t>(std::nearbyint(controls.image2Width - kOuterWidth));

  countdown = 4;
  state_.raceClock = 0;
  nextPlace = 1;
  leader.reset();
  finished_.fill(false);
  nearFinish_ = false;
  controls.label4Caption = distanceCaption();
  platform_.say(countdownLine(countdown), Speech::Passing);
}

void RaceRules::unloaded() {
  player_.close();
}

// Load sets 4 and the ticks count 3, 2, 1, 0, -1, so the fifth tick starts the race. The caption
// is still written on that tick, but the label is already hidden.
void RaceRules::countdownStep() {
  countdown = countdown - 1;
  platform_.beep();
  if (countdown < 0) {
    timer1.setEnabled(false);
    controls.label2Visible = false;
    timer2.setEnabled(true);
  }
  controls.label2Caption = formatNumber(countdown);
  const std::string line = countdownLine(countdown);
  if (!line.empty()) platform_.say(line, countdown < 0 ? Speech::Kept : Speech::Passing);
}

// The file name has to be set before the player opens it, and Prev rewinds before Play. raceStep
// comes here whenever the player is not playing, which also makes the music loop.
void RaceRules::restartMusic() {
  player_.setFileName(platform_.programFolder() + "/" + "music.mid");
  player_.command("Open");
  player_.command("Prev");
  player_.command("Play");
}

// Track and racers shift left by the same amount, so the gaps between racers and to the finish
// line stay as they were. A scrollRepeat of 2 makes three moves, 270 twips in all.
void RaceRules::scrollBurst() {
  for (int i = 0; i < state_.scrollRepeat + 1; ++i) {
    controls.image2Left -= kScrollMove;
    distanceLeft -= static_cast<int32_t>(kScrollMove);
    for (float& left : controls.image1Left) left -= kScrollMove;
  }
  // The caption is rewritten after every move; only the last text is ever seen.
  controls.label4Caption = distanceCaption();
}

// Plays one racer's step. A positive fall counter means down and counts the steps left; zero or
// below means upright, and it goes on falling by one each step. The number of random draws depends
// on the branches taken, so adding or moving a draw changes everything drawn after it.
void RaceRules::racerTurn(int k) {
  float& left = controls.image1Left[k];
  int32_t& fall = fallTimer[k];
  // Both edges narrowed to single precision before they are compared.
  auto atFinish = [&] {
    const float rightEdge = left + kRacerWidth;
    const float finishLine = controls.image2Left + controls.image2Width;
    return rightEdge >= finishLine;
  };

  int poseCode = 0;
  // Already over the line from an earlier step: the racer cheers, stays put and draws no random
  // numbers.
  if (atFinish()) {
    poseCode = kPoseFinished;
    fall = 0;
  } else {
    if (left <= 0) fall = 0;  // pushed to the left edge: up at once, no fall this step

    const float r1 = platform_.nextRandom();
    // The counter must have run down to -10, so a racer just back on its feet cannot fall again at
    // once. A second draw of 0.5 gives 12 + 25 = 37 steps down.
    if (whole(r1 * 100.0f) == 1 && fall <= -10) {
      const float r2 = platform_.nextRandom();
      fall = whole(r2 * 25.0f) + 25;
      platform_.beep();
      if (backed(state_, k) && fallToTell_ < 0) fallToTell_ = k;
    }

    if (fall <= 0) left = left + 50;

    const float r3 = platform_.nextRandom();
    // Higher odds make the extra burst rarer. With odds of 4000 a draw of 0.25 gives 1 and earns
    // it, while 0.5 gives 2 and does not.
    const float burst = r3 * state_.racerOdds[k] / 1000.0f;
    if (fall <= 0 && std::floor(burst) < 2) {
      const float r4 = platform_.nextRandom();
      left = static_cast<float>(whole(r4 * 50.0f)) + left;
    }

    // Only an upright racer scrolls the view; otherwise one lying past the mark would drag it
    // along on each of its turns.
    if (left > kScrollMark && fall <= 0) scrollBurst();

    const float r5 = platform_.nextRandom();
    poseCode = whole(r5 * 3.0f);

    // Tested again after the move. A place is taken here once, because from the next step on the
    // first branch catches this racer.
    if (atFinish() && fall <= 0) {
      state_.finishPlaces[k] = nextPlace;
      nextPlace = nextPlace + 1;
      state_.finishTicks[k] = state_.raceClock;
      // Advancing the clock for each finish keeps two racers of the same step apart. From 300, the
      // first stores 300 and the second 301.
      state_.raceClock = state_.raceClock + 1;
      controls.label1Caption[k] += "  " + formatNumber(state_.raceClock / 10.0);
      finished_[k] = true;
      platform_.say(finishLine(k, state_.finishPlaces[k]), Speech::Kept);
      leader.heard();
    }

    // Counted down before the pose is chosen, so a counter of 1 becomes 0 and the racer already
    // shows a running pose, though it moves again only on its next turn.
    fall = fall - 1;
    if (fall > 0) poseCode = kPoseFallen;
  }
  controls.image1Picture[k] = poseImage(poseCode);
}

void RaceRules::raceStep() {
  if (player_.mode() != MediaPlayer::kPlaying) restartMusic();
  state_.raceClock = state_.raceClock + 1;
  nearFinish_ = false;
  // Measured before anyone moves, so the whole step shares one answer about being near the finish.
  const float finishLine = controls.image2Left + controls.image2Width;
  for (int k = 0; k < 6; ++k) {
    if (!finished_[k] && finishLine - (controls.image1Left[k] + kRacerWidth) < kQuietDistance) {
      nearFinish_ = true;
    }
  }
  fallToTell_ = -1;
  // Lower slots go first, so when two racers cross in the same step the lower slot gets the better
  // place.
  for (int k = 0; k < 6; ++k) racerTurn(k);
  std::array<bool, 6> running{};
  for (int k = 0; k < 6; ++k) running[k] = !finished_[k];
  // A new leader before a fall; a fall only when the race has been quiet a while, and never
  // near the finish, where the finishes come first.
  const int ahead = leader.step(controls.image1Left, running, nextPlace > 1, nearFinish_);
  if (ahead >= 0) {
    platform_.say(leaderLine(ahead), Speech::Passing);
  } else if (fallToTell_ >= 0 && leader.mayTell(nearFinish_)) {
    platform_.say(fallLine(fallToTell_), Speech::Passing);
    leader.heard();
  }
  controls.label3Caption = formatNumber(state_.raceClock / 10.0);
  // nextPlace starts at 1 and rises with each finish, so 7 means all six are in.
  if (nextPlace >= 7) {
    platform_.unloadScreen(Screen::Race);
    platform_.showScreen(Screen::Results);
  }
}
