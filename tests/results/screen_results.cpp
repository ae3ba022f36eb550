// The result screen on real widgets: the text box, the rise, "ＯＫ" back to the desk.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "app/app_qt.h"
#include "qt/screen_window_qt.h"
#include "results/resultboard.h"
#include "results/settlement.h"

TEST(Form5Screen, RisesShowsOkOnThe44thTickAndReturnsToTheDesk) {
  App app(nullptr);
  // Varied draws: the desk that "ＯＫ" opens redraws any name that repeats.
  unsigned seed = 7;
  app.platform().setRandomSource([&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) % 10000) / 10000.0f;
  });
  GameState& state = app.game().state;
  for (int i = 0; i < 6; ++i) {
    state.racerNames[i] = "名前  " + std::to_string(i + 1);
    state.racerOdds[i] = 5000.0f + 1500.0f * i;
    state.finishPlaces[i] = 6 - i;  // bracket 6 wins
    state.finishTicks[i] = 2000 - 10 * i;
  }
  state.purse = 10000;
  state.betTicket = {1000, 6, 0, 0, 0, 0};

  app.platform().showScreen(Screen::Results);
  ScreenWindow* view = app.platform().view(Screen::Results);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), QStringLiteral("レース終了---結果はいかに！？"));
  auto* text1 = view->findChild<QTextEdit*>("Text1");
  auto* com = view->findChild<QPushButton*>("com");
  ASSERT_NE(text1, nullptr);
  ASSERT_NE(com, nullptr);
  EXPECT_EQ(text1->toPlainText(),
            QStringLiteral("単勝･･･6:12.5  賭け金･･･1000￥\n払い戻し---12500￥\n残金---21500￥"));
  EXPECT_EQ(view->focusWidget(), text1);
  EXPECT_EQ(text1->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);

  // The player may type into the box; the rise does not put the old text back.
  QTest::keyClicks(text1, QStringLiteral("abc"));
  const QString typed = text1->toPlainText();
  for (int tick = 1; tick <= 43; ++tick) {
    app.platform().screens().pulse();
    ASSERT_TRUE(com->isHidden()) << "tick " << tick;
  }
  app.platform().screens().pulse();
  EXPECT_FALSE(com->isHidden());
  EXPECT_EQ(text1->toPlainText(), typed);

  QTest::mouseClick(com, Qt::LeftButton);
  EXPECT_TRUE(app.platform().screens().visible(Screen::Desk));
  EXPECT_FALSE(app.platform().screens().loaded(Screen::Results));
  EXPECT_EQ(state.purse, 21500);
  auto* purseLine = app.platform().view(Screen::Desk)->findChild<QPlainTextEdit*>("Text1");
  ASSERT_NE(purseLine, nullptr);
  EXPECT_EQ(purseLine->toPlainText(), QStringLiteral("持ち金－21500"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(app.platform().view(Screen::Results), nullptr);
}

// To a screen reader the risen board is six text objects in place order, its lines are handed
// to the reader money first without the focus moving from where the player is; "ＯＫ" cannot
// be pressed through the tree before the board has risen.
TEST(Form5Screen, TheBoardIsReadAndSaidInOrder) {
  App app(nullptr);
  app.platform().speaker().setAlwaysSpeak(true);  // as when a screen reader listens
  GameState& state = app.game().state;
  for (int i = 0; i < 6; ++i) {
    state.racerNames[i] = "名前  " + std::to_string(i + 1);
    state.racerOdds[i] = 5000.0f;
    state.finishPlaces[i] = 6 - i;
    state.finishTicks[i] = 2000 - 10 * i;
  }
  state.purse = 10000;
  app.platform().showScreen(Screen::Results);
  ScreenWindow* view = app.platform().view(Screen::Results);
  view->activateWindow();
  auto* com = view->findChild<QPushButton*>("com");
  QAccessible::queryAccessibleInterface(com)->actionInterface()->doAction(
      QAccessibleActionInterface::pressAction());
  QTest::qWait(300);  // an animated press clicks later
  EXPECT_TRUE(app.platform().screens().loaded(Screen::Results)) << "pressed while hidden";

  for (int tick = 0; tick < 44; ++tick) app.platform().screens().pulse();
  for (int k = 0; k < 6; ++k) {
    auto* line = view->findChild<QWidget*>(QStringLiteral("nam(%1)").arg(k));
    ASSERT_NE(line, nullptr);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(line);
    EXPECT_EQ(node->role(), QAccessible::StaticText);
    EXPECT_EQ(node->text(QAccessible::Name).toStdString(), resultLine(state, 5 - k, k + 1));
  }

  auto* text1 = view->findChild<QTextEdit*>("Text1");
  text1->setFocus();
  int moves = 0;
  QObject watch;  // the connection ends with the test
  QObject::connect(qApp, &QApplication::focusChanged, &watch, [&](QWidget*, QWidget*) { ++moves; });
  const Speaker& speaker = app.platform().speaker();
  for (int i = 0; i < 200 && speaker.given().size() < 8; ++i) QTest::qWait(10);
  const QStringList board{"払い戻し 0円",       "残金 10000円",       "1番 6枠 名前 6 195",
                          "2番 5枠 名前 5 196", "3番 4枠 名前 4 197", "4番 3枠 名前 3 198",
                          "5番 2枠 名前 2 199", "6番 1枠 名前 1 200"};
  EXPECT_EQ(speaker.given(), board);
  QStringList inBar;
  for (QWidget* line :
       view->findChild<QWidget*>("StatusBar")->findChildren<QWidget*>("SpokenLine")) {
    inBar << line->accessibleName();
  }
  EXPECT_EQ(inBar, board) << "the last lines stay in the status bar, in order";
  EXPECT_EQ(moves, 0) << "no line moves the focus";
  EXPECT_TRUE(text1->hasFocus());
}
