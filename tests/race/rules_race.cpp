// The race without a window: load, countdown, the race step and the music check, driven by
// scripted random numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "race/race.h"
#include "support/fake_platform.h"

namespace {
// A media player that records what the race asks of it.
struct MusicProbe : MediaPlayer {
  int modeNow = 0;
  bool playsWhenAsked = false;
  int closes = 0;
  std::vector<std::string> calls;
  void setFileName(const std::string& path) override { calls.push_back("file " + path); }
  void command(const std::string& name) override {
    calls.push_back(name);
    if (name == "Play" && playsWhenAsked) modeNow = kPlaying;
  }
  int mode() override { return modeNow; }
  void close() override {
    ++closes;
    modeNow = 0;
  }
};

struct ScreenProbe : ScreenRules {
  int loads = 0;
  void reset() override {}
  void load() override { ++loads; }
};

// One racer's random draws in one step: r1, (r2), r3, (r4), r5.
using Draws = std::vector<float>;
Draws calm(float r5 = 0.0f) {
  return {0.5f, 0.99f, r5};
}  // no fall, no burst
Draws tryFall() {
  return {0.015f, 0.99f, 0.0f};
}  // r1 asks for a fall, none drawn
Draws falls(float r2 = 0.0f) {
  return {0.015f, r2, 0.99f, 0.0f};
}
Draws bursts(float r4) {
  return {0.5f, 0.0f, r4, 0.0f};
}
const Draws kFinished{};  // a finished racer draws nothing

using StepDraws = std::array<Draws, 6>;
StepDraws allCalm() {
  return {calm(), calm(), calm(), calm(), calm(), calm()};
}

class Race : public testing::Test {
 protected:
  void SetUp() override {
    platform.screens().add(Screen::Race, &race);
    platform.screens().add(Screen::Results, &results);
    const char* names[] = {"山田  太郎", "佐藤  花子", "鈴木  一郎",
                           "高橋  次郎", "田中  三郎", "伊藤  四郎"};
    for (int k = 0; k < 6; ++k) {
      state.racerNames[k] = names[k];
      state.racerOdds[k] = 14999;  // a burst only where a test asks for one
    }
  }

  // Opens the race screen (r draws the track width) and runs the five-second countdown.
  void start(float r = 0.0f) {
    platform.script({r});
    platform.showScreen(Screen::Race);
    platform.tick(5 * 64);
    ASSERT_TRUE(race.timer2.enabled);
    ASSERT_EQ(state.raceClock, 0);
  }

  // One race step with exactly these draws, racer by racer.
  void step(const StepDraws& turns) {
    size_t scripted = 0;
    for (const Draws& d : turns) {
      platform.script(d);
      scripted += d.size();
    }
    const int drawnBefore = platform.randomsDrawn;
    platform.tick();
    ASSERT_EQ(platform.randomsDrawn - drawnBefore, static_cast<int>(scripted))
        << "the step drew another number of random numbers than scripted";
  }
  void calmSteps(int n) {
    for (int i = 0; i < n; ++i) step(allCalm());
  }

  float& left(int k) { return race.controls.image1Left[k]; }
  RacePic pic(int k) const { return race.controls.image1Picture[k]; }

  GameState state;
  FakePlatform platform;
  MusicProbe music;
  RaceRules race{state, platform, music};
  ScreenProbe results;
};

TEST_F(Race, LoadLabelsLanesWithTheBetMarks) {
  struct Case {
    double win, quinellaA, quinellaB;
    std::array<const char*, 6> marks;
  };
  const Case cases[] = {
      {0, 0, 0, {"", "", "", "", "", ""}},
      {3, 3, 5, {"", "", " [単] [連]", "", " [連]", ""}},
      {2, 4, 4, {"", " [単]", "", " [連]", "", ""}},  // the same bracket twice: one mark
      {7, 0, 6, {"", "", "", "", "", " [連]"}},       // 7 and 0 name no lane
  };
  for (const Case& c : cases) {
    state.betTicket[ticket::winBracket] = c.win;
    state.betTicket[ticket::quinellaBracketA] = c.quinellaA;
    state.betTicket[ticket::quinellaBracketB] = c.quinellaB;
    platform.script({0.0f});
    platform.showScreen(Screen::Race);
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(race.controls.label1Caption[k],
                std::to_string(k + 1) + "枠  " + state.racerNames[k] + c.marks[k])
          << "win " << c.win << " lane " << k + 1;
    }
    platform.unloadScreen(Screen::Race);
  }
}

