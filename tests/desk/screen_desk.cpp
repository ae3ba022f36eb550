// The desk's real window, offscreen: its layout, its buttons, boxes and menu as a player uses
// them, and a disabled desk that takes nothing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <deque>

#include "app/app_qt.h"
#include "core/numbers.h"
#include "qt/screen_window_qt.h"

namespace {
// One message box as the handler received it. Tests check the number, order, text and title of
// these records instead of looking for a real box on screen.
struct Box {
  std::string text;
  BoxStyle style;
  std::string title;
};

// Drives the whole app rather than the rules alone: SetUp starts the game, leaves the title screen
// through startGame() and hands over an active desk. Tests act through the helpers on real
// widgets, then compare what the widgets show with what rules() and the game state hold.
struct DeskWindow : ::testing::Test {
  // Mutable because the const helpers, desk() and everything built on it, reach the window through
  // app.platform().
  mutable App app{nullptr};
  std::vector<Box> boxes;
  // Answers for yes/no questions, used from the front. An empty queue means Yes, so a test queues
  // answers only up to its last No.
  std::deque<BoxAnswer> answers;

  void SetUp() override {
    // The handler is set before the game starts, so a box shown at any later point is recorded and
    // answered at once, with no one there to press a button.
    app.platform().setBoxHandler(
        [this](const std::string& text, BoxStyle style, const std::string& title) {
          boxes.push_back({text, style, title});
          // Other box styles return before the queue is touched, so a plain notice never uses up
          // an answer meant for a question.
          if (style != BoxStyle::YesNoQuestion) return BoxAnswer::Ok;
          if (answers.empty()) return BoxAnswer::Yes;
          const BoxAnswer a = answers.front();
          answers.pop_front();
          return a;
        });
    app.game().start();
    app.platform().screens().dispatch([this] { app.game().title.startGame(); });
    flushDeletes();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so tests can start using
    // desk() without checking it first.
    ASSERT_NE(desk(), nullptr);
    desk()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(desk()));
  }
  static void flushDeletes() {
    // Qt holds back deleteLater() until control returns to an event loop, which a test body does
    // not do by itself. Sending the DeferredDelete events by hand, for all receivers, destroys
    // closed windows now, so that later lookups don't meet them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Looked up afresh on each call, because the window can be replaced, as a pass does, or be gone,
  // as after the race opens. Don't keep the pointer across a step that may close the desk.
  ScreenWindow* desk() const { return app.platform().view(Screen::Desk); }
  DeskRules& rules() { return app.game().desk; }
  template <typename T>
  T* find(const QString& name) const {
    // The search covers all descendants, so boxes inside frames and panels are found by name
    // alone. A missing widget is a non-fatal failure and null is returned, so a loop over many
    // names can report each missing one and go on.
    T* w = desk()->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  QLineEdit* edit(const char* name) const { return find<QLineEdit>(QLatin1String(name)); }
  // isVisible() also needs every ancestor to be shown: a button inside a closed panel, or anything
  // on a hidden desk, counts as not shown.
  bool shown(const char* name) const { return find<QWidget>(QLatin1String(name))->isVisible(); }
  void click(const char* name) {
    QTest::mouseClick(find<QPushButton>(QLatin1String(name)), Qt::LeftButton);
  }
  void type(const char* box, const QString& text) {
    QLineEdit* e = edit(box);
    e->setFocus();
    // With the old text selected, the first typed character replaces it, so the box ends up
    // holding just the new text. The keys go in one by one, as from a keyboard.
    e->selectAll();
    QTest::keyClicks(e, text);
  }
  // Chooses a menu command the way a mouse does, on the bar itself.
  void menu(const char* name) {
    auto* bar = desk()->findChild<QMenuBar*>();
    QAction* action = find<QAction>(QLatin1String(name));
    // The commands are actions on the bar, not widgets, so the click is aimed at the middle of the
    // action's rectangle in the bar's own coordinates. Going through the bar rather than
    // triggering the action lets a disabled desk refuse the click, which the options test relies
    // on.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
    flushDeletes();
  }
  // Gives the screens one tick by hand. Com3 follows the panels on a tick, not on the click, so a
  // test that needs its new state calls this first.
  void pulse() { app.platform().screens().pulse(); }
};

// Left, top, width and height in the layout's own units; twRect turns them into the rectangle that
// is compared with geometry(). The window size and Line1 are given directly in pixels instead.
QRect tw(int l, int t, int w, int h) {
  return twRect(l, t, w, h);
}
}  // namespace

TEST_F(DeskWindow, LayoutAsDesigned) {
  EXPECT_EQ(desk()->windowTitle(), QString::fromUtf8("メインメニュー と 掛け金設定"));
  EXPECT_FALSE(desk()->windowFlags() & Qt::WindowCloseButtonHint);
  auto* bar = desk()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  // The 380 pixels are the content alone; the menu bar's height, which depends on the style and
  // font, is added on top.
  EXPECT_EQ(desk()->size(), QSize(546, 380 + bar->height()));
  // QRect::bottom() is top + height - 1, the last row inside the bar, so the content must begin
  // one pixel further down.
  EXPECT_EQ(bar->geometry().bottom() + 1, find<QWidget>("Text1")->parentWidget()->y());

  // geometry() is relative to the parent widget. That is why Command1 and Command2 share one
  // rectangle: each is placed within its own panel.
  const struct {
    const char* name;
    QRect geometry;
  } controls[] = {
      {"Text1", tw(0, 240, 3735, 420)},          {"Frame1(0)", tw(120, 840, 3615, 1095)},
      {"Frame1(3)", tw(120, 4440, 3615, 1095)},  {"Frame1(4)", tw(3960, 120, 3615, 1095)},
      {"Frame1(5)", tw(3960, 1320, 3615, 1095)}, {"Label1(5)", tw(120, 0, 735, 255)},
      {"Image1(2)", tw(120, 240, 735, 735)},     {"Text2(8)", tw(960, 240, 2535, 285)},
      {"Text2(7)", tw(960, 720, 2535, 285)},     {"Com1", tw(3960, 2520, 1095, 495)},
      {"Com2", tw(5160, 2520, 1095, 495)},       {"Com3", tw(6360, 2520, 1215, 495)},
      {"Image2", tw(3960, 3000, 3615, 2655)},    {"Tan(0)", tw(3960, 3360, 3855, 975)},
      {"Tan(1)", tw(3960, 4560, 3855, 1095)},    {"Command1", tw(2640, 0, 975, 375)},
      {"Text3(0)", tw(120, 240, 2295, 330)},     {"Text5", tw(2640, 480, 855, 420)},
      {"Command2", tw(2640, 0, 975, 375)},       {"Text3(1)", tw(120, 240, 2295, 330)},
      {"Text4(0)", tw(1440, 600, 735, 375)},     {"Text4(1)", tw(2880, 600, 735, 375)},
      {"Label4(1)", tw(120, 0, 1695, 255)},
  };
  for (const auto& c : controls) {
    QWidget* w = find<QWidget>(QLatin1String(c.name));
    // find() has already recorded the failure for a missing control; the check lets the loop go on
    // to the remaining ones.
    if (w) {
      EXPECT_EQ(w->geometry(), c.geometry) << c.name;
    }
  }
  QWidget* line = find<QWidget>("Line1");
  EXPECT_EQ(line->geometry(), QRect(152, 56, 32, 1));
  EXPECT_EQ(line->parentWidget()->objectName(), "Tan(1)");

  // Text2 has the name above the odds in every frame, and no elements 0, 3, 6, ...
  const GameState& state = app.game().state;
  for (int element = 0; element < 18; ++element) {
    auto* box = desk()->findChild<QLineEdit*>(QStringLiteral("Text2(%1)").arg(element));
    if (element % 3 == 0) {
      EXPECT_EQ(box, nullptr) << element;
      continue;
    }
    ASSERT_NE(box, nullptr) << element;
    // Element 3k + 1 shows the odds of slot k and 3k + 2 its name. Element 16 gives k = 5 with
    // remainder 1: the odds in Frame1(5).
    const int k = element / 3;
    EXPECT_EQ(box->parentWidget()->objectName(), QStringLiteral("Frame1(%1)").arg(k));
    EXPECT_FALSE(box->isEnabled());
    // The roster is drawn at random here, so the expected texts come from the live state. Odds are
    // stored in thousandths and pass through oddsText: 12500 is shown as 12.5.
    const std::string expected =
        element % 3 == 2 ? state.racerNames[k] : oddsText(state.racerOdds[k]);
    EXPECT_EQ(box->text().toStdString(), expected) << element;
  }
  auto* purse = find<QPlainTextEdit>("Text1");
  EXPECT_EQ(purse->toPlainText(), QString::fromUtf8("持ち金－10000"));
  EXPECT_FALSE(purse->isEnabled());
  // The reader's stop for it says the purse, takes no click and draws nothing.
  auto* purseStop = find<QWidget>("Text1Said");
  EXPECT_EQ(purseStop->accessibleName(), QString::fromUtf8("持ち金 10000円"));
  // TabFocus lets the Tab key reach the stop while a mouse click gives it no focus.
  EXPECT_EQ(purseStop->focusPolicy(), Qt::TabFocus);
  // The desk is captured with the stop shown and again with it hidden; equal images prove that it
  // paints nothing. It is shown again for the checks that follow.
  const QImage with = desk()->grab().toImage();
  purseStop->hide();
  EXPECT_EQ(desk()->grab().toImage(), with);
  purseStop->show();

  // Fonts in points at 96 dpi: 11.25 -> 15 px, 14.25 -> 19 px, 9.75 -> 13 px, 12 -> 16 px.
  EXPECT_EQ(find<QWidget>("Com1")->font().pixelSize(), 15);
  EXPECT_FALSE(find<QWidget>("Com1")->font().bold());
  // pixelSize() returns -1 for a font set in points, so these checks also require sizes set in
  // pixels, which don't change with the screen's dpi.
  EXPECT_EQ(find<QWidget>("Text5")->font().pixelSize(), 19);
  EXPECT_TRUE(find<QWidget>("Text5")->font().bold());
  EXPECT_EQ(find<QWidget>("Text2(1)")->font().pixelSize(), 13);
  EXPECT_TRUE(find<QWidget>("Label1(0)")->font().italic());
  EXPECT_EQ(find<QWidget>("Label3(0)")->font().pixelSize(), 16);
  EXPECT_EQ(purse->font().pixelSize(), 19);

  EXPECT_FALSE(shown("Tan(0)"));
  EXPECT_FALSE(shown("Tan(1)"));
  EXPECT_EQ(desk()->focusWidget(), find<QWidget>("Com1"));
}

TEST_F(DeskWindow, MenuBarHoldsFiveCommandsWithoutDropDowns) {
  auto* bar = desk()->findChild<QMenuBar*>();
  QStringList captions, names;
  for (QAction* a : bar->actions()) {
    captions << a->text();
    names << a->objectName();
    // An action without a menu acts on the click itself, which is what the menu() helper counts
    // on.
    EXPECT_EQ(a->menu(), nullptr);
  }
  EXPECT_EQ(captions, QString::fromUtf8("やり直し,やめる,ヘルプ,見送り,おぷしょん").split(','));
  EXPECT_EQ(names, QStringList({"m11", "m12", "m13", "m14", "op"}));
}

// The purse and the brackets are stops of their own, so a reader hears the purse in one Tab
// from the last button, and the roster bracket by bracket.
TEST_F(DeskWindow, TabOrderSkipsWhatIsHiddenOrDisabled) {
  // Starts at the widget that has the focus, notes its name, sends it a Tab and reads the focus
  // again, so the list is the path a player would really take.
  auto order = [this] {
    QStringList names;
    QWidget* w = desk()->focusWidget();
    // Twelve entries cover the longest round: with the second panel open there are 4 + 7 = 11
    // stops, and the twelfth shows the return to the first. The other rounds have 3 + 7 = 10
    // stops, so 11 entries are compared.
    for (int i = 0; i < 12; ++i) {
      names << w->objectName();
      QTest::keyClick(w, Qt::Key_Tab);
      w = desk()->focusWidget();
    }
    return names;
  };
  const QStringList roster{"Text1Said", "Frame1(0)", "Frame1(1)", "Frame1(2)",
                           "Frame1(3)", "Frame1(4)", "Frame1(5)"};
  EXPECT_EQ(order().mid(0, 11),
            QStringList({"Com1", "Com2", "Com3"}) + roster + QStringList{"Com1"});
  click("Com1");
  // Without this tick Com3 would still be visible after the click and would turn up in the order.
  pulse();
  edit("Text3(0)")->setFocus();
  EXPECT_EQ(order().mid(0, 11),
            QStringList({"Text3(0)", "Command1", "Text5"}) + roster + QStringList{"Text3(0)"});
  // The bet has to be a valid one: a refused bet leaves the panel open and Com2 hidden, and the
  // second half of the test could not begin.
  type("Text3(0)", "1");
  type("Text5", "1");
  click("Command1");
  click("Com2");
  pulse();
  edit("Text3(1)")->setFocus();
  EXPECT_EQ(order().mid(0, 12), QStringList({"Text3(1)", "Text4(0)", "Text4(1)", "Command2"}) +
                                    roster + QStringList{"Text3(1)"});
}

TEST_F(DeskWindow, PanelsOpenAndCloseWithTheirButtonsAndWatchFollowsOnTheNextTick) {
  click("Com1");
  EXPECT_TRUE(shown("Tan(0)"));
  EXPECT_FALSE(shown("Com1") || shown("Com2"));
  EXPECT_TRUE(shown("Com3"));
  pulse();
  EXPECT_FALSE(shown("Com3"));
  EXPECT_EQ(desk()->focusWidget(), edit("Text3(0)"));

  // The stake reads as 12, its leading number, which the purse of 10000 covers. The refusal
  // therefore comes from bracket 0, and changing the bracket alone to 6 is enough for the bet to
  // pass.
  type("Text3(0)", "12abc");
  type("Text5", "0");
  click("Command1");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "単勝の賭け金と番号を決めてください");
  EXPECT_EQ(boxes[0].title, "えら－");
  EXPECT_TRUE(shown("Tan(0)"));
  EXPECT_EQ(edit("Text3(0)")->text(), "12abc");
  EXPECT_EQ(edit("Text5")->text(), "0");

