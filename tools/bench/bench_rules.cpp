// Microbenchmarks of the game's rules, without a window: the cost of one race step.
#include <benchmark/benchmark.h>

#include <deque>

#include "core/game_state.h"
#include "core/platform.h"
#include "core/random.h"
#include "core/screens.h"
#include "race/race.h"
#include "tools/support/headless.h"

namespace {
// A roster as the desk leaves it: six names, odds across the whole range.
void fillRoster(GameState& state) {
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
  GameState state;
  fillRoster(state);
  state.scrollRepeat = static_cast<int32_t>(st.range(0));
  RaceRules race(state, platform, player);
  platform.screens().add(Screen::Race, &race);

  auto startRace = [&] {
    platform.showScreen(Screen::Race);
    for (int i = 0; i < 5; ++i) race.countdownStep();
  };
  startRace();
  int64_t races = 0;
  for (auto _ : st) {
    if (!platform.screens().loaded(Screen::Race)) {
      st.PauseTiming();
      platform.unloadScreen(Screen::Results);
      startRace();
      ++races;
      st.ResumeTiming();
    }
    race.raceStep();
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
