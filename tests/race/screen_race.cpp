// The race screen on real widgets: what it paints, how often, and a whole race to the results.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "app/app_qt.h"
#include "core/random.h"
#include "qt/screen_window_qt.h"
#include "race/race.h"

namespace {
// Counts the paint events of one widget.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

int countColour(const QImage& image, QRect area, QColor colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) n += image.pixelColor(x, y) == colour;
  }
  return n;
}

class RaceScreen : public testing::Test {
 protected:
  void SetUp() override {
    app.platform().setRandomSource([this] { return random.next(); });
    GameState& s = app.game().state;
    for (int k = 0; k < 6; ++k) {
      s.racerNames[k] = "山田  太郎";
      s.racerOdds[k] = 5000 + 1500 * k;
    }
    s.betTicket[ticket::winBracket] = 2;
  }
  void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  QWidget* canvas() {
    ScreenWindow* v = app.platform().view(Screen::Race);
    return v ? v->findChild<QWidget*>("RaceView") : nullptr;
  }

  App app{nullptr};
  RandomSource random{4242};
};

TEST_F(RaceScreen, PaintsTheStartAndHidesTheCountdownWhenTheRaceBegins) {
  app.platform().showScreen(Screen::Race);
  settle();
  ScreenWindow* view = app.platform().view(Screen::Race);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), QStringLiteral("観戦中-------観戦中はお静かに"));
  ASSERT_NE(canvas(), nullptr);
  EXPECT_EQ(canvas()->size(), QSize(330, 418));

  const QColor magenta(0xFF, 0x00, 0xFF), blue(0x00, 0x00, 0xFF);
  const QRect countdownArea(144, 184, 60, 110);
  QImage start = canvas()->grab().toImage();
  EXPECT_GT(countColour(start, countdownArea, blue), 100);
  EXPECT_EQ(start.pixelColor(300, 144), QColor(Qt::black));  // the first lane's separator
  EXPECT_EQ(start.pixelColor(320, 150), magenta);
  EXPECT_GT(countColour(start, QRect(0, 0, 330, 90), QColor(0x00, 0xFF, 0xFF)), 1000);  // sky
  EXPECT_GT(countColour(start, QRect(8, 96, 51, 48), QColor(0xFF, 0xFF, 0x00)), 100);   // a racer

  for (int i = 0; i < 5 * 64; ++i) app.platform().screens().pulse();
  settle();
  EXPECT_EQ(countColour(canvas()->grab().toImage(), countdownArea, blue), 0);
}

// The whole race through the real window with the widest scroll bursts: one paint at most
// per tick, none while nothing changes, and the sixth finish opens the results.
TEST_F(RaceScreen, AWholeRaceEndsByOpeningTheResults) {
  app.game().state.scrollRepeat = 50;
  app.platform().showScreen(Screen::Race);
  settle();
  PaintCounter counter;
  canvas()->installEventFilter(&counter);

  for (int i = 0; i < 60; ++i) app.platform().screens().pulse();  // mid-second of the countdown
  settle();
  EXPECT_EQ(counter.paints, 0);

  ScreenTable& screens = app.platform().screens();
  int pulses = 60, mostPaints = 0;
  while (screens.loaded(Screen::Race) && pulses < 200000) {
    const int before = counter.paints;
    screens.pulse();
    ++pulses;
    if (screens.loaded(Screen::Race)) settle();
    mostPaints = std::max(mostPaints, counter.paints - before);
  }
  EXPECT_EQ(mostPaints, 1);
  EXPECT_GT(counter.paints, 100);
  EXPECT_EQ(app.game().race.nextPlace, 7);
  EXPECT_FALSE(screens.loaded(Screen::Race));
  EXPECT_EQ(app.platform().view(Screen::Race), nullptr);
  EXPECT_TRUE(screens.visible(Screen::Results));
  ASSERT_NE(app.platform().view(Screen::Results), nullptr);
  EXPECT_TRUE(app.platform().view(Screen::Results)->isVisible());
  settle();  // the race window is deleted without trouble
}
}  // namespace