  type("Text5", "6");
  click("Command1");
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(desk()->focusWidget(), find<QWidget>("Com1"))
      << desk()->focusWidget()->objectName().toStdString();  // the panel's button is gone
  EXPECT_FALSE(shown("Tan(0)"));
  EXPECT_TRUE(shown("Com1") && shown("Com2"));
  EXPECT_FALSE(shown("Com3"));
  pulse();
  EXPECT_TRUE(shown("Com3"));
  // The rules keep the stake as typed, not the 12 read from it, so the panel can show the same
  // text when it opens again.
  EXPECT_EQ(rules().text3[0], "12abc");
  EXPECT_EQ(rules().text5, "6");

  click("Com2");
  EXPECT_TRUE(shown("Tan(1)"));
  EXPECT_FALSE(shown("Tan(0)"));
  type("Text3(1)", "100");
  // The same bracket in both boxes is a valid pair.
  type("Text4(0)", "4");
  type("Text4(1)", "4");
  click("Command2");
  EXPECT_FALSE(shown("Tan(1)"));
  click("Com1");  // the win panel shows the bet it accepted
  EXPECT_EQ(edit("Text3(0)")->text(), "12abc");
}

TEST_F(DeskWindow, ATickWhileTypingLeavesTheTextAndTheCursorAlone) {
  click("Com1");
  type("Text3(0)", "123");
  QLineEdit* stake = edit("Text3(0)");
  // The cursor is put after the 1, so the 9 must give 1923. If a tick wrote the text back with
  // setText(), the cursor would jump to the end and the result would be 1239.
  stake->setCursorPosition(1);
  pulse();
  pulse();
  QTest::keyClicks(stake, "9");
  EXPECT_EQ(stake->text(), "1923");
  EXPECT_EQ(rules().text3[0], "1923");
}