TEST_F(Race, LoadSetsTheTrackTheDistanceAndTheStart) {
  struct Case {
    float r;
    float width;
    int distance;
    const char* caption;
  };
  const Case cases[] = {
      {0.0f, 10000, 4960, "49M"},  // the window's outer width is 5040
      {0.5f, 30000, 24960, "249M"},
      {std::nextafter(1.0f, 0.0f), 49999, 44959, "449M"},
  };
  race.fallTimer[2] = -17;
  state.raceClock = 99;
  for (const Case& c : cases) {
    platform.script({c.r});
    platform.showScreen(Screen::Race);
    EXPECT_EQ(race.controls.image2Width, c.width);
    EXPECT_EQ(race.distanceLeft, c.distance);
    EXPECT_EQ(race.controls.label4Caption, c.caption);
    EXPECT_EQ(platform.scriptLeft(), 0u);
    platform.unloadScreen(Screen::Race);
  }
  EXPECT_EQ(platform.reseeds, 3);
  EXPECT_EQ(state.raceClock, 0);
  EXPECT_EQ(race.countdown, 4);
  EXPECT_EQ(race.nextPlace, 1);
  EXPECT_EQ(race.fallTimer[2], -17);  // the load leaves the fall counters alone
  const RaceControls& c = race.controls;
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(c.image1Picture[k], RacePic::Stand);
    EXPECT_EQ(c.image1Left[k], 120);
  }
  EXPECT_EQ(c.image2Left, 0);
  EXPECT_EQ(c.label2Caption, "4");
  EXPECT_TRUE(c.label2Visible);
  EXPECT_EQ(c.label3Caption, "00.0");
}

TEST_F(Race, CountdownBeepsFiveTimesThenTheStepsBeginOnTheNextTick) {
  platform.script({0.0f});
  platform.showScreen(Screen::Race);
  const char* shown[] = {"3", "2", "1", "0"};
  for (const char* s : shown) {
    platform.tick(63);
    EXPECT_NE(race.controls.label2Caption, s);
    platform.tick();
    EXPECT_EQ(race.controls.label2Caption, s);
    EXPECT_TRUE(race.controls.label2Visible);
  }
  EXPECT_EQ(platform.beeps, 4);
  platform.tick(64);
  EXPECT_EQ(platform.beeps, 5);
  EXPECT_FALSE(race.controls.label2Visible);
  EXPECT_EQ(race.controls.label2Caption, "-1");
  EXPECT_EQ(race.countdown, -1);
  EXPECT_FALSE(race.timer1.enabled);
  EXPECT_TRUE(race.timer2.enabled);
  EXPECT_EQ(state.raceClock, 0);  // no step yet, and no music
  EXPECT_TRUE(music.calls.empty());
  step(allCalm());
  EXPECT_EQ(state.raceClock, 1);
  EXPECT_EQ(race.controls.label3Caption, "0.1");
  EXPECT_EQ(platform.beeps, 5);
}

TEST_F(Race, MusicIsOpenedOnTheFirstStepAndAgainWheneverItStops) {
  platform.folder = "/opt/perukina";
  music.playsWhenAsked = true;
  start();
  step(allCalm());
  const std::vector<std::string> restart = {"file /opt/perukina/music.mid", "Open", "Prev", "Play"};
  EXPECT_EQ(music.calls, restart);
  calmSteps(3);  // playing: the check does nothing
  EXPECT_EQ(music.calls.size(), 4u);
  music.modeNow = 525;  // the piece has ended
  step(allCalm());
  EXPECT_EQ(music.calls.size(), 8u);

  music.playsWhenAsked = false;  // a file that never plays: asked again every step
  music.modeNow = 0;
  calmSteps(2);
  EXPECT_EQ(music.calls.size(), 16u);
  platform.unloadScreen(Screen::Race);
  EXPECT_EQ(music.closes, 1);
}

