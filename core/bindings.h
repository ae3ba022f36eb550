// What a front end reaches of a screen by its controls' names, listed once by the screen's
// rules: the handler each click or menu command runs, the value each control shows, and the
// controls the player sets (typed text, a scroll bar's value). The page's bridge is driven by
// these lists alone; a window of any toolkit can find its handlers and values here too.
#pragma once

#include <string>
#include <utility>
#include <vector>

// One value a control shows, as the front ends name it.
enum class Shows { Text, Visible, Left, Top, Width, Value, Picture };

struct ControlBindings {
  // A handler of the rules object `rules` (a plain call, not a std::function: the page's
  // WebAssembly stays small).
  struct Event {
    std::string control;  // a control, a menu command, or "close" for the window's close button
    void* rules;
    void (*call)(void* rules);
    void run() const { call(rules); }
  };
  // Where a shown value lives in the rules: read after every handler, never copied before. A
  // value of another type is read as a number through `read`.
  struct Source {
    enum Kind { Text, Flag, Whole, Real, Read } kind;
    const void* at;
    int (*read)(const void*) = nullptr;
    Source(const std::string* s) : kind(Text), at(s) {}
    Source(const bool* b) : kind(Flag), at(b) {}
    Source(const int* i) : kind(Whole), at(i) {}
    Source(const float* f) : kind(Real), at(f) {}
    Source(const void* v, int (*as)(const void*)) : kind(Read), at(v), read(as) {}
  };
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
    void* rules;
    void (*call)(void* rules, int value);  // a scroll bar's value, through the rules' own setter
    void set(int value) const { call(rules, value); }
  };

  std::vector<Event> events;
  std::vector<Value> values;
  std::vector<Typed> typed;
  std::vector<Setting> settings;

  // b.on<&DeskRules::openWinPanel>("Com1", this)
  template <auto Handler, class Rules>
  void on(std::string control, Rules* rules) {
    events.push_back(
        {std::move(control), rules, [](void* r) { (static_cast<Rules*>(r)->*Handler)(); }});
  }
  template <auto Setter, class Rules>
  void sets(std::string control, Rules* rules) {
    settings.push_back(
        {std::move(control), rules, [](void* r, int v) { (static_cast<Rules*>(r)->*Setter)(v); }});
  }
  void show(std::string control, Shows what, Source source) {
    values.push_back({std::move(control), what, source});
  }
  // A text box the player types into: its text is shown and written back.
  void typedText(const std::string& control, std::string& text) {
    show(control, Shows::Text, &text);
    typed.push_back({control, &text});
  }
};
