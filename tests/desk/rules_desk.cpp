// The desk inside the whole game: the bet area's states, "観戦", and the five menu commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "app/game.h"
#include "desk/desk_layout.h"
#include "desk/roster.h"
#include "support/fake_platform.h"

namespace {
// The whole game, already past the title: each test begins with the desk open and 10000 in the
// purse. desk and state are references into game, so they have to be declared after it.
struct DeskFlow : ::testing::Test {
  FakePlatform platform;
  SilentPlayer player;
  Game game{platform, player};
  DeskRules& desk = game.desk;
  GameState& state = game.state;

  void SetUp() override {
    game.addScreens(platform.screens());
    game.start();
    platform.click([&] { game.title.startGame(); });  // "Ｐｌａｙ　Ｇａｍｅ"
  }
  bool visible(Screen s) const { return platform.screens().visible(s); }
  // Opens the panel, types and presses OK, as a player does. It does not check that the bet was
  // taken: a refused one leaves the panel open and a box in platform.boxes, which the caller must
  // look at.
  void winBet(const char* stake, const char* bracket) {
    platform.click([&] { desk.openWinPanel(); });
    desk.text3[0] = stake;
    desk.text5 = bracket;
    platform.click([&] { desk.acceptWinBet(); });
  }
  void quinellaBet(const char* stake, const char* a, const char* b) {
    platform.click([&] { desk.openQuinellaPanel(); });
    desk.text3[1] = stake;
    desk.text4 = {a, b};
    platform.click([&] { desk.acceptQuinellaBet(); });
  }
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : platform.boxes) texts.push_back(b.text);
    return texts;
  }
};
}  // namespace

// The two panels and the two bet buttons change within the click itself. com3Visible is brought up
// to date by the desk's timer, so it lags until the next tick, both when a panel opens and when it
// closes.
TEST_F(DeskFlow, APanelHidesTheBetButtonsAndWatchFollowsOneTickLate) {
  // The number doubles as the index into tanVisible and text3: 0 is the win panel, 1 the quinella
  // panel.
  for (int panel : {0, 1}) {
    SCOPED_TRACE(panel);
    platform.click([&] { panel == 0 ? desk.openWinPanel() : desk.openQuinellaPanel(); });
    EXPECT_TRUE(desk.tanVisible[panel]);
    EXPECT_FALSE(desk.tanVisible[1 - panel]);
    EXPECT_FALSE(desk.com1Visible || desk.com2Visible);
    EXPECT_TRUE(desk.com3Visible);  // until the timer next fires
    platform.tick();
    EXPECT_FALSE(desk.com3Visible);
    if (panel == 0) {
      desk.text3[0] = "100";
      desk.text5 = "2";
      platform.click([&] { desk.acceptWinBet(); });
    } else {
      desk.text3[1] = "100";
      desk.text4 = {"2", "3"};
      platform.click([&] { desk.acceptQuinellaBet(); });
    }
    EXPECT_FALSE(desk.tanVisible[panel]);
    EXPECT_TRUE(desk.com1Visible && desk.com2Visible);
    EXPECT_FALSE(desk.com3Visible);
    platform.tick();
    EXPECT_TRUE(desk.com3Visible);
  }
  // A reopened panel shows the bet it last accepted.
  platform.click([&] { desk.openWinPanel(); });
  EXPECT_EQ(desk.text3[0], "100");
  EXPECT_EQ(desk.text5, "2");
}

TEST_F(DeskFlow, WatchOnAFreshDeskRunsARaceWithoutBets) {
  // Nines in every slot, so the zeros below must have been written by watchRace() and cannot be
  // left from a fresh state.
  state.betTicket = {9, 9, 9, 9, 9, 9};  // the last race's ticket
  platform.click([&] { desk.watchRace(); });
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_FALSE(platform.screens().loaded(Screen::Desk));
  EXPECT_TRUE(visible(Screen::Race));
  // These five slots are the ones filled from the desk's text boxes; empty texts become 0, and a
  // ticket without stakes passes the entry check.
  for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(state.betTicket[slot], 0.0) << slot;
  EXPECT_EQ(state.purse, 10000);
}

