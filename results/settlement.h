// Closing the books on a race: the stakes leave the purse, winning bets pay, the result text.
#pragma once

#include <cstdint>
#include <string>

#include "core/game_state.h"

// Money is whole yen in 32 bits; a payout or a purse that would pass this stops at it.
inline constexpr int32_t kMoneyCap = 2147483647;

// stake x odds / 1000 in whole yen, an exact half to the even neighbour, computed from the
// exact product and capped at kMoneyCap. The stake is a whole number of yen, the odds whole
// thousandths; nothing staked or no odds pays 0.
int32_t winAmount(double stake, float oddsThousandths);

// Takes both stakes from the purse, pays the winning bets into lastPayout, adds it to the purse.
void settleRace(GameState& state);

// The text of the result box, from the state as settleRace left it; lines end in CR LF, the
// last one has none.
std::string resultText(const GameState& state);
