// Microbenchmarks of the desk and the books: ns per roster draw and per settlement.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "desk/desk.h"
#include "desk/roster.h"
#include "results/settlement.h"
#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/random.h"
#include "shell/screens.h"

namespace {
// Just enough platform for the rules. Reseeding costs what the game's clock reseed costs (a
// fresh engine state), but from a counter, so runs repeat.
class BenchPlatform : public Platform {
 public:
  ScreenTable screens;

  void showScreen(Screen s) override { screens.show(s); }
  void unloadScreen(Screen s) override { screens.unload(s); }
  void loadScreen(Screen s) override { screens.loadHidden(s); }
  void setScreenEnabled(Screen s, bool on) override { screens.setEnabled(s, on); }
  BoxAnswer messageBox(const std::string&, BoxStyle style,
                       const std::optional<std::string>&) override {
    return style == BoxStyle::YesNoQuestion ? BoxAnswer::Yes : BoxAnswer::Ok;
  }
  float nextRandom() override { return random_.next(); }
  void reseedRandom() override { random_.seed(++seeds_); }
  void beep() override {}
  void endProgram() override { screens.end(); }
  std::string programFolder() override { return "/usr/lib/perukina"; }

 private:
  RandomSource random_{20240601};
  uint64_t seeds_ = 0;
};

// The six-name draw alone, redraws of repeated names included.
void BM_RosterDraw(benchmark::State& st) {
  BenchPlatform platform;
  Module1 state;
  for (auto _ : st) {
    drawRoster(state, platform);
    benchmark::DoNotOptimize(state.racerOdds.data());
    benchmark::ClobberMemory();
  }
}

// The desk's load handler: reseed, the purse line, the draw, the twelve roster texts.
void BM_DeskLoad(benchmark::State& st) {
  BenchPlatform platform;
  Module1 state;
  state.purse = 10000;
  DeskRules desk(state, platform);
  for (auto _ : st) {
    desk.load();
    benchmark::DoNotOptimize(desk.text2.data());
    benchmark::ClobberMemory();
  }
}

// One finished race for the books: the places and whether either bet won.
struct Outcome {
  std::array<int32_t, 6> places;
};
// Both bets on brackets 1 (win) and 1-2 (quinella): both win, only the win bet, only the
// quinella (2 first, 1 second), neither.
const std::array<Outcome, 4> kOutcomes = {{
    {{1, 2, 3, 4, 5, 6}},
    {{1, 3, 2, 4, 5, 6}},
    {{2, 1, 3, 4, 5, 6}},
    {{6, 5, 4, 3, 2, 1}},
}};

Module1 bookedState() {
  Module1 s;
  const float odds[] = {5005, 5000, 8123, 10050, 12500, 14999};
  for (int k = 0; k < 6; ++k) s.racerOdds[k] = odds[k];
  s.betTicket[ticket::winStake] = 1000;
  s.betTicket[ticket::winBracket] = 1;
  s.betTicket[ticket::quinellaStake] = 500;
  s.betTicket[ticket::quinellaBracketA] = 1;
  s.betTicket[ticket::quinellaBracketB] = 2;
  return s;
}

// settleRace over the four outcomes in turn, from the same purse each time.
void BM_Settlement(benchmark::State& st) {
  Module1 s = bookedState();
  size_t i = 0;
  for (auto _ : st) {
    const Outcome& o = kOutcomes[i++ & 3];
    for (int k = 0; k < 6; ++k) s.finishPlaces[k] = o.places[k];
    s.purse = 10000;
    settleRace(s);
    benchmark::DoNotOptimize(s.purse);
    benchmark::DoNotOptimize(s.lastPayout);
  }
}

// The result screen's share of the books: settleRace, then the result text.
void BM_SettlementAndText(benchmark::State& st) {
  Module1 s = bookedState();
  size_t i = 0;
  for (auto _ : st) {
    const Outcome& o = kOutcomes[i++ & 3];
    for (int k = 0; k < 6; ++k) s.finishPlaces[k] = o.places[k];
    s.purse = 10000;
    settleRace(s);
    std::string text = resultText(s);
    benchmark::DoNotOptimize(text.data());
  }
}
}  // namespace

BENCHMARK(BM_RosterDraw);
BENCHMARK(BM_DeskLoad);
BENCHMARK(BM_Settlement);
BENCHMARK(BM_SettlementAndText);

BENCHMARK_MAIN();
