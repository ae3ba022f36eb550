// What the desk says to a screen reader: the purse as it opens, and the bet as the ticket will
// hold it when a panel's "ＯＫ" accepts one.
#pragma once

#include <string>

// "単勝 3枠 1000円 受付".
std::string winBetLine(const std::string& stake, const std::string& bracket);
// "連勝 2枠 5枠 500円 受付".
std::string quinellaBetLine(const std::string& stake, const std::string& bracketA,
                            const std::string& bracketB);
// "持ち金 10000円": the purse, as the desk opens.
std::string purseLine(double purse);
