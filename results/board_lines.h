// What the result board says to a screen reader once it has risen: the payout and the purse,
// then the six places in order.
#pragma once

#include <string>
#include <vector>

#include "core/game_state.h"

// "払い戻し 1200円", "残金 11200円", then "1番 3枠 森 和茂 86.2" … "6番 …".
std::vector<std::string> boardLines(const GameState& state);