TEST_F(Race, PosePictures) {
  struct Case {
    float r5;
    RacePic pic;
  };
  const Case cases[] = {{0.0f, RacePic::RunStep},
                        {0.33f, RacePic::RunStep},
                        {0.34f, RacePic::RunStride},
                        {0.67f, RacePic::Stand},
                        {std::nextafter(1.0f, 0.0f), RacePic::Stand}};
  start();
  for (const Case& c : cases) {
    step({calm(c.r5), calm(), calm(), calm(), calm(), calm()});
    EXPECT_EQ(pic(0), c.pic) << c.r5;
  }
}

// First race of the run: counters at 0, so r1 asking for a fall is refused for ten steps.
TEST_F(Race, FallTimingFromTheStartOfTheRun) {
  start();
  for (int i = 1; i <= 10; ++i) step({tryFall(), calm(), calm(), calm(), calm(), calm()});
  EXPECT_EQ(platform.beeps, 5);
  EXPECT_EQ(race.fallTimer[0], -10);

  const float atFall = left(0);
  const int f = 25;  // r2 = 0 draws the shortest spell
  for (int i = 1; i <= f; ++i) {
    step({i == 1 ? falls(0.0f) : calm(), calm(), calm(), calm(), calm(), calm()});
    EXPECT_EQ(left(0), atFall) << "step " << i;
    EXPECT_EQ(pic(0), i < f ? RacePic::Fallen : RacePic::RunStep) << "step " << i;
  }
  EXPECT_EQ(platform.beeps, 6);
  EXPECT_EQ(left(1), 120 + 50 * (10 + f));
  step({tryFall(), calm(), calm(), calm(), calm(), calm()});
  EXPECT_EQ(left(0), atFall + 50);  // moving again on F + 1, and no new fall until F + 11

  for (int i = 2; i <= 10; ++i) step({tryFall(), calm(), calm(), calm(), calm(), calm()});
  EXPECT_EQ(platform.beeps, 6);
  step({falls(std::nextafter(1.0f, 0.0f)), calm(), calm(), calm(), calm(), calm()});  // F + 11
  EXPECT_EQ(platform.beeps, 7);
  EXPECT_EQ(race.fallTimer[0], 48);  // drawn 49, one step gone
}

TEST_F(Race, FallAndBurstThresholdsAreSinglePrecision) {
  struct FallCase {
    float r1;
    bool falls;
  };
  const FallCase fallCases[] = {
      {0.01f, true},  // 0.01f × 100 rounds to 1 in single precision
      {std::nextafter(0.01f, 0.0f), false},
      {std::nextafter(0.02f, 0.0f), true},
      {0.02f, false},  // 1.99999995 in double, 2 in single
  };
  struct BurstCase {
    float odds, r3;
    bool burst;
  };
  const BurstCase burstCases[] = {
      {5000, std::nextafter(0.4f, 0.0f), true},
      {5000, 0.4f, false},
      {10000, std::nextafter(0.2f, 0.0f), true},
      {10000, 0.2f, false},
      {14999, 0x1.1115bap-3f, false},  // a burst if worked out in double
      {14999, 0.13f, true},
  };
  start();
  calmSteps(10);
  for (const FallCase& c : fallCases) {
    race.fallTimer[0] = -10;
    const int beeps = platform.beeps;
    const Draws d = c.falls ? Draws{c.r1, 0.0f, 0.99f, 0.0f} : Draws{c.r1, 0.99f, 0.0f};
    step({d, calm(), calm(), calm(), calm(), calm()});
    EXPECT_EQ(platform.beeps - beeps, c.falls ? 1 : 0) << c.r1;
    EXPECT_EQ(race.fallTimer[0], c.falls ? 24 : -11) << c.r1;
  }
  for (const BurstCase& c : burstCases) {
    race.fallTimer[0] = 0;
    state.racerOdds[0] = c.odds;
    const float before = left(0);
    const Draws d = c.burst ? Draws{0.5f, c.r3, 0.5f, 0.0f} : Draws{0.5f, c.r3, 0.0f};
    step({d, calm(), calm(), calm(), calm(), calm()});
    EXPECT_EQ(left(0) - before, c.burst ? 75 : 50) << c.odds << " " << c.r3;
  }
}

