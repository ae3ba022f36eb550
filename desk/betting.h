// The bet panels' checks, the bet ticket, the race entry check and its message.
#pragma once

#include <cstdint>
#include <string>

#include "core/game_state.h"

// The win panel's "ＯＫ": stake and bracket as typed, before any truncation.
bool winBetAcceptable(double stake, double bracket, int32_t purse);
// The quinella panel's "ＯＫ"; the two brackets may be equal.
bool quinellaBetAcceptable(double stake, double bracketA, double bracketB, int32_t purse);

// The texts of the five bet boxes.
struct BetForm {
  std::string winStake;          // Text3(0)
  std::string winBracket;        // Text5
  std::string quinellaStake;     // Text3(1)
  std::string quinellaBracketA;  // Text4(0)
  std::string quinellaBracketB;  // Text4(1)
};

// Writes the five used slots of betTicket from the texts: whole numbers, stakes of 0 or less
// as 0, brackets as their absolute value.
void writeTicket(GameState& state, const BetForm& form);
// A quinella with a first bracket of 0 and a second one is refused, and so is a total stake
// above the purse.
bool ticketPasses(const GameState& state);
// The box that refuses a ticket, lines joined with CR LF.
std::string raceEntryBoxText(const GameState& state);