TEST_F(DeskWindow, BetBoxesTakeAnyTextAndTheOkDecidesOnItsLeadingNumber) {
  // 1 << 20 is 1,048,576 characters, far more than the 32767 a QLineEdit accepts by default.
  const QString megabyte(1 << 20, QLatin1Char('7'));
  const struct {
    QString stake;
    bool accepted;
  } cases[] = {
      {megabyte, false},                     // far above any purse
      {QStringLiteral("1e400"), false},      // too large for a double
      {QString::fromUtf8("５００"), false},  // full-width digits are no number
      {QStringLiteral("   -20"), false},
      {QStringLiteral("  +2e3 yen"), true},
      {QStringLiteral("0.") + megabyte, true},  // a long fraction below 1
  };
  click("Com1");
  // Bracket 2 is typed once and stays in its box through refusals and reopenings, so the stake
  // alone decides each case.
  type("Text5", "2");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stake.left(12).toStdString());
    QLineEdit* stake = edit("Text3(0)");
    stake->setFocus();
    stake->selectAll();
    // The stake is pasted rather than typed: a million separate key events would be slow, and
    // pasting is how a player would enter such a text.
    QApplication::clipboard()->setText(c.stake);
    QTest::keyClick(stake, Qt::Key_V, Qt::ControlModifier);
    // Catches a length limit on the box that would cut the paste short and quietly turn the case
    // into a different one.
    ASSERT_EQ(stake->text().size(), c.stake.size());
    // The rules hold UTF-8, so the size is counted in bytes: the three full-width digits take
    // nine.
    EXPECT_EQ(rules().text3[0].size(), c.stake.toStdString().size());
    boxes.clear();
    click("Command1");
    EXPECT_EQ(shown("Tan(0)"), !c.accepted);
    EXPECT_EQ(boxes.size(), c.accepted ? 0u : 1u);
    // An accepted bet has closed the panel, so it is opened again for the next case; after a
    // refusal it is still open. The stake 2e3 reads as 2000, within the purse of 10000.
    if (c.accepted) click("Com1");
  }
}

