// The options screen's real window, offscreen: the bar, its keys and clicks, leaving.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "app/app_qt.h"
#include "qt/screen_window_qt.h"

namespace {

// The tests work the real options window with Qt key and mouse events, then read back both its
// widgets and the game's state. SetUp starts the game and clicks through the title, because the
// desk owns this window and has to be on screen first. A moved bar reaches state.scrollRepeat and
// the label at the next pulse(), which the tests call by hand, so they need no running event loop
// for it. hs() and label2() search the current window, so they are called after open() and again
// after each reopening.
struct OptionsWindow : ::testing::Test {
  App app{nullptr};

  // On the desk, as a player reaches it.
  void SetUp() override {
    app.game().start();
    for (QPushButton* b : app.platform().view(Screen::Title)->findChildren<QPushButton*>()) {
      // The button is found by its full-width caption. If none matches, nothing is clicked and the
      // assertion below fails, which also keeps the test body from running.
      if (b->text() == QString::fromUtf8("Ｐｌａｙ　Ｇａｍｅ"))
        QTest::mouseClick(b, Qt::LeftButton);
    }
    ASSERT_TRUE(app.platform().screens().visible(Screen::Desk));
  }
  // The desk's "おぷしょん".
  ScreenWindow* open() {
    app.platform().screens().dispatch([&] { app.game().desk.openOptions(); });
    return app.platform().view(Screen::Options);
  }
  QScrollBar* hs() { return app.platform().view(Screen::Options)->findChild<QScrollBar*>("HS"); }
  QLabel* label2() { return app.platform().view(Screen::Options)->findChild<QLabel*>("Label2"); }
  void pulse() { app.platform().screens().pulse(); }
  void leave() {
    QTest::mouseClick(app.platform().view(Screen::Options)->findChild<QPushButton*>("Command1"),
                      Qt::LeftButton);
  }
};

TEST_F(OptionsWindow, LayoutAndFocus) {
  ScreenWindow* options = open();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->windowTitle(), QString::fromUtf8("おぷしょん"));
  EXPECT_EQ(options->size(), QSize(329, 150));
  EXPECT_FALSE(options->windowFlags() & Qt::WindowCloseButtonHint);
  // No task-bar button: it belongs to the desk (the window-manager runs check it stays in front).
  EXPECT_EQ(options->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_EQ(options->owner(), Screen::Desk);
  auto* command1 = options->findChild<QPushButton*>("Command1");
  ASSERT_NE(command1, nullptr);
  EXPECT_EQ(command1->text(), QString::fromUtf8("もういいよ"));
  EXPECT_EQ(command1->geometry(), QRect(232, 112, 81, 33));
  auto* label1 = options->findChild<QLabel*>("Label1");
  ASSERT_NE(label1, nullptr);
  EXPECT_EQ(label1->text(), QString::fromUtf8("ウインドウをスクロールさせる回数。"));
  ASSERT_NE(hs(), nullptr);
  EXPECT_EQ(hs()->geometry(), QRect(8, 48, 297, 33));
  EXPECT_EQ(hs()->orientation(), Qt::Horizontal);
  EXPECT_EQ(hs()->minimum(), 0);
  EXPECT_EQ(hs()->maximum(), 50);
  EXPECT_EQ(hs()->value(), 0);
  // The label has no number until the first pulse writes one.
  EXPECT_EQ(label2()->text(), QString::fromUtf8("回"));
  // The right edge is 126 + 21 - 1 = 146, the column the keys test expects it to keep as the
  // number widens.
  EXPECT_EQ(label2()->geometry(), QRect(126, 96, 21, 19));

  options->activateWindow();
  EXPECT_EQ(options->focusWidget(), command1);
  QTest::keyClick(command1, Qt::Key_Tab);
  EXPECT_EQ(options->focusWidget(), hs());
  // The desk stays disabled as long as the options are open; leaving has to enable it again.
  EXPECT_FALSE(app.platform().view(Screen::Desk)->isEnabled());

  const QByteArray dir = qgetenv("PERUKINA_SHOT_DIR");
  // The pulse comes before the picture so that the label is drawn with its number.
  pulse();
  if (!dir.isEmpty()) options->grab().save(QString::fromLocal8Bit(dir) + "/options.png");
}

TEST_F(OptionsWindow, KeysAndTrackClicksMoveByOneInsideTheRange) {
  open();
  QScrollBar* bar = hs();
  struct Step {
    Qt::Key key;
    int value;
  };
  // Each step starts from the value the one before left. The page keys move by one like the
  // arrows, Down raises and Up lowers, and Left at 0 and Right at 50 change nothing.
  const Step steps[] = {{Qt::Key_Left, 0},     {Qt::Key_Right, 1},   {Qt::Key_Right, 2},
                        {Qt::Key_PageDown, 3}, {Qt::Key_End, 50},    {Qt::Key_Right, 50},
                        {Qt::Key_Left, 49},    {Qt::Key_PageUp, 48}, {Qt::Key_Down, 49},
                        {Qt::Key_Up, 48},      {Qt::Key_Home, 0}};
  for (const Step& s : steps) {
    QTest::keyClick(bar, s.key);
    EXPECT_EQ(bar->value(), s.value);
    pulse();
    EXPECT_EQ(app.game().state.scrollRepeat, s.value);
    EXPECT_EQ(label2()->text(), QString::number(s.value) + QString::fromUtf8("回"));
    EXPECT_EQ(label2()->geometry().right(), 146);  // "回" stays put, the number grows left
  }

  // Clicks on the arrows and on the track beside the thumb move it one step.
  const int mid = bar->height() / 2;
  // The keys left the thumb at 0, at the far left. In a bar 297 wide, x = 257 is track to its
  // right and raises the value to 1 and then 2; x = 293 is the right arrow, giving 3, and x = 4
  // the left arrow, giving 2.
  const std::pair<int, int> clicks[] = {
      {bar->width() - 40, 1}, {bar->width() - 40, 2}, {bar->width() - 4, 3}, {4, 2}};
  for (auto [x, value] : clicks) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, mid));
    EXPECT_EQ(bar->value(), value) << "click at " << x;
  }
}

TEST_F(OptionsWindow, LeavingEnablesTheDeskAndReopeningShowsTheThumbWhereItWasLeft) {
  // One value inside the range and one at its end. The second pass opens with the thumb at 12, so
  // it also shows that a kept value can be replaced.
  for (int value : {12, 50}) {
    open();
    hs()->setValue(value);
    pulse();
    // The position is read before leaving, since this bar belongs to the window about to close.
    const int thumbAt = hs()->sliderPosition();
    leave();
    EXPECT_FALSE(app.platform().screens().loaded(Screen::Options));
    EXPECT_TRUE(app.platform().view(Screen::Desk)->isEnabled());
    EXPECT_EQ(app.game().state.scrollRepeat, value);

    open();
    EXPECT_EQ(hs()->value(), value);
    EXPECT_EQ(hs()->sliderPosition(), thumbAt);
    // The thumb is back at once, but the label waits for a pulse.
    EXPECT_EQ(label2()->text(), QString::fromUtf8("回"));
    pulse();
    EXPECT_EQ(label2()->text(), QString::number(value) + QString::fromUtf8("回"));
    // Leaving closes this window, so the next pass opens a new one from an enabled desk.
    leave();
  }
}

}  // namespace
