// What a front end reaches of a screen by its controls' names, listed once by the screen's
// rules: the handler each click or menu command runs, the value each control shows, and the
// controls the player sets (typed text, a scroll bar's value). The page's bridge is driven by
// these lists alone; a window of any toolkit can find its handlers and values here too.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// One value a control shows, as the front ends name it.
enum class Shows { Text, Visible, Left, Top, Width, Value, Picture };

struct ControlBindings {
  struct Event {
    std::string control;  // a control, a menu command, or "close" for the window's close button
    std::function<void()> handler;
  };
  // Where a shown value lives in the rules: read after every handler, never copied before.
  using Source =
      std::variant<const std::string*, const bool*, const int*, const float*, std::function<int()>>;
  struct Value {
    std::string control;
    Shows what;
    Source source;
  };
  struct Typed {
    std::string control;
    std::string* text;  // a box's text, which the player's typing replaces
  };
  struct Setting {
    std::string control;
    std::function<void(int)> set;  // a scroll bar's value, through the rules' own setter
  };

  std::vector<Event> events;
  std::vector<Value> values;
  std::vector<Typed> typed;
  std::vector<Setting> settings;

  void on(std::string control, std::function<void()> handler) {
    events.push_back({std::move(control), std::move(handler)});
  }
  void show(std::string control, Shows what, Source source) {
    values.push_back({std::move(control), what, std::move(source)});
  }
  // A text box the player types into: its text is shown and written back.
  void typedText(const std::string& control, std::string& text) {
    show(control, Shows::Text, &text);
    typed.push_back({control, &text});
  }
};