TEST_F(DeskFlow, WatchWithAcceptedBetsWritesTheTicketAndLeavesThePurse) {
  winBet("4000", "6.9");
  quinellaBet("6000", "3", "0.5");
  platform.click([&] { desk.watchRace(); });
  EXPECT_TRUE(visible(Screen::Race));
  // Win stake and bracket, then quinella stake and both brackets: "6.9" is cut to 6 and "0.5" to
  // 0. A second bracket of 0 does not stop the race, a first one would. The last slot has no text
  // box.
  const std::array<double, 6> expected{4000, 6, 6000, 3, 0, 0};
  EXPECT_EQ(state.betTicket, expected);
  // Starting the race takes no money; the stakes are so far only on the ticket.
  EXPECT_EQ(state.purse, 10000);
}

TEST_F(DeskFlow, BetsThatTogetherExceedThePurseAreRefusedAndTheDeskStays) {
  winBet("6000", "2");
  quinellaBet("6000", "1", "3");
  ASSERT_TRUE(platform.boxes.empty());  // each fits the purse on its own
  platform.click([&] { desk.watchRace(); });
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].title, "えら－");
  EXPECT_EQ(platform.boxes[0].style, BoxStyle::Ok);
  EXPECT_NE(platform.boxes[0].text.find("1－3"), std::string::npos);
  EXPECT_NE(platform.boxes[0].text.find("手持ち10000￥　賭け金TOTAL12000￥"), std::string::npos);
  EXPECT_TRUE(visible(Screen::Desk));
  EXPECT_FALSE(platform.screens().loaded(Screen::Race));
  // The ticket is written first and checked afterwards, so after a refusal the state holds the
  // refused bets until the next attempt overwrites them.
  EXPECT_EQ(state.betTicket[ticket::winStake], 6000);  // written although refused
  EXPECT_EQ(state.betTicket[ticket::quinellaBracketB], 3);
  // Lowering one stake lets the race run.
  winBet("4000", "2");
  // 4000 + 6000 is exactly the purse, which the check still allows. The quinella bet was not
  // entered again: it stayed in its boxes through the refusal.
  platform.click([&] { desk.watchRace(); });
  EXPECT_TRUE(visible(Screen::Race));
}

TEST_F(DeskFlow, WithAnEmptyPurseOnlyARaceWithoutBetsIsPossible) {
  platform.click([&] { game.desk.restartGame(); });  // restart gives 10000; empty it by hand
  platform.click([&] { game.title.startGame(); });
  state.purse = 0;
  // The purse was changed behind the desk's back; passing a race prepares the desk anew, and its
  // purse line then shows 0. The box this brings is cleared before the bets are counted.
  platform.click([&] { desk.skipRace(); });
  EXPECT_EQ(desk.text1, "持ち金－0");
  platform.boxes.clear();
  winBet("1", "1");
  quinellaBet("1", "1", "2");
  // One refusal for each bet, since even a stake of 1 is above an empty purse. The win panel was
  // still open when the quinella panel took its place.
  EXPECT_EQ(platform.boxes.size(), 2u);
  EXPECT_TRUE(desk.tanVisible[1]);
}

TEST_F(DeskFlow, RestartNoChangesNothing) {
  winBet("300", "4");
  platform.click([&] { desk.openQuinellaPanel(); });
  desk.text3[1] = "typed, not accepted";
  state.purse = 777;
  // A copy, not a reference, or the comparison below would hold the names against themselves.
  const auto names = state.racerNames;
  const int draws = platform.randomsDrawn;
  // Has to be set before the click, because the question is asked and answered inside
  // restartGame(). The tests that set no answer get the restart.
  platform.answer(BoxAnswer::No);
  platform.click([&] { desk.restartGame(); });
  ASSERT_EQ(platform.boxes.size(), 2u);
  EXPECT_EQ(platform.boxes[0].text, "ホントにやり直すんやね？");
  EXPECT_EQ(platform.boxes[0].title, "---確認---");
  EXPECT_EQ(platform.boxes[0].style, BoxStyle::YesNoQuestion);
  EXPECT_EQ(platform.boxes[1].text, "こんなボタン押すなっつーのっ！！");
  EXPECT_EQ(platform.boxes[1].title, kProgramTitle);
  EXPECT_EQ(platform.boxes[1].style, BoxStyle::OkWarning);
  EXPECT_TRUE(visible(Screen::Desk));
  EXPECT_FALSE(platform.screens().loaded(Screen::Title));
  EXPECT_EQ(state.purse, 777);
  EXPECT_EQ(state.racerNames, names);
  // Nothing was drawn at all, which is stronger than finding the same names again.
  EXPECT_EQ(platform.randomsDrawn, draws);
  EXPECT_TRUE(desk.tanVisible[1]);
  EXPECT_EQ(desk.text3[1], "typed, not accepted");
  EXPECT_EQ(desk.text3[0], "300");
}