TEST_F(Race, BurstAddsZeroToFortyNineAndNeverWhileLying) {
  state.racerOdds[0] = 5000;
  start();
  step({bursts(0.0f), calm(), calm(), calm(), calm(), calm()});
  EXPECT_EQ(left(0), 170);
  step({bursts(std::nextafter(1.0f, 0.0f)), calm(), calm(), calm(), calm(), calm()});
  EXPECT_EQ(left(0), 170 + 99);
  race.fallTimer[0] = 5;  // lying: r3 is drawn, r4 is not
  step({Draws{0.5f, 0.0f, 0.0f}, calm(), calm(), calm(), calm(), calm()});
  EXPECT_EQ(left(0), 269);
}

TEST_F(Race, LeftEdgeGetsALyingRacerUpAndBlocksAFall) {
  struct Case {
    float left;
    int counter;
    Draws draws;
    float leftAfter;
    int counterAfter;
  };
  const Case cases[] = {
      {0, 30, calm(), 50, -1},      // up at once and running
      {-40, 30, calm(), 10, -1},    // pushed past the edge
      {0, -20, tryFall(), 50, -1},  // at the edge no fall is possible
      {15, 30, calm(), 15, 29},     // just inside: still lying
      {15, -20, falls(), 15, 24},   // and free to fall
  };
  start();
  for (const Case& c : cases) {
    left(2) = c.left;
    race.fallTimer[2] = c.counter;
    step({calm(), calm(), c.draws, calm(), calm(), calm()});
    EXPECT_EQ(left(2), c.leftAfter) << c.left << " " << c.counter;
    EXPECT_EQ(race.fallTimer[2], c.counterAfter) << c.left << " " << c.counter;
  }
}

TEST_F(Race, ScrollBurstMovesTrackAndEveryRacer) {
  struct Case {
    int scrollRepeat;
    float moved;
  };
  for (const Case c : {Case{0, 90}, Case{50, 4590}}) {
    state.scrollRepeat = c.scrollRepeat;
    start(0.5f);     // 30000 wide
    left(0) = 4160;  // 4210 after its move: past the mark
    left(3) = 9000;  // past it too, but lying: no scroll of its own
    race.fallTimer[3] = 20;
    left(5) = 29300;  // finished: still carried along
    const int distance = race.distanceLeft;
    step({calm(), calm(), calm(), calm(), calm(), kFinished});
    EXPECT_EQ(race.controls.image2Left, -c.moved);
    EXPECT_EQ(race.distanceLeft, distance - c.moved);
    EXPECT_EQ(race.controls.label4Caption,
              std::to_string(static_cast<int>(distance - c.moved) / 100) + "M");
    EXPECT_EQ(left(0), 4210 - c.moved);
    EXPECT_EQ(left(1), 170 - c.moved);
    EXPECT_EQ(left(3), 9000 - c.moved);
    EXPECT_EQ(left(5), 29300 - c.moved);
    EXPECT_EQ(pic(5), RacePic::Cheer);
    platform.unloadScreen(Screen::Race);
  }
}

TEST_F(Race, LaterRacersSeeEarlierScrollsInTheSameStep) {
  start(0.5f);
  left(0) = 4160;  // scrolls: 4210 - 90
  left(1) = 4250;  // 4160 after racer 0's scroll, 4210 after its own move: scrolls again
  left(2) = 4240;  // 4060 after both scrolls, 4110 after its move: short of the mark
  step(allCalm());
  EXPECT_EQ(race.controls.image2Left, -180);
  EXPECT_EQ(left(0), 4030);
  EXPECT_EQ(left(1), 4120);
  EXPECT_EQ(left(2), 4110);
  EXPECT_EQ(left(3), 170 - 180);
}

