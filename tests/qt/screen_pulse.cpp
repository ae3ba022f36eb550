// The Qt platform's 64 Hz pulse: it runs only while a timer of a loaded screen is on, and a
// timer switched on gets its first tick one pulse later, whether the pulse was running or not.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <string>
#include <vector>

#include "app/app_qt.h"
#include "qt/platform_qt.h"
#include "qt/screen_window_qt.h"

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
  platform.screens().add(Screen::Desk, &ticker);
  platform.screens().add(Screen::Help, nullptr);
  platform.showScreen(Screen::Help);  // a screen without timers, like the title
  platform.startTimers();
  EXPECT_FALSE(platform.pulsing());

  ticker.clock.start();
  platform.screens().dispatch([&] { platform.showScreen(Screen::Desk); });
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
  platform.screens().dispatch([&] { platform.unloadScreen(Screen::Desk); });
  EXPECT_FALSE(platform.pulsing());
}

TEST(Pulse, TheTitleAndTheDeskAtRestSleepAndAPanelWakesThePulseForOneTick) {
  App app(nullptr);
  app.start();
  EXPECT_FALSE(app.platform().pulsing()) << "the title screen has no timer";
  app.platform().screens().dispatch([&] { app.game().title.startGame(); });
  EXPECT_FALSE(app.platform().pulsing()) << "a desk at rest has nothing to follow";
  DeskRules& desk = app.game().desk;
  app.platform().screens().dispatch([&] { desk.openWinPanel(); });
  EXPECT_TRUE(app.platform().pulsing()) << "\"観戦\" follows the bet buttons on the next tick";
  ASSERT_TRUE(runUntil([&] { return !app.platform().pulsing(); }, 5000));
  EXPECT_FALSE(desk.com3Visible);
}

namespace {
// A sound engine that notes what the game asks of it.
struct NotedSound : GameSound, MediaPlayer {
  int beeps = 0;
  std::vector<std::string> commands;
  MediaPlayer& player() override { return *this; }
  void beep() override { ++beeps; }
  void setFileName(const std::string&) override {}
  void command(const std::string& name) override { commands.push_back(name); }
  int mode() override { return commands.empty() ? 0 : kPlaying; }
  void close() override { commands.push_back("close"); }
};

// Paints of the title screen's window and its controls, counted application-wide.
struct PaintCount : QObject {
  QWidget* window = nullptr;
  int paints = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && o->isWidgetType() &&
        static_cast<QWidget*>(o)->window() == window)
      ++paints;
    return false;
  }
};
}  // namespace

// The sound engine comes after the title's first paint, and the game uses it from then on.
TEST(LateSound, ComesAfterTheTitlePaintsAndThenPlaysTheRace) {
  App app(nullptr);
  app.start();
  PaintCount count;
  count.window = app.platform().view(Screen::Title);
  qApp->installEventFilter(&count);
  int paintsBefore = -1, calls = 0;
  NotedSound sound;
  app.afterTitlePainted([&] {
    ++calls;
    paintsBefore = count.paints;
    app.attachSound(&sound);
  });
  EXPECT_EQ(calls, 0) << "nothing runs before the event loop has painted the title";
  ASSERT_TRUE(runUntil([&] { return calls > 0; }, 5000));
  runFor(50);
  qApp->removeEventFilter(&count);
  EXPECT_EQ(calls, 1);
  EXPECT_GT(paintsBefore, 0);

  // The race's countdown beeps and its first step starts the music through the attached engine.
  app.platform().showScreen(Screen::Race);
  for (int i = 0; i < 5 * 64 + 2; ++i) app.platform().screens().pulse();
  EXPECT_EQ(sound.beeps, 5);
  ASSERT_FALSE(sound.commands.empty());
  EXPECT_EQ(sound.commands.back(), "Play");
}