// Saying yes loads a new desk behind the title: purse, roster and texts are ready while it is
// still hidden. Pressing play then only shows it, so the random source must not be touched a
// second time. The second round starts from the desk that the first one ended on.
TEST_F(DeskFlow, RestartYesPreparesAHiddenDeskThatPlayGameShowsWithoutASecondDraw) {
  for (int purse : {0, 1234567}) {
    SCOPED_TRACE(purse);
    state.purse = purse;
    // With a purse of 0 this bet is refused and leaves its panel and a box behind; the restart has
    // to cope with that too, and the boxes are cleared before it.
    winBet("1", "1");
    platform.click([&] { desk.openQuinellaPanel(); });  // works with a panel open
    platform.boxes.clear();
    const int reseeds = platform.reseeds;
    const int draws = platform.randomsDrawn;
    platform.click([&] { desk.restartGame(); });
    ASSERT_EQ(boxTexts(),
              (std::vector<std::string>{"ホントにやり直すんやね？", "タイトルに戻ります！！"}));
    EXPECT_EQ(platform.boxes[1].title, "---強制終了---");
    EXPECT_EQ(platform.boxes[1].style, BoxStyle::OkWarning);
    EXPECT_TRUE(visible(Screen::Title));
    EXPECT_TRUE(platform.screens().loaded(Screen::Desk));
    EXPECT_FALSE(visible(Screen::Desk));
    EXPECT_EQ(state.purse, 10000);
    EXPECT_EQ(platform.reseeds, reseeds + 1);  // the new desk was drawn at once
    // A lower bound only; the exact number of draws is left open.
    EXPECT_GE(platform.randomsDrawn, draws + 18);
    EXPECT_EQ(desk.text1, "持ち金－10000");
    EXPECT_FALSE(desk.tanVisible[1]);
    EXPECT_EQ(desk.text3[0], "");

    const auto names = state.racerNames;
    const auto odds = state.racerOdds;
    // Read after the restart and before the title's button, so any draw made by showing the desk
    // would be noticed.
    const int drawn = platform.randomsDrawn;
    platform.click([&] { game.title.startGame(); });  // "Ｐｌａｙ　Ｇａｍｅ"
    EXPECT_TRUE(visible(Screen::Desk));
    EXPECT_FALSE(platform.screens().loaded(Screen::Title));
    EXPECT_EQ(platform.randomsDrawn, drawn);
    EXPECT_EQ(platform.reseeds, reseeds + 1);
    EXPECT_EQ(state.racerNames, names);
    EXPECT_EQ(state.racerOdds, odds);
    EXPECT_EQ(desk.text1, "持ち金－10000");
  }
}

// A restart leaves 10000 in the purse, and the title warns only when the purse is 0, as it is when
// the program has just started.
TEST_F(DeskFlow, RestartThenDecliningOnTheTitleEndsWithoutItsBox) {
  platform.click([&] { desk.restartGame(); });
  platform.boxes.clear();
  platform.click([&] { game.title.declineGame(); });  // "したくない"
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_TRUE(platform.ended);
}

TEST_F(DeskFlow, QuitSaysGoodbyeThenEnds) {
  platform.click([&] { desk.openWinPanel(); });
  platform.click([&] { desk.quitGame(); });
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, "またやってね！！");
  EXPECT_EQ(platform.boxes[0].title, "Thank you!!");
  EXPECT_EQ(platform.boxes[0].style, BoxStyle::Ok);
  EXPECT_TRUE(platform.ended);
  EXPECT_FALSE(platform.screens().loaded(Screen::Desk));
}

// Unlike the options, help leaves the desk enabled, so both can be used side by side and the
// command can be given again while help is open.
TEST_F(DeskFlow, HelpOpensBesideTheDeskAndAgainOnlyBringsItForward) {
  platform.click([&] { desk.openHelp(); });
  platform.click([&] { desk.openHelp(); });
  EXPECT_TRUE(visible(Screen::Help));
  EXPECT_TRUE(visible(Screen::Desk));
  EXPECT_TRUE(platform.screens().enabled(Screen::Desk));
  EXPECT_TRUE(platform.boxes.empty());
}