TEST_F(DeskWindow, WatchThatPassesClosesTheDeskAndOpensTheRace) {
  click("Com3");
  // click() does not flush deferred deletes as menu() does, so it is done here before the desk is
  // expected to be gone.
  flushDeletes();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(desk(), nullptr);
  ASSERT_NE(app.platform().view(Screen::Race), nullptr);
  EXPECT_TRUE(app.platform().view(Screen::Race)->isVisible());
}

// Each stake of 6000 fits the purse of 10000, so both panels accept it. Their sum of 12000 does
// not, and that comes to light when Com3 is pressed.
TEST_F(DeskWindow, WatchThatFailsShowsTheTotalAndKeepsTheDesk) {
  click("Com1");
  type("Text3(0)", "6000");
  type("Text5", "2");
  click("Command1");
  click("Com2");
  type("Text3(1)", "6000");
  type("Text4(0)", "1");
  type("Text4(1)", "3");
  click("Command2");
  // Com3 went away with the panels and returns on the tick after the last one closes; without the
  // tick there would be no button to press.
  pulse();
  click("Com3");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("賭け金TOTAL12000￥"), std::string::npos);
  EXPECT_TRUE(desk()->isVisible());
  EXPECT_EQ(app.platform().view(Screen::Race), nullptr);
}

