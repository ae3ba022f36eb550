// The bet panels' "ＯＫ" checks on the numbers as typed, the ticket made from the texts, the
// race entry check and the box that refuses a race.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "desk/betting.h"
#include "desk/desk.h"
#include "support/fake_platform.h"

namespace {
// A desk on the fake platform without the Game around it, so the panels can be tried with any
// purse. The desk keeps working on state and platform, which therefore have to be declared before
// it.
struct Panels : ::testing::Test {
  FakePlatform platform;
  GameState state;
  DeskRules desk{state, platform};
  void SetUp() override {
    platform.screens().add(Screen::Desk, &desk);
    // Filled before the screen is shown, so the desk already opens with this purse.
    state.purse = 10000;
    platform.showScreen(Screen::Desk);
  }
};

// 1048576 digits, far more than a double can hold, so as a whole number it reads as infinity.
// Behind "0." the same digits are an ordinary fraction of about 0.11.
const std::string kMegabyteOfOnes(1 << 20, '1');
}  // namespace

// The checks compare the numbers as read, before any truncation: a stake must be above 0 and at
// most the purse, a bracket above 0 and below 7. So a stake of "0.5" and a bracket of "6.9" pass,
// though the ticket will hold 0 and 6 for them. Text without a leading number, full-width digits
// included, reads as 0 and is refused.
TEST_F(Panels, WinOkAcceptsOnlyAStakeUpToThePurseAndABracketAbove0AndBelow7) {
  struct Case {
    std::string stake, bracket;
    int purse;
    bool accepted;
  } cases[] = {
      {"10000", "1", 10000, true},
      {"10001", "1", 10000, false},
      {"0.5", "1", 10000, true},
      {"0", "1", 10000, false},
      {"-500", "1", 10000, false},
      {"100", "0.9", 10000, true},
      {"100", "6.9", 10000, true},
      {"100", "7", 10000, false},
      {"100", "0", 10000, false},
      {"100", "-3", 10000, false},
      {"100", "-2.9", 10000, false},
      {"3abc", "3abc", 10000, true},
      {"1", "1", 0, false},
      {"", "", 10000, false},
      {"abc", "2", 10000, false},
      {"1e400", "1", 10000, false},
      {"1e-400", "1", 10000, false},
      {"  +250", "  2", 10000, true},
      {"１００", "２", 10000, false},
      {"100", "1e400", 10000, false},
      {kMegabyteOfOnes, "1", 10000, false},
      {"5", kMegabyteOfOnes, 10000, false},
      {"0." + kMegabyteOfOnes, "1", 10000, true},
  };
  for (const Case& c : cases) {
    // Cut to 20 characters, or the megabyte texts would flood a failure message.
    SCOPED_TRACE(c.stake.substr(0, 20) + " / " + c.bracket.substr(0, 20));
    state.purse = c.purse;
    desk.openWinPanel();
    // Typed after the panel is opened, as a player would. One desk serves all the cases, so both
    // boxes are filled anew each time.
    desk.text3[0] = c.stake;
    desk.text5 = c.bracket;
    platform.boxes.clear();
    platform.click([&] { desk.acceptWinBet(); });
    EXPECT_EQ(desk.tanVisible[0], !c.accepted);
    EXPECT_EQ(desk.com1Visible && desk.com2Visible, c.accepted);
    EXPECT_EQ(desk.text3[0], c.stake);  // kept as typed either way
    if (c.accepted) {
      EXPECT_TRUE(platform.boxes.empty());
    } else {
      ASSERT_EQ(platform.boxes.size(), 1u);
      EXPECT_EQ(platform.boxes[0].text, "単勝の賭け金と番号を決めてください");
      EXPECT_EQ(platform.boxes[0].title, "えら－");
      EXPECT_EQ(platform.boxes[0].style, BoxStyle::Ok);
      desk.acceptWinBet();  // still refused: the panel stays until the bet is right
      EXPECT_TRUE(desk.tanVisible[0]);
    }
    // Closes a panel that a refusal left open. In the case with a purse of 0 this bet is refused
    // as well; its box is gone by the next case, which clears the boxes after opening the panel.
    desk.text3[0] = "1";
    desk.text5 = "1";
    desk.acceptWinBet();
  }
}

// Both brackets follow the rule of the win bracket, each on its own, so the same bracket twice
// ("4", "4") is a valid pair. A first bracket of "0.5" passes here and is only stopped by the
// entry check, after truncation has made it 0.
TEST_F(Panels, QuinellaOkChecksTheStakeAndBothBrackets) {
  struct Case {
    std::string stake, a, b;
    bool accepted;
  } cases[] = {
      {"10000", "4", "4", true}, {"10001", "1", "2", false}, {"100", "0.5", "3", true},
      {"100", "3", "0.5", true}, {"100", "0", "3", false},   {"100", "3", "7", false},
      {"100", "6.9", "1", true}, {"0.5", "1", "2", true},    {"0", "1", "2", false},
      {"100", "-1", "2", false}, {"100", "2", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stake + " " + c.a + "-" + c.b);
    desk.openQuinellaPanel();
    desk.text3[1] = c.stake;
    desk.text4 = {c.a, c.b};
    platform.boxes.clear();
    desk.acceptQuinellaBet();
    EXPECT_EQ(desk.tanVisible[1], !c.accepted);
    EXPECT_EQ(platform.boxes.size(), c.accepted ? 0u : 1u);
    if (!c.accepted) {
      EXPECT_EQ(platform.boxes[0].text, "連勝の賭け金と番号を決めてください");
      EXPECT_EQ(platform.boxes[0].title, "えら－");
      EXPECT_EQ(platform.boxes[0].style, BoxStyle::Ok);
      desk.text3[1] = "1";
      desk.text4 = {"1", "1"};
      desk.acceptQuinellaBet();
    }
  }
}

