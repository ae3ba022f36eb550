// Race after race through the real windows, offscreen: bets typed into the desk's boxes,
// the race and the result board driven by a test clock, scripted random numbers.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>

#include "app/app_qt.h"
#include "core/numbers.h"
#include "core/random.h"
#include "qt/screen_window_qt.h"
#include "results/settlement.h"

namespace {
// Each test gets its own App, a generator with a fixed seed and an empty box list, so the draws
// repeat from run to run and no bet or purse leaks from one test into the next.
struct Loop : ::testing::Test {
  App app{nullptr};
  RandomSource random{2024};
  std::vector<std::string> boxes;

  // The random source and the box handler are in place before start(), so the game's first draw
  // and first message already go through them. The handler answers Ok at once and keeps the text,
  // so a box never waits for a player. The click on the title's button leaves every test on the
  // desk.
  void SetUp() override {
    app.platform().setRandomSource([this] { return random.next(); });
    app.platform().setBoxHandler([this](const std::string& text, BoxStyle, const std::string&) {
      boxes.push_back(text);
      return BoxAnswer::Ok;
    });
    app.game().start();
    QTest::mouseClick(widget<QPushButton>(Screen::Title, "Command1"), Qt::LeftButton);
    settle();
  }
  // Objects given to deleteLater go only when their event is delivered. The tests run no event
  // loop of their own between steps, so this delivers those events by hand.
  static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  template <typename T>
  T* widget(Screen s, const char* name) {
    ScreenWindow* view = app.platform().view(s);
    T* w = view ? view->findChild<T*>(QLatin1String(name)) : nullptr;
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void pulse() { app.platform().screens().pulse(); }
  // Real key events pass through the line edit's own input handling, which setText would bypass.
  void type(const char* box, const std::string& text) {
    QLineEdit* e = widget<QLineEdit>(Screen::Desk, box);
    e->setFocus();
    QTest::keyClicks(e, QString::fromStdString(text));
  }
  void press(Screen s, const char* button) {
    QTest::mouseClick(widget<QPushButton>(s, button), Qt::LeftButton);
    settle();
  }
  QString purseLine() { return widget<QPlainTextEdit>(Screen::Desk, "Text1")->toPlainText(); }
};
}  // namespace

TEST_F(Loop, ThreeRacesCarryThePurse) {
  GameState& s = app.game().state;
  // A stake of 0 means that panel is never opened, and the brackets beside it are then unused. The
  // rows cover both bets, the quinella alone and the win alone.
  const struct {
    int winStake, winBracket, quinellaStake, a, b;
  } bets[] = {{1000, 1, 500, 2, 3}, {0, 0, 2000, 4, 5}, {3000, 6, 0, 0, 0}};
  int32_t purse = 10000;
  for (const auto& bet : bets) {
    EXPECT_EQ(purseLine(), QString::fromUtf8("持ち金－") + QString::number(purse));
    if (bet.winStake) {
      press(Screen::Desk, "Com1");
      type("Text3(0)", std::to_string(bet.winStake));
      type("Text5", std::to_string(bet.winBracket));
      press(Screen::Desk, "Command1");
    }
    if (bet.quinellaStake) {
      press(Screen::Desk, "Com2");
      type("Text3(1)", std::to_string(bet.quinellaStake));
      type("Text4(0)", std::to_string(bet.a));
      type("Text4(1)", std::to_string(bet.b));
      press(Screen::Desk, "Command2");
    }
    pulse();  // "観戦" shows again on the next tick
    press(Screen::Desk, "Com3");
    // The list is never cleared, so a box from any earlier race fails here too. front() is
    // evaluated only when the assertion fails, when the list has an entry.
    ASSERT_TRUE(boxes.empty()) << boxes.front();
    ASSERT_TRUE(app.platform().screens().visible(Screen::Race));
    EXPECT_FALSE(app.platform().screens().loaded(Screen::Desk));

    int ticks = 0;
    while (!app.platform().screens().loaded(Screen::Results) && ticks < 20000) pulse(), ++ticks;
    ASSERT_TRUE(app.platform().screens().visible(Screen::Results));
    settle();
    // In the first race 10000 - 1000 - 500 leaves 8500, plus whatever was paid out.
    const int32_t expected = purse - bet.winStake - bet.quinellaStake + s.lastPayout;
    EXPECT_EQ(s.purse, expected);
    const QString text = widget<QTextEdit>(Screen::Results, "Text1")->toPlainText();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8("残金---") + QString::number(expected) +
                              QString::fromUtf8("￥")))
        << text.toStdString();

    for (int i = 0; i < 44; ++i) pulse();
    press(Screen::Results, "com");
    EXPECT_FALSE(app.platform().screens().loaded(Screen::Results));
    // Carries the computed sum, not s.purse, so the next desk's purse line is checked against the
    // test's own arithmetic.
    purse = expected;
  }
  EXPECT_EQ(purseLine(), QString::fromUtf8("持ち金－") + QString::number(purse));
}

// Run under a comma locale by ctest (PERUKINA_TEST_LOCALE names it): the toolkit applies the
// user's locale at start, and still every fraction the player sees has a full stop.
TEST_F(Loop, EveryFractionHasAFullStopInTheUsersLocale) {
  if (const char* expected = std::getenv("PERUKINA_TEST_LOCALE")) {
    // A null locale argument only queries. If the comma locale were not in force, the test could
    // pass without proving anything, so it stops here.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), expected);
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }
  QStringList seen;
  press(Screen::Desk, "Com1");
  type("Text3(0)", "1,5");  // read as 1, as the desk reads any text after a number
  type("Text5", "2");
  press(Screen::Desk, "Command1");
  pulse();
  press(Screen::Desk, "Com3");
  ASSERT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(app.game().state.betTicket[ticket::winStake], 1);
  for (int ticks = 0; !app.platform().screens().loaded(Screen::Results) && ticks < 20000; ++ticks) {
    const RaceControls& c = app.game().race.controls;
    // Captions are gathered before every pulse, so texts that show for a single tick are checked
    // as well.
    for (const std::string& t : c.label1Caption) seen << QString::fromStdString(t);
    seen << QString::fromStdString(c.label3Caption) << QString::fromStdString(c.label4Caption);
    pulse();
  }
  ASSERT_TRUE(app.platform().screens().visible(Screen::Results));
  settle();
  for (int i = 0; i < 44; ++i) pulse();
  for (const std::string& t : app.game().results.nam.captions) seen << QString::fromStdString(t);
  seen << widget<QTextEdit>(Screen::Results, "Text1")->toPlainText();

  const QRegularExpression comma(QStringLiteral("\\d,\\d")), stop(QStringLiteral("\\d\\.\\d"));
  EXPECT_TRUE(seen.filter(comma).isEmpty()) << seen.filter(comma).join('|').toStdString();
  // The clock, the lane labels' finish times, the board and the odds all had fractions.
  EXPECT_GT(seen.filter(stop).size(), 100);
  // The race captions alone could meet the count above, so the board's text is checked separately.
  EXPECT_TRUE(widget<QTextEdit>(Screen::Results, "Text1")->toPlainText().contains(stop));
}