TEST_F(DeskWindow, PassFromTheMenuWithAPanelOpenGivesAFreshDesk) {
  click("Com1");
  type("Text3(0)", "500");
  // Kept just to compare addresses. The pass may have destroyed this window by then, so the
  // pointer must not be followed.
  ScreenWindow* before = desk();
  menu("m14");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "この試合は見送りました");
  ASSERT_NE(desk(), nullptr);
  EXPECT_NE(desk(), before);
  EXPECT_TRUE(desk()->isVisible());
  EXPECT_FALSE(shown("Tan(0)"));
  EXPECT_TRUE(shown("Com1") && shown("Com3"));
  EXPECT_EQ(edit("Text3(0)")->text(), "");
  EXPECT_EQ(desk()->focusWidget(), find<QWidget>("Com1"));
}

TEST_F(DeskWindow, RestartFromTheMenuLeavesAHiddenDeskBehindTheTitle) {
  // This No goes to the first question of the first restart. The second restart finds the queue
  // empty and gets Yes. Each choice adds two boxes, so the counts go from 2 to 4 and the last text
  // is boxes[3].
  answers.push_back(BoxAnswer::No);
  menu("m11");
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(desk()->isVisible());
  menu("m11");
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[3].text, "タイトルに戻ります！！");
  ASSERT_NE(app.platform().view(Screen::Title), nullptr);
  EXPECT_TRUE(app.platform().view(Screen::Title)->isVisible());
  // After a restart the desk's window still exists, merely hidden, unlike after the race opens.
  // Its boxes can therefore still be read, and they must hold the purse and the roster.
  ASSERT_NE(desk(), nullptr);
  EXPECT_FALSE(desk()->isVisible());
  EXPECT_EQ(find<QPlainTextEdit>("Text1")->toPlainText(), QString::fromUtf8("持ち金－10000"));
  EXPECT_EQ(edit("Text2(2)")->text().toStdString(), app.game().state.racerNames[0]);
}

