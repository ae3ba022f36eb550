// The whole game by keyboard on the real windows, offscreen: Return and Enter press the focused
// button, the focus is marked from the moment a window opens, and the desk's menu bar opens
// with F10 or Alt, shows its active command, runs it with Return and leaves with Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "app/app_qt.h"
#include "core/random.h"
#include "qt/screen_window_qt.h"

namespace {
double luminance(QRgb c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels of `part` (in w's coordinates) that differ between two pictures of w, and how many
// of them differ with a contrast of at least 3:1, as a mark the eye finds at once.
struct Change {
  int pixels = 0;
  int strong = 0;
};
Change change(const QImage& a, const QImage& b, QRect part) {
  Change c;
  part &= a.rect();
  for (int y = part.top(); y <= part.bottom(); ++y) {
    for (int x = part.left(); x <= part.right(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      ++c.pixels;
      if (contrast(a.pixel(x, y), b.pixel(x, y)) >= 3.0) ++c.strong;
    }
  }
  return c;
}

struct Keyboard : ::testing::Test {
  App app{nullptr};
  RandomSource random{99};
  std::vector<std::string> boxes;

  void SetUp() override {
    app.platform().setRandomSource([this] { return random.next(); });
    app.platform().setBoxHandler(
        [this](const std::string& text, BoxStyle style, const std::string&) {
          boxes.push_back(text);
          return style == BoxStyle::YesNoQuestion ? BoxAnswer::No : BoxAnswer::Ok;
        });
    app.game().start();
  }
  ScreenWindow* view(Screen s) { return app.platform().view(s); }
  // The window as a player meets it: in front, active.
  ScreenWindow* front(Screen s) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ScreenWindow* v = view(s);
    EXPECT_NE(v, nullptr);
    if (!v) return nullptr;
    v->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(v));
    return v;
  }
  static QWidget* focus() { return QApplication::focusWidget(); }
  static QString focusName() { return focus() ? focus()->objectName() : QString(); }
  static void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    ASSERT_NE(focus(), nullptr);
    QTest::keyClick(focus(), k, m);
  }
  static void typeHere(const char* text) { QTest::keyClicks(focus(), QString::fromUtf8(text)); }
  // Tabs until the control of this name has the focus.
  static void tabTo(const char* name) {
    for (int i = 0; i < 12 && focusName() != QLatin1String(name); ++i) key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), QLatin1String(name));
  }
  void pulse() { app.platform().screens().pulse(); }

  // The focused control shows a mark: its picture with the focus and without it differ in a
  // ring of strong contrast.
  static void expectMarked(QWidget* w, QRect part = QRect()) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
    if (part.isNull()) part = w->rect();
    const QImage with = w->grab().toImage();
    w->clearFocus();
    const QImage without = w->grab().toImage();
    w->setFocus(Qt::OtherFocusReason);
    const Change c = change(with, without, part);
    if (qEnvironmentVariableIsSet("PERUKINA_SHOT_DIR")) {
      const QString dir = qEnvironmentVariable("PERUKINA_SHOT_DIR") + "/" + w->objectName();
      with.save(dir + "-focus.png");
      without.save(dir + "-nofocus.png");
    }
    const int ring = part.width() + part.height();  // a mark round it, at least one pixel wide
    EXPECT_GE(c.strong, ring) << w->objectName().toStdString() << ": " << c.pixels
                              << " pixels change, " << c.strong << " of them clearly";
  }
};
}  // namespace

TEST_F(Keyboard, ReturnAndEnterPressTheTitlesButtons) {
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
    App game(nullptr);
    game.game().start();
    ScreenWindow* title = game.platform().view(Screen::Title);
    title->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(title));
    ASSERT_EQ(focusName(), QStringLiteral("Command1"));
    key(k);
    EXPECT_EQ(game.game().state.purse, 10000) << k;
    EXPECT_TRUE(game.platform().screens().visible(Screen::Desk)) << k;
    EXPECT_FALSE(game.platform().screens().loaded(Screen::Title)) << k;
  }
  // したくない at the very start: its box, then the end.
  ScreenWindow* title = front(Screen::Title);
  ASSERT_NE(title, nullptr);
  key(Qt::Key_Tab);
  ASSERT_EQ(focusName(), QStringLiteral("Command2"));
  expectMarked(focus());
  key(Qt::Key_Enter);
  EXPECT_EQ(boxes, std::vector<std::string>{"突然止めるんじゃない！"});
  EXPECT_TRUE(app.platform().screens().ended());
}

