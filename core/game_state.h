// The game state: the few values that outlive any one screen. Plain data.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Slots of GameState::betTicket.
namespace ticket {
inline constexpr int winStake = 0;
inline constexpr int winBracket = 1;
inline constexpr int quinellaStake = 2;
inline constexpr int quinellaBracketA = 3;
inline constexpr int quinellaBracketB = 4;
}  // namespace ticket

struct GameState {
  int32_t purse = 0;                         // yen on hand
  std::array<std::string, 11> racerNames{};  // slot = bracket - 1; only 0-5 are written
  std::array<float, 11> racerOdds{};         // thousandths, 5000-14999
  std::array<int32_t, 11> finishPlaces{};    // 1-6
  std::array<int32_t, 11> finishTicks{};     // raceClock at the finish
  std::array<double, 6> betTicket{};         // see namespace ticket; slot 5 unused
  int32_t lastPayout = 0;                    // yen paid out by the race being settled
  int32_t raceClock = 0;                     // race steps; shown divided by 10
  int32_t scrollRepeat = 0;                  // extra moves of one scroll burst, 0-50
};