TEST_F(Race, DistanceCaptionTruncatesTowardZero) {
  struct Case {
    int before;
    const char* caption;
  };
  const Case cases[] = {{190, "1M"}, {100, "0M"}, {40, "0M"}, {-60, "-1M"}, {-9910, "-100M"}};
  start();
  for (const Case& c : cases) {
    left(0) = 4160;
    race.distanceLeft = c.before;
    step(allCalm());
    EXPECT_EQ(race.distanceLeft, c.before - 90);
    EXPECT_EQ(race.controls.label4Caption, c.caption) << c.before;
  }
}

TEST_F(Race, FinishExactlyOnTheLineIsRecordedOnce) {
  struct Case {
    float left;
    bool finishes;
  };
  for (const Case c : {Case{9185, true}, Case{9184, false}}) {
    start();  // 10000 wide: the line is at 10000
    calmSteps(4);
    left(0) = c.left;
    step(allCalm());
    EXPECT_EQ(race.nextPlace, c.finishes ? 2 : 1) << c.left;
    EXPECT_EQ(pic(0), RacePic::RunStep);  // the finishing step still shows a running pose
    if (c.finishes) {
      EXPECT_EQ(state.finishPlaces[0], 1);
      EXPECT_EQ(state.finishTicks[0], 5);
      EXPECT_EQ(state.raceClock, 6);
      EXPECT_EQ(race.controls.label1Caption[0], "1枠  山田  太郎  0.6");
      EXPECT_EQ(race.controls.label3Caption, "0.6");
      step({kFinished, calm(), calm(), calm(), calm(), calm()});
      EXPECT_EQ(race.nextPlace, 2);
      EXPECT_EQ(left(0), c.left + 50 - 90);  // its own scroll, then no move of its own
      EXPECT_EQ(pic(0), RacePic::Cheer);
      EXPECT_EQ(race.fallTimer[0], 0);
      EXPECT_EQ(race.controls.label1Caption[0], "1枠  山田  太郎  0.6");
      EXPECT_EQ(race.controls.label3Caption, "0.7");
    }
    platform.unloadScreen(Screen::Race);
  }
}

TEST_F(Race, TwoFinishesInOneStepTakeConsecutivePlacesAndTicks) {
  start();
  calmSteps(8);
  left(1) = 9185;
  left(3) = 9200;
  step(allCalm());  // clock 9 at the step's start
  EXPECT_EQ(state.finishPlaces[1], 1);
  EXPECT_EQ(state.finishPlaces[3], 2);
  EXPECT_EQ(state.finishTicks[1], 9);
  EXPECT_EQ(state.finishTicks[3], 10);
  EXPECT_EQ(race.controls.label1Caption[1], "2枠  佐藤  花子  1");
  EXPECT_EQ(race.controls.label1Caption[3], "4枠  高橋  次郎  1.1");
  EXPECT_EQ(race.controls.label3Caption, "1.1");
  EXPECT_EQ(race.nextPlace, 3);
}

TEST_F(Race, AFallOnTheCrossingStepKeepsTheRacerShortOfTheLine) {
  start();
  calmSteps(10);
  left(0) = 9185;
  step({falls(), calm(), calm(), calm(), calm(), calm()});
  EXPECT_EQ(left(0), 9185);
  EXPECT_EQ(race.nextPlace, 1);
  EXPECT_EQ(pic(0), RacePic::Fallen);
}

