// Plays many whole races headless through the real rules and checks every one: each racer
// recorded once, places a permutation, finish ticks rising with the place, money in range,
// the result text well formed. Prints races per second.
//   soak [races, default 100000] [seed]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "app/game.h"
#include "core/mediaplayer.h"
#include "core/numbers.h"
#include "results/settlement.h"
#include "support/fake_platform.h"
#include "support/headless_game.h"

namespace {
int failures = 0;

void fail(long race, const std::string& what) {
  std::fprintf(stderr, "race %ld: %s\n", race, what.c_str());
  if (++failures > 20) std::exit(1);
}

// The result text: optional bet lines, then the payout and the purse, CR LF between lines.
bool wellFormed(const std::string& text, const GameState& s) {
  const std::string tail =
      "払い戻し---" + formatNumber(s.lastPayout) + "￥\r\n残金---" + formatNumber(s.purse) + "￥";
  if (text.size() < tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
    return false;
  size_t lines = std::count(text.begin(), text.end(), '\n');
  size_t expected =
      1 + (s.betTicket[ticket::winBracket] != 0) + (s.betTicket[ticket::quinellaBracketA] != 0);
  return lines == expected && std::count(text.begin(), text.end(), '\r') == long(lines);
}
}  // namespace

int main(int argc, char** argv) {
  const long races = argc > 1 ? std::atol(argv[1]) : 100000;
  std::mt19937 bets(argc > 2 ? std::atoi(argv[2]) : 1);
  HeadlessGame headless;
  FakePlatform& platform = headless.platform;
  Game& game = headless.game;

  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(bets); };
  const auto start = std::chrono::steady_clock::now();
  long steps = 0;
  for (long race = 0; race < races; ++race) {
    GameState& s = game.state;
    DeskRules& desk = game.desk;
    if (s.purse == 0 && pick(0, 3) == 0) {  // now and then start again with a fresh purse
      platform.click([&] { desk.restartGame(); });
      platform.click([&] { game.title.startGame(); });
    }
    s.scrollRepeat = pick(0, 50);
    // Bets: none, some, or all-in on one of them; a win bracket of 0 now and then.
    const int purse = s.purse;
    const int kind = pick(0, 4);
    const int win = kind == 0 ? 0 : kind == 1 ? purse : pick(0, purse);
    const int quinella = kind == 1 ? 0 : pick(0, purse - win);
    desk.text3 = {std::to_string(win), std::to_string(quinella)};
    desk.text5 = std::to_string(pick(0, 6));
    desk.text4 = {std::to_string(pick(1, 6)), std::to_string(pick(0, 6))};
    const size_t boxes = platform.boxes.size();
    platform.click([&] { desk.watchRace(); });
    if (platform.boxes.size() != boxes) fail(race, "the entry check refused a fitting ticket");
    if (!platform.screens().loaded(Screen::Race)) {
      fail(race, "no race screen");
      break;
    }
    const int32_t purseBefore = s.purse;
    while (platform.screens().loaded(Screen::Race)) {
      platform.tick();
      ++steps;
    }
    if (game.race.nextPlace != 7) fail(race, "nextPlace " + std::to_string(game.race.nextPlace));
    std::array<int, 6> order{};
    for (int k = 0; k < 6; ++k) {
      const int p = s.finishPlaces[k];
      if (p < 1 || p > 6 || order[p - 1]) {
        fail(race, "places are not a permutation");
        break;
      }
      order[p - 1] = k + 1;
    }
    for (int p = 1; p < 6; ++p) {
      if (order[p - 1] && order[p] &&
          s.finishTicks[order[p - 1] - 1] >= s.finishTicks[order[p] - 1])
        fail(race, "finish ticks do not rise with the place");
    }
    if (s.purse < 0 || s.lastPayout < 0) fail(race, "negative money");
    if (s.purse != int64_t{purseBefore} - win - quinella + s.lastPayout && s.purse != kMoneyCap)
      fail(race, "purse does not add up");
    if (!wellFormed(game.results.text1, s)) fail(race, "result text: " + game.results.text1);
    while (!game.results.comVisible) platform.tick();
    platform.click([&] { game.results.nextRace(); });
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soak: %ld races, %ld ticks, %.1f s, %.0f races/s, %d faults\n", races, steps,
              seconds, races / seconds, failures);
  return failures ? 1 : 0;
}
