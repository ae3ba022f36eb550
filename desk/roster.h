// The racers of one race: the two name tables and the draw of six names and odds.
#pragma once

#include <array>
#include <string>

#include "core/game_state.h"
#include "core/platform.h"

inline constexpr int kRacers = 6;
inline constexpr int kNameTableSize = 28;

// Index 0 of each table is the fallback name; every entry differs from the others.
extern const std::array<const char*, kNameTableSize> surnameTable;
extern const std::array<const char*, kNameTableSize> givenNameTable;

// Surname, two half-width blanks, given name.
std::string fullName(int surname, int givenName);

// Draws slots 0-5 of racerOdds and racerNames, taking the random numbers in the order odds,
// surname, given name, slot after slot; a slot whose name repeats an earlier slot of this
// roster is drawn again whole. Slots 6-10 are left alone.
void drawRoster(GameState& state, Platform& platform);