TEST_F(Keyboard, AWholeRoundByKeysWithTheFocusMarkedOnEveryScreen) {
  ScreenWindow* title = front(Screen::Title);
  ASSERT_EQ(focusName(), QStringLiteral("Command1"));  // no Tab pressed yet
  expectMarked(focus());
  key(Qt::Key_Return);

  front(Screen::Desk);
  ASSERT_EQ(focusName(), QStringLiteral("Com1"));
  expectMarked(focus());
  tabTo("Frame1(2)");  // a bracket, one stop for a reader
  expectMarked(focus());
  tabTo("Com1");
  key(Qt::Key_Return);  // 単勝
  ASSERT_TRUE(app.game().desk.tanVisible[0]);
  tabTo("Text3(0)");
  expectMarked(focus());
  typeHere("1000");
  tabTo("Text5");
  typeHere("3");
  tabTo("Command1");
  expectMarked(focus());
  key(Qt::Key_Return);  // the win panel's ＯＫ
  ASSERT_FALSE(app.game().desk.tanVisible[0]) << (boxes.empty() ? "" : boxes.back());
  tabTo("Com2");
  key(Qt::Key_Enter, Qt::KeypadModifier);  // 連勝, with the keypad's Enter
  ASSERT_TRUE(app.game().desk.tanVisible[1]);
  tabTo("Text3(1)");
  typeHere("500");
  tabTo("Text4(0)");
  typeHere("1");
  tabTo("Text4(1)");
  typeHere("2");
  tabTo("Command2");
  key(Qt::Key_Return);  // the quinella panel's ＯＫ
  ASSERT_FALSE(app.game().desk.tanVisible[1]) << (boxes.empty() ? "" : boxes.back());
  pulse();  // 観戦 shows again on the desk's next tick
  tabTo("Com3");
  expectMarked(focus());
  key(Qt::Key_Return);  // 観戦
  ASSERT_TRUE(app.platform().screens().visible(Screen::Race)) << boxes.back();
  EXPECT_EQ(app.game().state.betTicket[ticket::winStake], 1000);
  EXPECT_EQ(app.game().state.betTicket[ticket::quinellaStake], 500);

  for (int t = 0; t < 20000 && !app.platform().screens().loaded(Screen::Results); ++t) pulse();
  ScreenWindow* results = front(Screen::Results);
  ASSERT_NE(results, nullptr);
  ASSERT_EQ(focusName(), QStringLiteral("Text1"));
  expectMarked(focus());
  for (int i = 0; i < 44; ++i) pulse();
  tabTo("com");
  expectMarked(focus());
  key(Qt::Key_Return);  // the result board's ＯＫ
  EXPECT_FALSE(app.platform().screens().loaded(Screen::Results));
  front(Screen::Desk);
  EXPECT_EQ(focusName(), QStringLiteral("Com1"));
  (void)title;
}

TEST_F(Keyboard, HelpAndOptionsByKeysWithTheScrollBarsFocusMarked) {
  front(Screen::Title);
  key(Qt::Key_Return);
  ScreenWindow* desk = front(Screen::Desk);
  auto* bar = desk->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);

  // ヘルプ: F10, two to the right, Return.
  key(Qt::Key_F10);
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  ASSERT_EQ(bar->activeAction()->objectName(), QStringLiteral("m13"));
  key(Qt::Key_Return);
  ScreenWindow* help = front(Screen::Help);
  ASSERT_NE(help, nullptr);
  ASSERT_EQ(focusName(), QStringLiteral("Command1"));
  expectMarked(focus());
  key(Qt::Key_Tab);
  ASSERT_EQ(focusName(), QStringLiteral("RichTextBox1"));
  expectMarked(focus());
  tabTo("Command1");
  key(Qt::Key_Return);  // 戻ります
  EXPECT_FALSE(app.platform().screens().loaded(Screen::Help));

  // おぷしょん: Alt, one to the left (round to the last), Return.
  front(Screen::Desk);
  key(Qt::Key_Alt);
  key(Qt::Key_Left);
  ASSERT_EQ(bar->activeAction()->objectName(), QStringLiteral("op"));
  key(Qt::Key_Return);
  ScreenWindow* options = front(Screen::Options);
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(desk->isEnabled());
  ASSERT_EQ(focusName(), QStringLiteral("Command1"));
  expectMarked(focus());
  key(Qt::Key_Tab);
  ASSERT_EQ(focusName(), QStringLiteral("HS"));
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  EXPECT_EQ(app.game().options.hsValue, 2);
  auto* hs = static_cast<QScrollBar*>(focus());
  QStyleOptionSlider opt;
  opt.initFrom(hs);
  opt.orientation = hs->orientation();
  opt.minimum = hs->minimum();
  opt.maximum = hs->maximum();
  opt.sliderPosition = opt.sliderValue = hs->value();
  opt.pageStep = hs->pageStep();
  opt.singleStep = hs->singleStep();
  const QRect thumb =
      hs->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, hs);
  expectMarked(hs, thumb);
  pulse();  // the screen's copy step takes the bar's value
  tabTo("Command1");
  key(Qt::Key_Enter);  // もういいよ
  EXPECT_FALSE(app.platform().screens().loaded(Screen::Options));
  EXPECT_TRUE(desk->isEnabled());
  EXPECT_EQ(app.game().state.scrollRepeat, 2);
}

