// The title screen's real window, offscreen.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "app/app_qt.h"
#include "qt/screen_window_qt.h"

namespace {
// Starts the whole application for each test and works the title window through its Qt widgets,
// then checks the game state and which screens remain. Buttons are found by their exact caption,
// full-width letters included, and a caption that matches nothing gives null.
QPushButton* button(ScreenWindow* view, const char* text) {
  for (QPushButton* b : view->findChildren<QPushButton*>())
    if (b->text() == QString::fromUtf8(text)) return b;
  return nullptr;
}
}  // namespace

TEST(TitleWindow, LayoutCaptionAndFocus) {
  App app(nullptr);
  app.game().start();
  ScreenWindow* title = app.platform().view(Screen::Title);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->windowTitle(), QString::fromUtf8("オープニング"));
  EXPECT_EQ(title->size(), QSize(461, 274));
  EXPECT_FALSE(title->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(title->windowFlags() & Qt::WindowMinimizeButtonHint);
  QStringList texts;
  for (QLabel* l : title->findChildren<QLabel*>()) texts << l->text();
  EXPECT_TRUE(texts.contains(QString::fromUtf8("ゾルベキアシリーズ　NO.2")));
  EXPECT_TRUE(texts.contains(QString::fromUtf8("Ｂｅｌｍｏｔｔｏ　１９９８")));
  QPushButton* play = button(title, "Ｐｌａｙ　Ｇａｍｅ");
  ASSERT_NE(play, nullptr);
  // The layout's units are 15 to a pixel: 2280, 1680, 2055 and 495 become 152, 112, 137 and 33.
  EXPECT_EQ(play->geometry(), QRect(152, 112, 137, 33));
  title->activateWindow();
  EXPECT_EQ(title->focusWidget(), play);
}

TEST(TitleWindow, IgnoresACloseRequest) {
  App app(nullptr);
  app.game().start();
  ScreenWindow* title = app.platform().view(Screen::Title);
  // A close event starts out accepted, so finding it not accepted afterwards shows that the window
  // refused it.
  QCloseEvent close;
  QCoreApplication::sendEvent(title, &close);
  EXPECT_FALSE(close.isAccepted());
  EXPECT_TRUE(app.platform().screens().visible(Screen::Title));
}

TEST(TitleWindow, PlayGameOpensTheDeskAndClosesTheTitle) {
  App app(nullptr);
  app.game().start();
  QTest::mouseClick(button(app.platform().view(Screen::Title), "Ｐｌａｙ　Ｇａｍｅ"),
                    Qt::LeftButton);
  EXPECT_EQ(app.game().state.purse, 10000);
  EXPECT_EQ(app.platform().view(Screen::Title), nullptr);
  ASSERT_NE(app.platform().view(Screen::Desk), nullptr);
  EXPECT_TRUE(app.platform().view(Screen::Desk)->isVisible());
}

TEST(TitleWindow, DecliningAtTheStartShowsTheWarning) {
  App app(nullptr);
  std::vector<std::string> titles;
  // Set before the click, since declining raises the box during that click and needs an answer at
  // once.
  app.platform().setBoxHandler([&](const std::string&, BoxStyle, const std::string& t) {
    titles.push_back(t);
    return BoxAnswer::Ok;
  });
  app.game().start();
  QTest::mouseClick(button(app.platform().view(Screen::Title), "したくない"), Qt::LeftButton);
  // No game has been started, so the purse is still 0 and declining gives exactly one warning
  // before the program ends.
  EXPECT_EQ(titles, std::vector<std::string>{"･･････････････"});
  EXPECT_TRUE(app.platform().screens().ended());
}
