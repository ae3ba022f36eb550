// The betting desk: the state of its controls and its handlers (draw, panels, entry, menu).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "core/platform.h"
#include "core/screens.h"
#include "desk/betting.h"
#include "desk/desk_layout.h"

class DeskRules : public ScreenRules {
 public:
  DeskRules(GameState& state, Platform& platform) : state_(state), platform_(platform) {}

  // Text2 is a control array with the elements 3k + 1 (odds) and 3k + 2 (name) of bracket
  // k + 1; the elements 0, 3, 6, ... do not exist.
  static constexpr int kText2Slots = 18;
  static constexpr bool text2Exists(int element) {
    return element > 0 && element < kText2Slots && element % 3 != 0;
  }
  static constexpr int nameBox(int k) { return 3 * k + 2; }
  static constexpr int oddsBox(int k) { return 3 * k + 1; }

  // The controls as the window shows them; the view writes typed text straight in.
  std::string text1;
  std::array<std::string, kText2Slots> text2{};
  bool com1Visible = true;
  bool com2Visible = true;
  bool com3Visible = true;
  std::array<bool, 2> tanVisible{};    // Tan(0) win panel, Tan(1) quinella panel
  std::array<std::string, 2> text3{};  // stakes: win, quinella
  std::array<std::string, 2> text4{};  // quinella brackets
  std::string text5;                   // win bracket
  TimerControl timer1{1, false};       // on only while "観戦" lags the bet buttons

  void reset() override;
  void load() override;
  std::vector<TimerBinding> timers() override {
    return {{&timer1, [this] { showWatchButton(); }}};
  }

  void openWinPanel();       // "単勝": open the win panel
  void openQuinellaPanel();  // "連勝": open the quinella panel
  void watchRace();          // "観戦": the race entry check
  void acceptWinBet();       // "ＯＫ" of the win panel
  void acceptQuinellaBet();  // "ＯＫ" of the quinella panel
  void showWatchButton();    // "観戦" only while no panel is open, a tick after the change

  // The menu's commands, bound to their names in the layout (m11 ... op).
  void restartGame();  // "やり直し"
  void quitGame();     // "やめる"
  void openHelp();     // "ヘルプ"
  void skipRace();     // "見送り"
  void openOptions();  // "おぷしょん"

  const layout::Form* layout() const override { return &deskLayout(); }
  ControlBindings bindings() override;

  BetForm betForm() const { return {text3[0], text5, text3[1], text4[0], text4[1]}; }
  // Bracket k as a screen reader hears it, from what its boxes show: "1枠 中村 正史 オッズ 8.792".
  // Runs of blanks in the name are read as one.
  std::string bracketSpoken(int k) const;
  // The purse as a reader hears it where the player tabs to it: "持ち金 10000円".
  std::string purseSpoken() const;

 private:
  // Switches Timer1 on when "観戦" no longer agrees with the bet buttons.
  void followBetButtons();

  GameState& state_;
  Platform& platform_;
};