TEST_F(DeskWindow, HelpChosenTwiceLeavesOneHelpWindowAndAUsableDesk) {
  menu("m13");
  ScreenWindow* help = app.platform().view(Screen::Help);
  ASSERT_NE(help, nullptr);
  menu("m13");
  EXPECT_EQ(app.platform().view(Screen::Help), help);
  // Counts visible top-level windows by title, each match adding 1. The pointer check above could
  // not notice a second help window that the platform does not know about.
  int helpWindows = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    helpWindows += w->isVisible() && w->windowTitle() == QString::fromUtf8("ヘルプ！！");
  EXPECT_EQ(helpWindows, 1);
  EXPECT_TRUE(desk()->isEnabled());
  click("Com1");
  EXPECT_TRUE(shown("Tan(0)"));
}

TEST_F(DeskWindow, WhileOptionsAreOpenTheDeskTakesNoClicksKeysOrMenu) {
  menu("op");
  ASSERT_NE(app.platform().view(Screen::Options), nullptr);
  EXPECT_TRUE(app.platform().view(Screen::Options)->isVisible());
  // Disabling the window disables the widgets in it too, and Qt then drops their mouse and key
  // input. The three attempts below try a click, a key and the menu bar in turn.
  EXPECT_FALSE(desk()->isEnabled());
  click("Com1");
  QTest::keyClick(find<QWidget>("Com1"), Qt::Key_Space);
  menu("m14");
  // Had Com1 taken the click or the key, its panel would be open; had the pass command run, it
  // would have shown its box. Both traces must be absent.
  EXPECT_FALSE(rules().tanVisible[0]);
  EXPECT_TRUE(boxes.empty());
  // The options screen enables the desk when it closes; the desk is usable again.
  app.platform().screens().dispatch(
      [this] { app.platform().setScreenEnabled(Screen::Desk, true); });
  click("Com1");
  EXPECT_TRUE(rules().tanVisible[0]);
}

// What a screen reader finds on the desk, and what it can do there: every box named by its
// panel's label, the brackets as one line each, text set through the tree counted as typed,
// and a hidden button that cannot be pressed.
class DeskAccessible : public DeskWindow {
 protected:
  // Returns the object a screen reader would be given for the control. Qt keeps these interfaces
  // in its own cache, so the caller must not delete them.
  QAccessibleInterface* node(const char* name) const {
    return QAccessible::queryAccessibleInterface(find<QWidget>(QLatin1String(name)));
  }
  QString nameOf(const char* name) const { return node(name)->text(QAccessible::Name); }
};

