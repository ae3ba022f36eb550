// The betting desk: the state of its controls and its handlers (draw, panels, entry, menu).
#include "desk/desk.h"

#include <string_view>
#include <utility>

#include "core/numbers.h"
#include "desk/bet_lines.h"
#include "desk/roster.h"

namespace {
// Runs the desk without touching any widget: the handlers change plain fields such as com1Visible
// and text3, and message boxes and screen changes go through platform_. load() draws a roster and
// fills the texts. A bet button opens its panel, whose "ＯＫ" closes it again only when the stake
// and brackets are acceptable. com3Click() turns the typed texts into a ticket, which has to pass
// ticketPasses() before Form4 is shown.
const char* const kErrorTitle = "えら－";
}

ControlBindings DeskRules::bindings() {
  ControlBindings b;
  b.on<&DeskRules::openWinPanel>("Com1", this);
  b.on<&DeskRules::openQuinellaPanel>("Com2", this);
  b.on<&DeskRules::watchRace>("Com3", this);
  b.on<&DeskRules::acceptWinBet>("Command1", this);
  b.on<&DeskRules::acceptQuinellaBet>("Command2", this);
  b.on<&DeskRules::restartGame>("m11", this);
  b.on<&DeskRules::quitGame>("m12", this);
  b.on<&DeskRules::openHelp>("m13", this);
  b.on<&DeskRules::skipRace>("m14", this);
  b.on<&DeskRules::openOptions>("op", this);
  b.show("Text1", Shows::Text, &text1);
  for (int i = 0; i < kText2Slots; ++i) {
    if (text2Exists(i)) b.show("Text2(" + std::to_string(i) + ")", Shows::Text, &text2[i]);
  }
  b.show("Com1", Shows::Visible, &com1Visible);
  b.show("Com2", Shows::Visible, &com2Visible);
  b.show("Com3", Shows::Visible, &com3Visible);
  b.show("Tan(0)", Shows::Visible, &tanVisible[0]);
  b.show("Tan(1)", Shows::Visible, &tanVisible[1]);
  b.typedText("Text3(0)", text3[0]);
  b.typedText("Text3(1)", text3[1]);
  b.typedText("Text4(0)", text4[0]);
  b.typedText("Text4(1)", text4[1]);
  b.typedText("Text5", text5);
  return b;
}

void DeskRules::reset() {
  text1 = "Text1";
  for (int i = 0; i < kText2Slots; ++i) text2[i] = text2Exists(i) ? "Text2" : "";
  com1Visible = com2Visible = com3Visible = true;
  tanVisible = {false, false};
  text3 = {};
  text4 = {};
  text5.clear();
  // "観戦" already agrees with the bet buttons: nothing for Timer1 to follow yet.
  timer1 = TimerControl{1, false};
}

void DeskRules::followBetButtons() {
  // Timer1 runs only while "観戦" has a change to follow, so a desk at rest needs no pulse;
  // the change still shows one tick after the click, as when the timer ran all along.
  timer1.setEnabled(com3Visible != (com1Visible && com2Visible));
}

void DeskRules::load() {
  platform_.reseedRandom();
  text1 = "持ち金－" + formatNumber(state_.purse);
  // What the player has to bet with, heard as the desk opens.
  platform_.say(purseLine(state_.purse), Speech::Kept);
  drawRoster(state_, platform_);
  for (int k = 0; k < kRacers; ++k) {
    text2[nameBox(k)] = state_.racerNames[k];
    text2[oddsBox(k)] = oddsText(state_.racerOdds[k]);
  }
}