TEST_F(Keyboard, TheMenuBarOpensWithF10OrAltShowsItsCommandAndLeavesWithEscape) {
  front(Screen::Title);
  key(Qt::Key_Return);
  ScreenWindow* desk = front(Screen::Desk);
  auto* bar = desk->findChild<QMenuBar*>();
  const QImage closed = bar->grab().toImage();
  for (Qt::Key open : {Qt::Key_F10, Qt::Key_Alt}) {
    SCOPED_TRACE(open == Qt::Key_F10 ? "F10" : "Alt");
    key(open);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->objectName(), QStringLiteral("m11"));
    EXPECT_EQ(focus(), bar);
    // The active command is highlighted where it stands on the bar, and only there.
    for (const char* name : {"m11", "m12"}) {
      if (QLatin1String(name) == QLatin1String("m12")) key(Qt::Key_Right);
      QAction* active = bar->activeAction();
      ASSERT_EQ(active->objectName(), QLatin1String(name));
      const QImage open = bar->grab().toImage();
      const QRect place = bar->actionGeometry(active);
      const Change inside = change(closed, open, place);
      EXPECT_GE(inside.strong, place.width() * place.height() / 2) << name;
      QRegion rest(bar->rect());
      rest -= place;
      int outside = 0;
      for (const QRect& r : rest) outside += change(closed, open, r).pixels;
      EXPECT_EQ(outside, 0) << name;
    }
    key(Qt::Key_Escape);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_EQ(focusName(), QStringLiteral("Com1"));  // back where it was
    EXPECT_EQ(bar->grab().toImage(), closed);
  }
  // F10 again leaves it as well.
  key(Qt::Key_F10);
  ASSERT_NE(bar->activeAction(), nullptr);
  key(Qt::Key_F10);
  EXPECT_EQ(bar->activeAction(), nullptr);
  EXPECT_EQ(focusName(), QStringLiteral("Com1"));

  // Every command runs with Return: 見送り gives a fresh desk, やり直し asks (No keeps the
  // desk), やめる ends the program.
  key(Qt::Key_F10);
  for (int i = 0; i < 3; ++i) key(Qt::Key_Right);
  key(Qt::Key_Return);
  EXPECT_EQ(boxes.back(), "この試合は見送りました");
  desk = front(Screen::Desk);
  bar = desk->findChild<QMenuBar*>();
  key(Qt::Key_F10);
  key(Qt::Key_Return);
  EXPECT_EQ(boxes.back(), "こんなボタン押すなっつーのっ！！");
  EXPECT_TRUE(app.platform().screens().visible(Screen::Desk));
  key(Qt::Key_F10);
  key(Qt::Key_Right);
  key(Qt::Key_Return);
  EXPECT_EQ(boxes.back(), "またやってね！！");
  EXPECT_TRUE(app.platform().screens().ended());
}

TEST_F(Keyboard, ADisabledDeskOpensNoMenu) {
  front(Screen::Title);
  key(Qt::Key_Return);
  ScreenWindow* desk = front(Screen::Desk);
  auto* bar = desk->findChild<QMenuBar*>();
  app.platform().screens().dispatch([this] { app.game().desk.openOptions(); });
  front(Screen::Options);
  QTest::keyClick(desk, Qt::Key_F10);
  EXPECT_EQ(bar->activeAction(), nullptr);
}