TEST_F(DeskAccessible, BoxesAndBracketsAreNamedAsTheyRead) {
  const std::pair<const char*, const char*> names[] = {
      {"Text1", "持ち金"},
      {"Text3(0)", "掛け金-単勝"},
      {"Text5", "単勝 賭ける枠"},
      {"Text3(1)", "掛け金-連勝"},
      {"Text4(0)", "連勝 賭ける枠 1"},
      {"Text4(1)", "連勝 賭ける枠 2"},
      {"Tan(0)", "単勝"},
      {"Tan(1)", "連勝"},
      {"Com3", "観戦"},
      {"Text2(2)", "1枠 名前"},
      {"Text2(16)", "6枠 オッズ"},
      {"Image2", "ペルキナの絵"},
  };
  for (const auto& [control, expected] : names) {
    EXPECT_EQ(nameOf(control), QString::fromUtf8(expected)) << control;
  }
  for (int k = 0; k < 6; ++k) {
    const std::string frame = "Frame1(" + std::to_string(k) + ")";
    // For slot 0 holding 田中  一郎 with odds 9000, the line is 1枠 田中 一郎 オッズ 9. simplified() reduces
    // the two spaces between the names to one. The name and the odds go in through a single arg()
    // call, so a percent sign in one could not be taken for a place to fill.
    const QString expected =
        QStringLiteral("%1枠 %2 オッズ %3")
            .arg(k + 1)
            .arg(QString::fromStdString(app.game().state.racerNames[k]).simplified(),
                 QString::fromStdString(oddsText(app.game().state.racerOdds[k])));
    EXPECT_EQ(nameOf(frame.c_str()), expected);
    EXPECT_EQ(node(frame.c_str())->role(), QAccessible::Grouping);
    // One object with its parts out of the tree: flat review cannot split it by rows.
    EXPECT_EQ(node(frame.c_str())->childCount(), 0) << frame;
  }
  // The locked purse box is for the eye; its stop says the purse, so flat review reads it once.
  EXPECT_TRUE(node("Text1")->state().invisible);
  EXPECT_EQ(node("Text1")->childCount(), 0);
  EXPECT_FALSE(node("Text1Said")->state().invisible);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(desk())->role(), QAccessible::Window);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(desk())->text(QAccessible::Name),
            desk()->windowTitle());
}

TEST_F(DeskAccessible, TextSetThroughTheTreeCountsAsTyped) {
  click("Com1");
  pulse();
  // Two different routes are used on purpose: an insertion at offset 0 of the empty box, and a
  // whole value set on the other. If either failed to reach the rules, Command1 would refuse the
  // bet and show a box.
  node("Text3(0)")->editableTextInterface()->replaceText(0, 0, QStringLiteral("1000"));
  node("Text5")->setText(QAccessible::Value, QStringLiteral("3"));
  click("Command1");
  // GoogleTest evaluates the streamed message only when the check fails, that is, when there is a
  // box, so front() is not called on an empty vector.
  EXPECT_TRUE(boxes.empty()) << boxes.front().text;
  EXPECT_FALSE(rules().tanVisible[0]);
  EXPECT_EQ(rules().text3[0], "1000");
  EXPECT_EQ(rules().text5, "3");
}

// A reader coming back to a box reads its line from the text's attribute runs: each run must
// cover the characters it starts at, or the line ends early ("100" for 1000 with Qt's own).
TEST_F(DeskAccessible, ABoxReadsAsOneRunOfItsWholeText) {
  click("Com1");
  pulse();
  type("Text3(0)", QStringLiteral("20000"));
  edit("Text3(0)")->selectAll();
  QAccessibleTextInterface* text = node("Text3(0)")->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(node("Text3(0)")->role(), QAccessible::EditableText);
  EXPECT_TRUE(node("Text3(0)")->state().editable);
  ASSERT_EQ(text->characterCount(), 5);
  // Whatever offset is asked for, the run must be 0 to 5. The end is exclusive, so that is all
  // five characters of 20000.
  for (int offset = 0; offset < 5; ++offset) {
    int start = -1, end = -1;
    text->attributes(offset, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 5)) << offset;
  }
  int start = -1, end = -1;
  EXPECT_EQ(text->textAtOffset(4, QAccessible::LineBoundary, &start, &end), "20000");
  ASSERT_EQ(text->selectionCount(), 1);
  text->selection(0, &start, &end);
  EXPECT_EQ(text->text(start, end), "20000");
  // The characters lie left to right inside the box, where they are drawn.
  const QRect box(edit("Text3(0)")->mapToGlobal(QPoint(0, 0)), edit("Text3(0)")->size());
  // Starts one pixel left of the box, so the first character may touch its edge; after that each
  // one must begin further right than the one before.
  int left = box.left() - 1;
  for (int offset = 0; offset < 5; ++offset) {
    const QRect r = text->characterRect(offset);
    EXPECT_TRUE(box.contains(r.center())) << offset;
    EXPECT_GT(r.left(), left) << offset;
    // The centre of a character's rectangle must lead back to the same offset, so the two lookups
    // agree on where the text lies. Both use screen coordinates, hence the mapping of the box to
    // global ones.
    EXPECT_EQ(text->offsetAtPoint(r.center()), offset) << offset;
    left = r.left();
  }
}

