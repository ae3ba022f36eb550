// The life of a screen, apart from any window: loading, showing, closing, enabling, and the
// timers that tick while a screen is loaded. The Qt platform and the test double share it.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "core/bindings.h"
#include "core/layout.h"
#include "core/platform.h"

// The platform fires timers at 64 Hz; an interval of 1 ms means "every tick".
inline constexpr double kTickMs = 15.625;

// A timer control: an interval and an enabled flag. Switching it on restarts its count.
struct TimerControl {
  int intervalMs = 1;
  bool enabled = false;
  double elapsedMs = 0.0;

  void setEnabled(bool on) {
    if (on && !enabled) elapsedMs = 0.0;
    enabled = on;
  }
};

// The rules side of one screen: the state of its controls and its handlers.
class ScreenRules {
 public:
  virtual ~ScreenRules() = default;
  // Controls back to their layout values: what a fresh load starts from.
  virtual void reset() = 0;
  // The screen's Load handler; most screens have one.
  virtual void load() {}
  // The window and its controls are gone (the screen's own variables stay).
  virtual void unloaded() {}
  // The screen's timers and their Timer handlers, in the order they fire within one tick. Asked
  // once, when the screen joins the table: the bindings hold for the object's life.
  struct TimerBinding {
    TimerControl* timer;
    std::function<void()> handler;
  };
  virtual std::vector<TimerBinding> timers() { return {}; }
  // Its description, which every front end builds its window from; none for a bare test screen.
  virtual const layout::Form* layout() const { return nullptr; }
  // Its controls' events and values by name (bindings.h); asked once, kept for the run.
  virtual ControlBindings bindings() { return {}; }
};

// Something that shows screens on a real display; the test double has none.
class ScreenViews {
 public:
  virtual ~ScreenViews() = default;
  virtual void created(Screen) {}    // window made from its layout, before the load handler
  virtual void shown(Screen) {}      // show and bring to the front
  virtual void destroyed(Screen) {}  // window and controls gone
  virtual void enabled(Screen, bool) {}
  virtual void refresh() {}  // after every handler: paint what the rules hold
};

class ScreenTable {
 public:
  void add(Screen s, ScreenRules* rules);
  void setViews(ScreenViews* views) { views_ = views; }

  void show(Screen s);
  void unload(Screen s);
  void loadHidden(Screen s);
  void setEnabled(Screen s, bool on);
  // Closes everything at once without running a handler; nothing runs after it.
  void end();

  bool loaded(Screen s) const { return entry(s).loaded; }
  bool visible(Screen s) const { return entry(s).loaded && entry(s).visible; }
  bool enabled(Screen s) const { return entry(s).enabled; }
  bool ended() const { return ended_; }
  ScreenRules* rules(Screen s) const { return entry(s).rules; }
  // Some timer of a loaded screen is switched on: only then does the platform need its pulse.
  bool anyTimerEnabled() const;

  // Runs one handler (a click, a menu command, a tick): handlers never overlap, and a timer
  // tick that comes while one runs (a message box is open) is skipped, not queued.
  void dispatch(const std::function<void()>& handler);
  bool busy() const { return depth_ > 0; }

  // One platform tick: every due timer of every loaded screen fires, screen by screen. A
  // screen closed by an earlier handler of the same tick fires no more; one loaded during the
  // tick starts counting from the next.
  void pulse();

 private:
  struct Entry {
    ScreenRules* rules = nullptr;
    std::vector<ScreenRules::TimerBinding>
        timers;  // the rules' own, kept: a tick allocates nothing
    bool loaded = false;
    bool visible = false;
    bool enabled = true;
    unsigned generation = 0;
  };
  Entry& entry(Screen s) { return entries_[screenIndex(s)]; }
  const Entry& entry(Screen s) const { return entries_[screenIndex(s)]; }
  void ensureLoaded(Screen s);

  std::array<Entry, kScreenCount> entries_{};
  ScreenViews* views_ = nullptr;
  ScreenViews noViews_;
  int depth_ = 0;
  bool ended_ = false;
};

// A platform whose screens live in a screen table: every platform's screen calls, written once.
// The Qt platform, the page's and the test doubles add only what differs (boxes, randomness,
// sound, the end).
class ScreenPlatform : public Platform {
 public:
  ScreenTable& screens() { return screens_; }
  const ScreenTable& screens() const { return screens_; }

  void showScreen(Screen s) override { screens_.show(s); }
  void unloadScreen(Screen s) override { screens_.unload(s); }
  void loadScreen(Screen s) override { screens_.loadHidden(s); }
  void setScreenEnabled(Screen s, bool on) override { screens_.setEnabled(s, on); }

 protected:
  ScreenTable screens_;
};