TEST_F(Race, SixthFinishOpensTheResultsAndTheCountersCarryOver) {
  start();
  calmSteps(3);
  for (int k = 0; k < 5; ++k) left(k) = 9300;  // already past the line
  race.nextPlace = 6;
  left(5) = 9185;
  race.fallTimer[5] = -30;
  race.fallTimer[0] = 12;  // a finished racer's counter goes to 0
  step({kFinished, kFinished, kFinished, kFinished, kFinished, calm()});
  EXPECT_EQ(race.nextPlace, 7);
  EXPECT_EQ(state.finishPlaces[5], 6);
  EXPECT_FALSE(platform.screens().loaded(Screen::Race));
  EXPECT_TRUE(platform.screens().visible(Screen::Results));
  EXPECT_EQ(results.loads, 1);
  EXPECT_EQ(music.closes, 1);
  platform.tick(100);  // the closed screen's timers are gone
  EXPECT_EQ(state.raceClock, 5);

  const std::array<int32_t, 11> carried = race.fallTimer;
  EXPECT_EQ(carried[0], 0);
  EXPECT_EQ(carried[5], -31);
  start();  // the next race of the run
  EXPECT_EQ(race.fallTimer, carried);
  EXPECT_EQ(race.nextPlace, 1);
  step({calm(), calm(), calm(), calm(), calm(), falls()});  // bracket 6 falls on step 1
  EXPECT_EQ(race.fallTimer[5], 24);
}

// Whole races on the fallback random sequence: each racer recorded once, in a proper order,
// and the results open exactly with the sixth finish.
TEST_F(Race, WholeRacesEndWithTheSixthFinish) {
  for (int scrollRepeat : {0, 50}) {
    for (int race_ = 0; race_ < 3; ++race_) {
      state.scrollRepeat = scrollRepeat;
      platform.showScreen(Screen::Race);
      platform.tick(5 * 64);
      state.finishPlaces.fill(0);
      int steps = 0;
      while (platform.screens().loaded(Screen::Race)) {
        ASSERT_LT(race.nextPlace, 7);
        ASSERT_LT(++steps, 100000);
        platform.tick();
      }
      EXPECT_EQ(race.nextPlace, 7);
      std::set<int> places(state.finishPlaces.begin(), state.finishPlaces.begin() + 6);
      EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6}));
      std::array<int, 7> tickOfPlace{};
      for (int k = 0; k < 6; ++k) tickOfPlace[state.finishPlaces[k]] = state.finishTicks[k];
      for (int p = 2; p <= 6; ++p) EXPECT_GT(tickOfPlace[p], tickOfPlace[p - 1]);
      EXPECT_EQ(race.controls.label3Caption, [&] {
        std::string s = std::to_string(state.raceClock / 10);
        if (state.raceClock % 10) s += "." + std::to_string(state.raceClock % 10);
        return s;
      }());
      platform.unloadScreen(Screen::Results);
    }
  }
  EXPECT_EQ(results.loads, 6);
}

// What a screen reader hears of the race: the countdown, the start, the leader and the falls
// of backed racers two seconds apart at the most and never near the finish, and every finish.
std::vector<std::string> linesOf(const std::vector<FakePlatform::Said>& said, Speech kind) {
  std::vector<std::string> out;
  for (const auto& s : said) {
    if (s.kind == kind) out.push_back(s.line);
  }
  return out;
}

TEST_F(Race, TheCountdownIsSaidAndTheStartIsKept) {
  start();
  EXPECT_EQ(linesOf(platform.said, Speech::Passing),
            (std::vector<std::string>{"4", "3", "2", "1"}));
  EXPECT_EQ(linesOf(platform.said, Speech::Kept), (std::vector<std::string>{"スタート"}));
}

TEST_F(Race, AFallIsSaidForABackedRacerOnlyTwoSecondsAfterTheLastLine) {
  state.betTicket[ticket::winBracket] = 3;
  state.betTicket[ticket::quinellaBracketA] = 5;
  state.betTicket[ticket::quinellaBracketB] = 5;
  start(0.99f);                       // a long track: nobody near the finish yet
  calmSteps(LeaderWatch::kGapSteps);  // two quiet seconds since the start; a level field
  platform.said.clear();
  step({falls(), falls(), falls(), calm(), falls(), calm()});
  std::vector<std::string> lines;
  for (const auto& s : platform.said) lines.push_back(s.line);
  EXPECT_EQ(lines, (std::vector<std::string>{"転倒 3枠"})) << "one fall a step, the first";
  calmSteps(60);  // up again, and the others too
  step({calm(), calm(), calm(), calm(), falls(), calm()});
  EXPECT_EQ(platform.said.size(), 1u) << "too soon after the last line";
}

