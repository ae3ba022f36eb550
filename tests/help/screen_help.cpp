// The help screen's real window, offscreen: layout, focus, one window, the whole document.
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontInfo>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include "app/app_qt.h"
#include "qt/screen_window_qt.h"

namespace {

// Set PERUKINA_SHOT_DIR to keep a picture of each window the tests draw.
void keepShot(QWidget* w, const char* name) {
  // An unset variable reads as an empty array, so an ordinary run writes no files.
  const QByteArray dir = qgetenv("PERUKINA_SHOT_DIR");
  if (!dir.isEmpty()) w->grab().save(QString::fromLocal8Bit(dir) + "/" + name);
}

// Every test gets a new App, so no window or purse carries over. open() comes first: box() looks
// inside the current help window without a null check, and it is called again after each reopening
// because the text box belongs to that window.
struct HelpWindow : ::testing::Test {
  App app{nullptr};

  // As the desk's "ヘルプ" does it.
  ScreenWindow* open() {
    app.platform().screens().dispatch([&] { app.platform().showScreen(Screen::Help); });
    return app.platform().view(Screen::Help);
  }
  QTextEdit* box() {
    return app.platform().view(Screen::Help)->findChild<QTextEdit*>("RichTextBox1");
  }
  int helpWindows() {
    // Widgets released with deleteLater() stay in the top-level list until their deferred delete
    // is delivered, so those events are sent before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->windowTitle() == QString::fromUtf8("ヘルプ！！") && w->isVisible()) ++n;
    }
    return n;
  }
};

TEST_F(HelpWindow, LayoutFocusAndTheDocumentsFace) {
  ScreenWindow* help = open();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->windowTitle(), QString::fromUtf8("ヘルプ！！"));
  EXPECT_EQ(help->size(), QSize(451, 391));
  EXPECT_TRUE(help->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(help->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  auto* back = help->findChild<QPushButton*>("Command1");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->text(), QString::fromUtf8("戻ります"));
  EXPECT_EQ(back->geometry(), QRect(216, 344, 225, 33));
  ASSERT_NE(box(), nullptr);
  EXPECT_EQ(box()->geometry(), QRect(24, 8, 425, 321));
  help->activateWindow();
  // focusWidget() asks the window which child holds its focus, so this works offscreen, where the
  // window may never become the active one.
  EXPECT_EQ(help->focusWidget(), back);

  QTextDocument* doc = box()->document();
  ASSERT_EQ(doc->blockCount(), 82);
  EXPECT_EQ(doc->firstBlock().text(), QString::fromUtf8("－－－－ペルキナのヘルプ－－－－"));
  QTextCursor at(doc->findBlockByNumber(3));
  // charFormat() describes the character before the cursor, so the cursor first steps past one.
  at.movePosition(QTextCursor::NextCharacter);
  const QFont font = at.charFormat().font();
  EXPECT_EQ(font.families().value(0), QStringLiteral("M PLUS 2 Black"));
  EXPECT_EQ(font.pixelSize(), 16);  // 12 pt
  // The font's family list is only what was asked for; QFontInfo tells which face was really
  // found, and would show a substitute if the bundled one had not loaded.
  EXPECT_TRUE(QFontInfo(font).family().startsWith(QStringLiteral("M PLUS 2")))
      << QFontInfo(font).family().toStdString();

  const QImage shot = help->grab().toImage();
  // This point lies left of and above the text box, which starts at (24, 8), so it shows the
  // window's own background.
  EXPECT_EQ(shot.pixelColor(4, 4), QColor(0x00, 0xFF, 0xFF));
  keepShot(help, "help.png");
}

TEST_F(HelpWindow, OpeningTwiceLeavesOneWindow) {
  ScreenWindow* first = open();
  ScreenWindow* second = open();
  EXPECT_EQ(first, second);
  EXPECT_EQ(helpWindows(), 1);
}

TEST_F(HelpWindow, ScrollsToTheEndAndOpensAtTheTopEachTime) {
  open();
  QScrollBar* bar = box()->verticalScrollBar();
  EXPECT_EQ(bar->value(), 0);
  // The document must be taller than the box, or scrolling to the end would prove nothing.
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());

  // The last lines of the note are inside the view once it is scrolled to the end.
  QTextDocument* doc = box()->document();
  const QRectF last = doc->documentLayout()->blockBoundingRect(doc->findBlockByNumber(80));
  // Block positions are in document coordinates, and taking off the bar's value turns them into
  // view coordinates: a block at 1500 with the bar at 1200 stands 300 pixels down.
  const int top = static_cast<int>(last.top()) - bar->value();
  EXPECT_GE(top, 0);
  EXPECT_LE(top + static_cast<int>(last.height()), box()->viewport()->height());
  EXPECT_FALSE(doc->findBlockByNumber(80).text().isEmpty());
  keepShot(app.platform().view(Screen::Help), "help-end.png");

  QTest::mouseClick(app.platform().view(Screen::Help)->findChild<QPushButton*>("Command1"),
                    Qt::LeftButton);
  EXPECT_FALSE(app.platform().screens().loaded(Screen::Help));
  EXPECT_EQ(helpWindows(), 0);
  open();
  EXPECT_EQ(box()->verticalScrollBar()->value(), 0);
}

TEST_F(HelpWindow, CloseButtonClosesItAndChangesNothing) {
  app.game().state.purse = 4321;
  ScreenWindow* help = open();
  QCloseEvent close;
  // sendEvent() delivers the close at once, as the title bar's button would cause it, with no
  // window manager needed.
  QCoreApplication::sendEvent(help, &close);
  EXPECT_FALSE(app.platform().screens().loaded(Screen::Help));
  EXPECT_EQ(helpWindows(), 0);
  EXPECT_EQ(app.game().state.purse, 4321);
}

}  // namespace
