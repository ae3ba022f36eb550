// Microbenchmarks of the desk and the books: ns per roster draw and per settlement.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "core/game_state.h"
#include "core/platform.h"
#include "core/random.h"
#include "core/screens.h"
#include "desk/desk.h"
#include "desk/roster.h"
#include "results/settlement.h"
#include "tools/support/headless.h"

namespace {
// The six-name draw alone, redraws of repeated names included.
void BM_RosterDraw(benchmark::State& st) {
  HeadlessPlatform platform;
  GameState state;
  for (auto _ : st) {
    drawRoster(state, platform);
    benchmark::DoNotOptimize(state.racerOdds.data());
    benchmark::ClobberMemory();
  }
}

// The desk's load handler: reseed, the purse line, the draw, the twelve roster texts.
void BM_DeskLoad(benchmark::State& st) {
  HeadlessPlatform platform;
  GameState state;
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

GameState bookedState() {
  GameState s;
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
  GameState s = bookedState();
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
  GameState s = bookedState();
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