// Stakes and brackets lose their fraction toward zero but treat a minus sign differently: "-2.9"
// gives a stake of 0 and a bracket of 2. There is no range check at this point, so "-500" becomes
// bracket 500 and an overflowing text stays infinite.
TEST(Ticket, TextsBecomeWholeStakesOf0OrMoreAndAbsoluteBrackets) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string text;
    double stake, bracket;
  } cases[] = {
      {"", 0, 0},          {"0", 0, 0},         {"-500", 0, 500},
      {"-3", 0, 3},        {"2.9", 2, 2},       {"-2.9", 0, 2},
      {"-0.5", 0, 0},      {"0.9", 0, 0},       {"6.9", 6, 6},
      {"3abc", 3, 3},      {"  7", 7, 7},       {"+4", 4, 4},
      {"1e3", 1000, 1000}, {"1e400", inf, inf}, {"-1e400", 0, inf},
      {"３", 0, 0},        {"abc12", 0, 0},     {kMegabyteOfOnes, inf, inf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    GameState state;
    writeTicket(state, {c.text, c.text, c.text, c.text, c.text});
    const auto& t = state.betTicket;
    EXPECT_EQ(t[ticket::winStake], c.stake);
    EXPECT_EQ(t[ticket::quinellaStake], c.stake);
    // EXPECT_EQ cannot see this, since -0.0 equals 0.0; the sign bit has to be asked for.
    EXPECT_FALSE(std::signbit(t[ticket::winStake]));  // never -0, which would print as "-0"
    EXPECT_EQ(t[ticket::winBracket], c.bracket);
    EXPECT_EQ(t[ticket::quinellaBracketA], c.bracket);
    EXPECT_FALSE(std::signbit(t[ticket::quinellaBracketB]));
    EXPECT_EQ(t[5], 0.0);
  }
  GameState state;
  writeTicket(state, {"1", "2", "3", "4", "5"});  // each slot from its own box
  EXPECT_EQ(state.betTicket[0], 1);
  EXPECT_EQ(state.betTicket[1], 2);
  EXPECT_EQ(state.betTicket[2], 3);
  EXPECT_EQ(state.betTicket[3], 4);
  EXPECT_EQ(state.betTicket[4], 5);
}

// The check works on the truncated ticket. The whole stakes together may reach the purse but not
// pass it: 4000 + 6000 is allowed with 10000, 4001 + 6000 is not. The first quinella bracket must
// not be 0, but only when there is a quinella stake; otherwise a ticket without bets could never
// pass.
TEST(Ticket, EntryCheckNeedsANamedFirstQuinellaBracketAndStakesWithinThePurse) {
  struct Case {
    const char *winStake, *quinellaStake, *a, *b;
    int purse;
    bool passes;
  } cases[] = {
      {"", "", "", "", 10000, true},          // no bets at all
      {"", "", "", "", 0, true},              // nor with an empty purse
      {"", "100", "0.5", "3", 10000, false},  // first bracket truncates to 0
      {"", "100", "3", "0.5", 10000, true},   // second one may
      {"", "100", "4", "4", 10000, true},
      {"4000", "6000", "1", "2", 10000, true},  // all in
      {"4001", "6000", "1", "2", 10000, false},
      {"6000", "6000", "1", "3", 10000, false},
      {"0.5", "0.5", "", "", 0, true},  // stakes below 1 are no bets
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.winStake) + "/" + c.quinellaStake + "/" + c.a + "-" + c.b);
    GameState state;
    state.purse = c.purse;
    writeTicket(state, {c.winStake, "1", c.quinellaStake, c.a, c.b});
    EXPECT_EQ(ticketPasses(state), c.passes);
  }
}

TEST(Ticket, RaceEntryBoxTextCharacterForCharacter) {
  GameState state;
  state.purse = 10000;
  writeTicket(state, {"6000", "2", "6000", "1", "3"});
  EXPECT_EQ(raceEntryBoxText(state),
            "オイオイ・・・\r\n"
            "連勝設定がおかしいですよ  1－3\r\n"
            "又は，２つの賭け金が設定額よりオーバーしてます\r\n"
            "手持ち10000￥　賭け金TOTAL12000￥");
  writeTicket(state, {"", "", "100", "0.5", "3"});
  // Emptied after the ticket was written: the text takes the purse from the state at the moment it
  // is made. The message is the same whichever check failed, and the total adds both whole stakes,
  // here 0 + 100.
  state.purse = 0;
  EXPECT_EQ(raceEntryBoxText(state),
            "オイオイ・・・\r\n連勝設定がおかしいですよ  0－3\r\n"
            "又は，２つの賭け金が設定額よりオーバーしてます\r\n手持ち0￥　賭け金TOTAL100￥");
}
