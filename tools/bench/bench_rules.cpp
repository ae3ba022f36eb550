// Microbenchmarks of the game's rules, without a window: the cost of one race step.
#include <benchmark/benchmark.h>

#include <deque>

#include "race/race.h"
#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/random.h"
#include "shell/screens.h"
#include "tools/headless.h"

namespace {
// A roster as the desk leaves it: six names, odds across the whole range.
void fillRoster(Module1& state) {
  const float odds[] = {5000, 6500, 8000, 10000, 12500, 14999};
  for (int k = 0; k < 6; ++k) {
    state.racerNames[k] = "山田  太郎";
    state.racerOdds[k] = odds[k];
  }
  state.betTicket[ticket::winBracket] = 1;
  state.betTicket[ticket::quinellaBracketA] = 2;
  state.betTicket[ticket::quinellaBracketB] = 3;
}

// ns per race step (Timer2 of the race screen), race after race; the range is scrollRepeat.
// With music.mid missing the player never plays, so every step opens the file again.
template <typename Player>
void raceStep(benchmark::State& st) {
  HeadlessPlatform platform;
  Player player;
  Module1 state;
  fillRoster(state);
  state.scrollRepeat = static_cast<int32_t>(st.range(0));
  RaceRules race(state, platform, player);
  platform.screens.add(Screen::Form4, &race);

  auto startRace = [&] {
    platform.showScreen(Screen::Form4);
    for (int i = 0; i < 5; ++i) race.timer1Tick();
  };
  startRace();
  int64_t races = 0;
  for (auto _ : st) {
    if (!platform.screens.loaded(Screen::Form4)) {
      st.PauseTiming();
      platform.unloadScreen(Screen::Form5);
      startRace();
      ++races;
      st.ResumeTiming();
    }
    race.timer2Tick();
  }
  benchmark::DoNotOptimize(state.finishTicks);
  st.counters["races"] = static_cast<double>(races);
}

void BM_RaceStep(benchmark::State& st) {
  raceStep<PlayingPlayer>(st);
}
void BM_RaceStepNoMusicFile(benchmark::State& st) {
  raceStep<SilentPlayer>(st);
}
}  // namespace

BENCHMARK(BM_RaceStep)->ArgName("scrollRepeat")->Arg(0)->Arg(50);
BENCHMARK(BM_RaceStepNoMusicFile)->ArgName("scrollRepeat")->Arg(0)->Arg(50);

BENCHMARK_MAIN();
