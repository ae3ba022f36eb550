// The betting desk: the state of its controls and its handlers (draw, panels, entry, menu).
#pragma once

#include <array>
#include <string>

#include "desk/betting.h"
#include "shell/module1.h"
#include "shell/platform.h"
#include "shell/screens.h"

class DeskRules : public ScreenRules {
 public:
  DeskRules(Module1& state, Platform& platform) : state_(state), platform_(platform) {}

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
  TimerControl timer1{1, true};

  void reset() override;
  void load() override;
  std::vector<TimerBinding> timers() override {
    return {{&timer1, [this] { timer1Tick(); }}};
  }

  void com1Click();      // "単勝": open the win panel
  void com2Click();      // "連勝": open the quinella panel
  void com3Click();      // "観戦": the race entry check
  void command1Click();  // "ＯＫ" of the win panel
  void command2Click();  // "ＯＫ" of the quinella panel
  void timer1Tick();     // "観戦" only while no panel is open

  void m11Click();  // "やり直し"
  void m12Click();  // "やめる"
  void m13Click();  // "ヘルプ"
  void m14Click();  // "見送り"
  void opClick();   // "おぷしょん"

  BetForm betForm() const { return {text3[0], text5, text3[1], text4[0], text4[1]}; }
  // Bracket k as a screen reader hears it, from what its boxes show: "1枠 中村 正史 オッズ 8.792".
  // Runs of blanks in the name are read as one.
  std::string bracketSpoken(int k) const;

 private:
  Module1& state_;
  Platform& platform_;
};
