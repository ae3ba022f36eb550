// The result screen.
#include "results/results.h"

#include "results/board_lines.h"
#include "results/settlement.h"

// Takes the result screen from its settlement to the way out. load lists the order, settles the
// race and writes the text; the timer then calls raiseLines until the six lines are at rest, which
// stops it and uncovers the button to the desk.
ControlBindings ResultsRules::bindings() {
  ControlBindings b;
  b.on<&ResultsRules::nextRace>("com", this);
  for (int k = 0; k < 6; ++k) {
    const std::string name = "nam(" + std::to_string(k) + ")";
    b.show(name, Shows::Text, &nam.captions[k]);
    b.show(name, Shows::Top, &nam.tops[k]);
  }
  b.typedText("Text1", text1);
  b.show("com", Shows::Visible, &comVisible);
  return b;
}

void ResultsRules::reset() {
  nam.reset();
  text1.clear();
  comVisible = false;
  timer1 = TimerControl{1, true};
}

void ResultsRules::load() {
  nam.list(state_);
  // Has to come before resultText, which prints the payout and purse set here; a second call would
  // take the stakes again.
  settleRace(state_);
  text1 = resultText(state_);
}

void ResultsRules::raiseLines() {
  if (nam.rise(state_)) {
    timer1.setEnabled(false);
    comVisible = true;
    for (const std::string& line : boardLines(state_)) platform_.say(line, Speech::Kept);
  }
}

void ResultsRules::nextRace() {
  platform_.showScreen(Screen::Desk);
  platform_.unloadScreen(Screen::Results);
}