std::string DeskRules::bracketSpoken(int k) const {
  // Blanks: the ASCII ones and the ideographic space, as a reader would pause once for them.
  std::string name;
  bool blank = false;
  const std::string& shown = text2[nameBox(k)];
  for (size_t i = 0; i < shown.size(); ++i) {
    const bool ideographic = shown.compare(i, 3, "\u3000") == 0;
    if (ideographic || std::string_view(" \t\n\r\v\f").find(shown[i]) != std::string_view::npos) {
      if (ideographic) i += 2;
      blank = true;
      continue;
    }
    if (blank && !name.empty()) name += ' ';
    blank = false;
    name += shown[i];
  }
  return std::to_string(k + 1) + "枠 " + name + " オッズ " + text2[oddsBox(k)];
}

std::string DeskRules::purseSpoken() const {
  return purseLine(state_.purse);
}

void DeskRules::openWinPanel() {
  tanVisible[0] = true;
  com1Visible = false;
  com2Visible = false;
  followBetButtons();
}

void DeskRules::openQuinellaPanel() {
  tanVisible[1] = true;
  com2Visible = false;
  com1Visible = false;
  followBetButtons();
}

void DeskRules::showWatchButton() {
  com3Visible = com1Visible && com2Visible;
  timer1.setEnabled(false);
}

void DeskRules::acceptWinBet() {
  if (winBetAcceptable(parseLeadingNumber(text3[0]), parseLeadingNumber(text5), state_.purse)) {
    tanVisible[0] = false;
    com1Visible = true;
    com2Visible = true;
    followBetButtons();
    platform_.say(winBetLine(text3[0], text5), Speech::Kept);
  } else {
    platform_.messageBox("単勝の賭け金と番号を決めてください", BoxStyle::Ok, kErrorTitle);
  }
}

void DeskRules::acceptQuinellaBet() {
  if (quinellaBetAcceptable(parseLeadingNumber(text3[1]), parseLeadingNumber(text4[0]),
                            parseLeadingNumber(text4[1]), state_.purse)) {
    tanVisible[1] = false;
    com2Visible = true;
    com1Visible = true;
    followBetButtons();
    platform_.say(quinellaBetLine(text3[1], text4[0], text4[1]), Speech::Kept);
  } else {
    platform_.messageBox("連勝の賭け金と番号を決めてください", BoxStyle::Ok, kErrorTitle);
  }
}

void DeskRules::watchRace() {
  // The ticket is written before the check and stays written when the check refuses it.
  writeTicket(state_, betForm());
  if (ticketPasses(state_)) {
    platform_.unloadScreen(Screen::Desk);
    platform_.showScreen(Screen::Race);
  } else {
    platform_.messageBox(raceEntryBoxText(state_), BoxStyle::Ok, kErrorTitle);
  }
}

void DeskRules::restartGame() {
  if (platform_.messageBox("ホントにやり直すんやね？", BoxStyle::YesNoQuestion, "---確認---") ==
      BoxAnswer::No) {
    platform_.messageBox("こんなボタン押すなっつーのっ！！", BoxStyle::OkWarning);
    return;
  }
  platform_.messageBox("タイトルに戻ります！！", BoxStyle::OkWarning, "---強制終了---");
  platform_.unloadScreen(Screen::Desk);
  platform_.showScreen(Screen::Title);
  state_.purse = 10000;
  // The next game's desk is drawn now and waits, hidden, for "Ｐｌａｙ　Ｇａｍｅ".
  platform_.loadScreen(Screen::Desk);
}

void DeskRules::quitGame() {
  platform_.messageBox("またやってね！！", BoxStyle::Ok, "Thank you!!");
  platform_.endProgram();
}

void DeskRules::openHelp() {
  platform_.showScreen(Screen::Help);
}

void DeskRules::skipRace() {
  platform_.messageBox("この試合は見送りました", BoxStyle::OkWarning, "あんたが押したんよ");
  platform_.unloadScreen(Screen::Desk);
  platform_.showScreen(Screen::Desk);  // a fresh load: new roster, empty panels
}

void DeskRules::openOptions() {
  platform_.showScreen(Screen::Options);
  platform_.setScreenEnabled(Screen::Desk, false);
}
