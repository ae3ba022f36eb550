// The life of a screen, apart from any window.
#include "core/screens.h"

// Each screen has one entry, whose loaded flag gates showing, enabling and timers. Both show and
// loadHidden go through ensureLoaded, which resets the rules, has the views make the window and
// then runs the load handler. Handlers run inside dispatch or pulse, which share depth_ so that
// neither starts within the other, and the views are refreshed afterwards. Once ended_ is set, no
// screen loads and no handler starts.
void ScreenTable::add(Screen s, ScreenRules* rules) {
  Entry& e = entry(s);
  e.rules = rules;
  e.timers = rules ? rules->timers() : std::vector<ScreenRules::TimerBinding>{};
}

void ScreenTable::ensureLoaded(Screen s) {
  Entry& e = entry(s);
  if (e.loaded || ended_) return;
  // Set before any callback, so a load handler that shows its own screen does not load it a second
  // time.
  e.loaded = true;
  e.visible = false;
  e.enabled = true;
  ++e.generation;
  ScreenViews& v = views_ ? *views_ : noViews_;
  if (e.rules) e.rules->reset();
  v.created(s);
  if (e.rules) e.rules->load();
}

void ScreenTable::show(Screen s) {
  if (ended_) return;
  ensureLoaded(s);
  if (ended_ || !entry(s).loaded) return;  // a load handler may have closed it again
  entry(s).visible = true;
  if (views_) {
    views_->refresh();
    views_->shown(s);
  }
}

void ScreenTable::loadHidden(Screen s) {
  if (ended_) return;
  ensureLoaded(s);
}

void ScreenTable::unload(Screen s) {
  Entry& e = entry(s);
  if (!e.loaded || ended_) return;
  e.loaded = false;
  e.visible = false;
  e.enabled = true;
  // Loading counts up too, so a screen closed and reopened by a timer handler goes from, say, 1 to
  // 3, and pulse drops its remaining timers for that tick.
  ++e.generation;
  if (views_) views_->destroyed(s);
  if (e.rules) e.rules->unloaded();
}

void ScreenTable::setEnabled(Screen s, bool on) {
  Entry& e = entry(s);
  if (!e.loaded || ended_) return;
  e.enabled = on;
  if (views_) views_->enabled(s, on);
}

void ScreenTable::end() {
  if (ended_) return;
  for (Screen s : kAllScreens) {
    Entry& e = entry(s);
    if (!e.loaded) continue;
    e.loaded = false;
    e.visible = false;
    if (views_) views_->destroyed(s);
  }
  ended_ = true;
}

bool ScreenTable::anyTimerEnabled() const {
  if (ended_) return false;
  for (Screen s : kAllScreens) {
    const Entry& e = entry(s);
    if (!e.loaded) continue;
    for (const auto& binding : e.timers) {
      if (binding.timer->enabled) return true;
    }
  }
  return false;
}

void ScreenTable::dispatch(const std::function<void()>& handler) {
  if (ended_ || depth_ > 0) return;
  ++depth_;
  handler();
  --depth_;
  if (views_ && !ended_) views_->refresh();
}

void ScreenTable::pulse() {
  if (ended_ || depth_ > 0) return;
  ++depth_;
  std::array<unsigned, kScreenCount> generations{};
  for (Screen s : kAllScreens)
    generations[screenIndex(s)] = entry(s).loaded ? entry(s).generation : 0;
  for (Screen s : kAllScreens) {
    const Entry& e = entry(s);
    if (generations[screenIndex(s)] == 0) continue;
    for (const auto& binding : e.timers) {
      if (ended_ || !e.loaded || e.generation != generations[screenIndex(s)]) break;
      TimerControl& t = *binding.timer;
      if (!t.enabled) continue;
      t.elapsedMs += kTickMs;
      // Any overshoot is dropped: a 20 ms timer fires at 31.25 ms, two ticks, and counts from 0
      // again.
      if (t.elapsedMs + 1e-9 < t.intervalMs) continue;
      t.elapsedMs = 0.0;
      binding.handler();
    }
  }
  --depth_;
  if (views_ && !ended_) views_->refresh();
}