// Passing clears the accepted bets along with anything still open, and draws a new roster from a
// new seed. The purse stays at 10000 because accepted stakes were never taken from it.
TEST_F(DeskFlow, PassDiscardsBetsAndOpenPanelsAndDrawsANewRosterWithTheSamePurse) {
  for (bool panelOpen : {false, true}) {
    SCOPED_TRACE(panelOpen);
    winBet("2000", "3");
    quinellaBet("3000", "1", "2");
    if (panelOpen) platform.click([&] { desk.openWinPanel(); });
    // Drops whatever the bets brought up, so the one box counted below is that of skipRace().
    platform.boxes.clear();
    const int reseeds = platform.reseeds;
    const int draws = platform.randomsDrawn;
    platform.click([&] { desk.skipRace(); });
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "この試合は見送りました");
    EXPECT_EQ(platform.boxes[0].title, "あんたが押したんよ");
    EXPECT_EQ(platform.boxes[0].style, BoxStyle::OkWarning);
    EXPECT_TRUE(visible(Screen::Desk));
    EXPECT_EQ(platform.reseeds, reseeds + 1);
    EXPECT_GE(platform.randomsDrawn, draws + 18);
    EXPECT_EQ(state.purse, 10000);
    EXPECT_EQ(desk.text1, "持ち金－10000");
    EXPECT_FALSE(desk.tanVisible[0] || desk.tanVisible[1]);
    EXPECT_TRUE(desk.com1Visible && desk.com2Visible && desk.com3Visible);
    for (const std::string& t :
         {desk.text3[0], desk.text3[1], desk.text4[0], desk.text4[1], desk.text5})
      EXPECT_EQ(t, "");
  }
}

TEST_F(DeskFlow, OptionsOpensItsScreenAndDisablesTheDesk) {
  platform.click([&] { desk.openWinPanel(); });
  platform.click([&] { desk.openOptions(); });
  EXPECT_TRUE(visible(Screen::Options));
  EXPECT_TRUE(visible(Screen::Desk));
  // Visible but disabled: the desk stays on the screen and takes no input while the options are
  // open.
  EXPECT_FALSE(platform.screens().enabled(Screen::Desk));
  EXPECT_TRUE(desk.tanVisible[0]);  // the desk keeps its state while it waits
}

// What a reader hears for each bracket comes from what its boxes show, name blanks read once.
TEST_F(DeskFlow, EachBracketIsSpokenAsBracketNameAndOdds) {
  for (int k = 0; k < kRacers; ++k) {
    // The drawn names hold a double blank between family and given name.
    std::string name = state.racerNames[k];
    // Takes out one blank at a time until no two stand together, so a longer run would also shrink
    // to a single one.
    for (size_t at; (at = name.find("  ")) != std::string::npos;) name.erase(at, 1);
    EXPECT_EQ(desk.bracketSpoken(k), std::to_string(k + 1) + "枠 " + name + " オッズ " +
                                         desk.text2[DeskRules::oddsBox(k)]);
  }
  // The wide blank is spoken as a plain one, runs of blanks shrink to one, and blanks or tabs at
  // either end are dropped. An empty name leaves the two blanks that would have stood around it.
  const struct {
    const char* shown;
    const char* spoken;
  } names[] = {{"中村 正史", "3枠 中村 正史 オッズ 8.792"},
               {"中村　正史", "3枠 中村 正史 オッズ 8.792"},
               {" 森  和茂\t", "3枠 森 和茂 オッズ 8.792"},
               {"森", "3枠 森 オッズ 8.792"},
               {"", "3枠  オッズ 8.792"}};
  // Written straight into the boxes while state.racerNames stays as drawn, which shows that the
  // sentence follows the boxes. Index 2 is the third bracket, spoken as 3.
  desk.text2[DeskRules::oddsBox(2)] = "8.792";
  for (const auto& n : names) {
    desk.text2[DeskRules::nameBox(2)] = n.shown;
    EXPECT_EQ(desk.bracketSpoken(2), n.spoken) << n.shown;
  }
}
