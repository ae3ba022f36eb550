// What the desk says to a screen reader when a panel's "ＯＫ" accepts a bet: the bet as the
// ticket will hold it.
#pragma once

#include <string>

// "単勝 3枠 1000円 受付".
std::string winBetLine(const std::string& stake, const std::string& bracket);
// "連勝 2枠 5枠 500円 受付".
std::string quinellaBetLine(const std::string& stake, const std::string& bracketA,
                            const std::string& bracketB);