TEST_F(DeskAccessible, AHiddenButtonCannotBePressedThroughTheTree) {
  click("Com1");
  pulse();
  ASSERT_FALSE(shown("Com3"));
  // The interface must exist; otherwise the test could pass without a press ever being tried.
  QAccessibleActionInterface* press = node("Com3")->actionInterface();
  ASSERT_NE(press, nullptr);
  press->doAction(QAccessibleActionInterface::pressAction());
  // Checking at once would pass before the delayed click had a chance to act. With no bets placed
  // a working press of Com3 opens the race, so a desk still visible and no race loaded show that
  // it had no effect.
  QTest::qWait(300);  // the press is animated: its click comes later
  EXPECT_TRUE(app.platform().screens().visible(Screen::Desk));
  EXPECT_FALSE(app.platform().screens().loaded(Screen::Race));
}

// An accepted bet is said as a new notification in the window's status bar, which a screen
// reader speaks as it shows, and the focus stays where the player put it.
TEST_F(DeskAccessible, AnAcceptedBetIsSaidWithoutMovingTheFocus) {
  app.platform().speaker().setAlwaysSpeak(true);  // as when a screen reader listens
  desk()->activateWindow();
  click("Com1");
  pulse();
  type("Text3(0)", "1000");
  type("Text5", "3");
  auto* ok = desk()->findChild<QPushButton*>("Command1");
  // The focus is put on the button that is about to vanish, so a focus change is certain when the
  // panel closes, and the list shows where it went.
  ok->setFocus();
  std::vector<QWidget*> focused;
  // Declared after focused and so destroyed before it: no focus change during teardown can write
  // to a vector that is gone.
  QObject watch;  // the connection ends with the test
  QObject::connect(qApp, &QApplication::focusChanged, &watch,
                   [&](QWidget*, QWidget* now) { focused.push_back(now); });
  click("Command1");
  QWidget* bar = desk()->findChild<QWidget*>("StatusBar");
  // Polls for up to 40 x 50 ms, two seconds, since the line appears some time after the click. The
  // bar is looked up again in every round because it may not exist at first.
  for (int i = 0; i < 40 && !(bar && bar->findChild<QWidget*>("SpokenLine")); ++i) {
    QTest::qWait(50);
    bar = desk()->findChild<QWidget*>("StatusBar");
  }
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(bar)->role(), QAccessible::StatusBar);
  QList<QWidget*> lines = bar->findChildren<QWidget*>("SpokenLine");
  ASSERT_FALSE(lines.isEmpty());
  // Children are listed in the order they were added, so the last line is the newest one spoken.
  QWidget* line = lines.back();
  EXPECT_EQ(line->accessibleName(), QStringLiteral("単勝 3枠 1000円 受付"));
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->focusPolicy(), Qt::NoFocus);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  EXPECT_EQ(QAccessible::queryAccessibleInterface(line)->role(), QAccessible::Notification);
#endif
  EXPECT_EQ(app.platform().speaker().given().back(), QStringLiteral("単勝 3枠 1000円 受付"));
  // The bar lies at the window's foot, where flat review comes to it last, and draws nothing.
  EXPECT_EQ(bar->mapTo(desk(), QPoint(0, 0)).y(), desk()->height() - 1);
  const QImage with = desk()->grab().toImage();
  bar->hide();
  EXPECT_EQ(desk()->grab().toImage(), with);
  bar->show();
  // The panel closed and its button had the focus: Qt moves it on to the desk's first button,
  // the line nowhere.
  for (QWidget* w : focused) EXPECT_TRUE(w == nullptr || w->objectName() != "SpokenLine");
}
