// The platform on Qt: real windows, message boxes, the 64 Hz timer pulse.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>
#include <QSize>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/placement.h"
#include "core/platform.h"
#include "core/random.h"
#include "core/screens.h"
#include "qt/speaker_qt.h"

class ScreenWindow;
class QWidget;

class QtPlatform : public ScreenPlatform, public ScreenViews {
 public:
  using ViewFactory = std::function<ScreenWindow*(Screen)>;
  QtPlatform(ViewFactory factory, std::function<void()> beep);
  ~QtPlatform() override;

  ScreenWindow* view(Screen s) const { return views_[screenIndex(s)]; }
  // The game's screens tick from now on. The pulse itself runs only while some timer of a
  // loaded screen is on: with none (the title screen) the game sleeps until an event.
  void startTimers();
  // Sets the game's scale so that each of these windows (logical pixels at scale 1, menu bar
  // included) fits the monitor the game starts on; before the first window is made.
  void fitGame(const std::vector<QSize>& windows);
  // The 64 Hz pulse is running now.
  bool pulsing() const { return pulsing_; }
  // For the benchmarks: called at the start of every pulse.
  void setPulseWatch(std::function<void()> watch) { pulseWatch_ = std::move(watch); }

  // For screen tests: random numbers and box answers from the test, not the user.
  using BoxHandler =
      std::function<BoxAnswer(const std::string&, BoxStyle, const std::string& title)>;
  void setBoxHandler(BoxHandler handler) { boxHandler_ = std::move(handler); }
  void setRandomSource(std::function<float()> next) { scriptedRandom_ = std::move(next); }

  // Platform
  BoxAnswer messageBox(const std::string& text, BoxStyle style,
                       const std::optional<std::string>& title) override;
  float nextRandom() override { return scriptedRandom_ ? scriptedRandom_() : random_.next(); }
  void reseedRandom() override { random_.seedFromClock(); }
  void beep() override {
    if (beep_) beep_();
  }
  void endProgram() override;
  std::string programFolder() override;
  void say(const std::string& line, Speech kind) override;
  Speaker& speaker() { return speaker_; }

  // ScreenViews
  void created(Screen s) override;
  void shown(Screen s) override;
  void destroyed(Screen s) override;
  void enabled(Screen s, bool on) override;
  void refresh() override;

 private:
  void tick();
  QWidget* boxOwner() const;
  QScreen* followedMonitor(Screen s) const;
  void place(ScreenWindow* v, QScreen* monitor);
  // Starts or stops the pulse as the screens' timers need; after every handler.
  void updatePulse();

  ViewFactory factory_;
  std::function<void()> beep_;
  BoxHandler boxHandler_;
  std::function<float()> scriptedRandom_;
  RandomSource random_;
  std::array<ScreenWindow*, kScreenCount> views_{};
  std::vector<Screen> shownOrder_;  // oldest first
  QPointer<QScreen> closedOn_;      // the monitor of the screen closed last
  // The frame the window manager drew round a window of ours, in screen pixels.
  std::optional<placement::Frame> knownFrame_;
  QTimer timer_;
  QElapsedTimer clock_;
  long long ticks_ = 0;
  std::function<void()> pulseWatch_;
  bool timersStarted_ = false;
  bool pulsing_ = false;
  Speaker speaker_;
  // Closed windows kept, hidden, until the reader has read their last line; gone with us.
  static constexpr int kLineReadMs = 1000;
  std::vector<QPointer<ScreenWindow>> closing_;
};
