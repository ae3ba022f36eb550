// The roster draw: the order of the random numbers, the redraw of a repeated name, the odds
// and name ranges, and what the desk shows after its load.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/numbers.h"
#include "desk/desk.h"
#include "desk/roster.h"
#include "support/fake_platform.h"

namespace {
// The random number that draws table index i, and the one that draws odds n.
float nameR(int i) {
  return (i + 0.5f) / kNameTableSize;
}
float oddsR(int n) {
  return (n - 5000 + 0.5f) / 10000.0f;
}

struct Desk : ::testing::Test {
  FakePlatform platform;
  GameState state;
  DeskRules desk{state, platform};
  void SetUp() override { platform.screens().add(Screen::Desk, &desk); }
  void open() { platform.showScreen(Screen::Desk); }
  // One slot's three numbers: odds, surname, given name.
  void slot(int odds, int surname, int given) {
    platform.script({oddsR(odds), nameR(surname), nameR(given)});
  }
};
}  // namespace

TEST_F(Desk, LoadReseedsThenDrawsOddsSurnameGivenNameSlotAfterSlot) {
  const int odds[kRacers] = {7123, 12500, 10050, 5000, 14999, 9000};
  for (int k = 0; k < kRacers; ++k) slot(odds[k], k + 1, 27 - k);
  state.racerNames[6] = "untouched";
  open();
  EXPECT_EQ(platform.reseeds, 1);
  EXPECT_EQ(platform.randomsDrawn, 18);
  const char* oddsShown[kRacers] = {"7.123", "12.5", "10.05", "5", "14.999", "9"};
  for (int k = 0; k < kRacers; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(state.racerOdds[k], static_cast<float>(odds[k]));
    EXPECT_EQ(state.racerNames[k],
              std::string(surnameTable[k + 1]) + "  " + givenNameTable[27 - k]);
    EXPECT_EQ(desk.text2[DeskRules::nameBox(k)], state.racerNames[k]);
    EXPECT_EQ(desk.text2[DeskRules::oddsBox(k)], oddsShown[k]);
  }
  EXPECT_EQ(state.racerNames[6], "untouched");
  for (int k = 6; k < 11; ++k) EXPECT_EQ(state.racerOdds[k], 0.0f);
}

TEST_F(Desk, ARepeatedNameIsDrawnAgainWholeAsOftenAsItRepeats) {
  slot(6000, 1, 1);   // 田中  一郎
  slot(7000, 1, 1);   // repeats slot 0
  slot(8000, 1, 1);   // and again
  slot(9000, 1, 2);   // same surname, other given name: kept
  slot(10000, 2, 1);  // same given name, other surname: kept
  slot(11000, 1, 2);  // repeats slot 1, not the slot just before
  slot(11500, 3, 3);
  slot(12000, 4, 4);
  slot(13000, 5, 5);
  open();
  EXPECT_EQ(platform.randomsDrawn, 27);  // six slots and three redraws
  EXPECT_EQ(state.racerNames[1], "田中  太郎");
  EXPECT_EQ(state.racerOdds[1], 9000.0f);  // the redraw takes new odds as well
  EXPECT_EQ(state.racerNames[2], "山田  一郎");
  EXPECT_EQ(state.racerNames[3], "山下  大樹");
  EXPECT_EQ(state.racerOdds[3], 11500.0f);
  EXPECT_EQ(desk.text2[DeskRules::oddsBox(1)], "9");
}

TEST_F(Desk, ExtremeRandomNumbersStayInsideTheTablesAndTheOddsRange) {
  const float top = std::nextafter(1.0f, 0.0f);
  platform.script({0.0f, 0.0f, 0.0f, top, top, top});
  open();
  EXPECT_EQ(state.racerOdds[0], 5000.0f);
  EXPECT_EQ(state.racerNames[0], "名無  権辺江");
  EXPECT_EQ(state.racerOdds[1], 14999.0f);
  EXPECT_EQ(state.racerNames[1], "長嶋  拓也");
}

TEST_F(Desk, ManyRostersHoldSixDistinctNamesAndWholeOddsInRange) {
  for (int run = 0; run < 500; ++run) {
    open();
    std::set<std::string> names(state.racerNames.begin(), state.racerNames.begin() + kRacers);
    ASSERT_EQ(names.size(), 6u);
    for (int k = 0; k < kRacers; ++k) {
      const float odds = state.racerOdds[k];
      ASSERT_EQ(odds, std::floor(odds));
      ASSERT_GE(odds, 5000.0f);
      ASSERT_LE(odds, 14999.0f);
      const std::string shown = desk.text2[DeskRules::oddsBox(k)];
      const auto dot = shown.find('.');
      if (dot != std::string::npos) {
        ASSERT_LE(shown.size() - dot - 1, 3u) << shown;
        ASSERT_NE(shown.back(), '0') << shown;
      }
    }
    platform.unloadScreen(Screen::Desk);
  }
}

TEST(NameTables, AllSurnamesAndAllGivenNamesDifferSoEveryFullNameIsUnique) {
  EXPECT_EQ(std::set<std::string>(surnameTable.begin(), surnameTable.end()).size(), 28u);
  EXPECT_EQ(std::set<std::string>(givenNameTable.begin(), givenNameTable.end()).size(), 28u);
  std::set<std::string> names;
  for (int s = 0; s < kNameTableSize; ++s)
    for (int g = 0; g < kNameTableSize; ++g) names.insert(fullName(s, g));
  EXPECT_EQ(names.size(), 784u);
  EXPECT_EQ(fullName(13, 11), "平  治");
}

TEST_F(Desk, PurseLineAndTheLayoutTheLoadStartsFrom) {
  for (int purse : {0, 10000, 2147483647}) {
    state.purse = purse;
    desk.text3[0] = "left over";
    desk.tanVisible[1] = true;
    desk.com1Visible = false;
    open();
    EXPECT_EQ(desk.text1, "持ち金－" + std::to_string(purse));
    EXPECT_EQ(desk.text3[0], "");
    EXPECT_FALSE(desk.tanVisible[1]);
    EXPECT_TRUE(desk.com1Visible && desk.com2Visible && desk.com3Visible);
    EXPECT_FALSE(desk.timer1.enabled);  // nothing to follow: a desk at rest needs no pulse
    platform.unloadScreen(Screen::Desk);
  }
}
