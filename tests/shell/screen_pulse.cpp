// The Qt platform's 64 Hz pulse: it runs only while a timer of a loaded screen is on, and a
// timer switched on gets its first tick one pulse later, whether the pulse was running or not.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <vector>

#include "shell/app_qt.h"
#include "shell/platform_qt.h"

namespace {
// A screen with one every-tick timer that notes when it fires.
struct Ticker : ScreenRules {
  TimerControl timer{1, false};
  bool onAtLoad = true;
  QElapsedTimer clock;
  std::vector<double> ticks;  // ms on `clock`
  std::function<void()> onTick;
  void reset() override { timer = {1, onAtLoad}; }
  std::vector<TimerBinding> timers() override {
    return {{&timer, [this] {
               ticks.push_back(clock.nsecsElapsed() / 1e6);
               if (onTick) onTick();
             }}};
  }
};

void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool runUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  return done();
}
}  // namespace

TEST(Pulse, SleepsWithoutATimerAndWakesOnePulseAfterOneIsSwitchedOn) {
  QtPlatform platform({}, {});
  Ticker ticker;
  platform.screens().add(Screen::Form2, &ticker);
  platform.screens().add(Screen::Form3, nullptr);
  platform.showScreen(Screen::Form3);  // a screen without timers, like the title
  platform.startTimers();
  EXPECT_FALSE(platform.pulsing());

  ticker.clock.start();
  platform.screens().dispatch([&] { platform.showScreen(Screen::Form2); });
  EXPECT_TRUE(platform.pulsing());
  ASSERT_TRUE(runUntil([&] { return ticker.ticks.size() >= 3; }, 5000));
  EXPECT_GE(ticker.ticks[0], 14.0) << "the first tick comes one pulse after the switch";

  // The tick that switches the last timer off stops the pulse; nothing fires after it.
  ticker.onTick = [&] { ticker.timer.setEnabled(false); };
  ASSERT_TRUE(runUntil([&] { return !platform.pulsing(); }, 5000));
  const size_t fired = ticker.ticks.size();
  runFor(100);
  EXPECT_EQ(ticker.ticks.size(), fired);

  // Switched on again from a handler: one pulse later, then every pulse.
  ticker.onTick = nullptr;
  ticker.clock.restart();
  platform.screens().dispatch([&] { ticker.timer.setEnabled(true); });
  EXPECT_TRUE(platform.pulsing());
  ASSERT_TRUE(runUntil([&] { return ticker.ticks.size() >= fired + 4; }, 5000));
  EXPECT_GE(ticker.ticks[fired], 14.0);

  // Closing the screen that holds the only timer stops the pulse too.
  platform.screens().dispatch([&] { platform.unloadScreen(Screen::Form2); });
  EXPECT_FALSE(platform.pulsing());
}

TEST(Pulse, TheTitleSleepsAndTheDeskPulses) {
  App app(nullptr);
  app.start();
  EXPECT_FALSE(app.platform().pulsing()) << "the title screen has no timer";
  app.platform().screens().dispatch([&] { app.game().form1.command1Click(); });
  EXPECT_TRUE(app.platform().pulsing()) << "the desk's timer is on while it is loaded";
}