TEST_F(Race, NearTheFinishOnlyFinishesAreSaid) {
  state.betTicket[ticket::winBracket] = 1;
  start(0.99f);
  calmSteps(LeaderWatch::kGapSteps);
  const float finish = race.controls.image2Left + race.controls.image2Width;
  left(2) = finish - racelayout::kRacerWidth - kQuietDistance + 100;  // a second from the line
  left(0) = left(2) - 500;
  platform.said.clear();
  step({falls(), calm(), calm(), calm(), calm(), calm()});
  EXPECT_TRUE(platform.said.empty()) << platform.said.front().line;
}

TEST_F(Race, FinishesAreKeptLinesInPlaceOrder) {
  start();
  calmSteps(8);
  left(1) = 9185;
  left(3) = 9200;
  platform.said.clear();
  step(allCalm());
  EXPECT_EQ(linesOf(platform.said, Speech::Kept), (std::vector<std::string>{"1着 2枠", "2着 4枠"}));
  EXPECT_TRUE(linesOf(platform.said, Speech::Passing).empty());  // no leader after a finish
}

TEST_F(Race, TheLeaderIsToldWhenItChangesTwoSecondsApartAtMost) {
  start(0.99f);
  platform.said.clear();
  // Bracket 1 ahead from the first step: told once two seconds are over, not before.
  for (int i = 1; i <= LeaderWatch::kGapSteps + 5; ++i) {
    step({bursts(0.5f), calm(), calm(), calm(), calm(), calm()});
    const size_t expected = i < LeaderWatch::kGapSteps ? 0 : 1;
    ASSERT_EQ(platform.said.size(), expected)
        << "step " << i << ": " << (platform.said.empty() ? "" : platform.said.back().line);
  }
  EXPECT_EQ(platform.said.back().line, "先頭 1枠");
  // Bracket 2 passes soon after: told only once two seconds have gone by since the last line.
  left(1) = left(0) + 100;
  step(allCalm());
  EXPECT_EQ(platform.said.size(), 1u);
  for (int i = 0; i < LeaderWatch::kGapSteps; ++i) step(allCalm());
  ASSERT_EQ(platform.said.size(), 2u);
  EXPECT_EQ(platform.said.back().line, "先頭 2枠");
}

// A whole race on the fallback sequence: six finishes, each named as the places have it, and
// never five seconds without a line while racers run.
TEST_F(Race, AWholeRaceSaysEveryFinishAndIsNeverLongQuiet) {
  state.betTicket[ticket::winBracket] = 2;
  platform.showScreen(Screen::Race);
  platform.tick(5 * 64);
  std::vector<int> stepsOfLines;
  int steps = 0;
  while (platform.screens().loaded(Screen::Race) && ++steps < 100000) {
    const size_t before = platform.said.size();
    platform.tick();
    if (platform.said.size() > before) stepsOfLines.push_back(steps);
  }
  std::vector<std::string> expected{"スタート"};
  for (int p = 1; p <= 6; ++p) {
    for (int k = 0; k < 6; ++k) {
      if (state.finishPlaces[k] == p) expected.push_back(finishLine(k, p));
    }
  }
  EXPECT_EQ(linesOf(platform.said, Speech::Kept), expected);
  for (const std::string& line : linesOf(platform.said, Speech::Passing)) {
    const bool known = line.size() <= 1 || line.rfind("先頭 ", 0) == 0 || line == "転倒 2枠";
    EXPECT_TRUE(known) << line;
  }
  ASSERT_FALSE(stepsOfLines.empty());
  int last = 0;
  for (int at : stepsOfLines) {
    EXPECT_LT(at - last, 5 * 64) << "quiet from step " << last;
    last = at;
  }
}
}  // namespace
