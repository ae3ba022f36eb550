// What the result board says to a screen reader once it has risen: the six places in order,
// then the payout and the purse.
#pragma once

#include <string>
#include <vector>

#include "core/game_state.h"

// "1番 3枠 森 和茂 86.2" … "6番 …", then "払い戻し 1200円" and "残金 11200円".
std::vector<std::string> boardLines(const GameState& state);
