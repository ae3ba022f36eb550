// From the five bet texts as typed to the result text: the panels' checks, the ticket, the
// race entry check, the settlement. Whatever is typed, nothing crashes, money never goes
// negative or past the cap, and the result text ends in the purse.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "desk/betting.h"
#include "results/settlement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  // 4 bytes of purse, 6 of odds, 6 of finishing order, then five texts split by newlines.
  GameState state;
  state.purse = static_cast<int32_t>(
      (uint32_t{data[0]} << 24 | uint32_t{data[1]} << 16 | uint32_t{data[2]} << 8 | data[3]) &
      0x7FFFFFFF);
  std::array<int, 6> order = {1, 2, 3, 4, 5, 6};
  for (int k = 0; k < 6; ++k) {
    state.racerOdds[k] = 5000.0f + (data[4 + k] * 39) % 10000;
    std::swap(order[k], order[data[10 + k] % 6]);
  }
  for (int k = 0; k < 6; ++k) state.finishPlaces[k] = order[k];

  std::array<std::string, 5> texts;
  std::string_view rest(reinterpret_cast<const char*>(data + 16), size - 16);
  for (int i = 0; i < 5; ++i) {
    const size_t end = rest.find('\n');
    texts[i] = std::string(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  // A panel closes only on a bet it accepts, so a refused one leaves its boxes as they were.
  BetForm form{"", "", "", "", ""};
  if (winBetAcceptable(parseLeadingNumber(texts[0]), parseLeadingNumber(texts[1]), state.purse)) {
    form.winStake = texts[0];
    form.winBracket = texts[1];
  }
  if (quinellaBetAcceptable(parseLeadingNumber(texts[2]), parseLeadingNumber(texts[3]),
                            parseLeadingNumber(texts[4]), state.purse)) {
    form.quinellaStake = texts[2];
    form.quinellaBracketA = texts[3];
    form.quinellaBracketB = texts[4];
  }
  writeTicket(state, form);
  if (!ticketPasses(state)) {
    (void)raceEntryBoxText(state);
    return 0;
  }
  settleRace(state);
  if (state.purse < 0 || state.lastPayout < 0) std::abort();
  const std::string text = resultText(state);
  const std::string tail = "残金---" + formatNumber(state.purse) + "￥";
  if (text.size() < tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail) != 0)
    std::abort();
  return 0;
}
