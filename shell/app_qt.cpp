// The game on Qt.
#include "shell/app_qt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>

#include "desk/form2.h"
#include "extras/form3.h"
#include "extras/form6.h"
#include "race/form4.h"
#include "race/sound_qt.h"
#include "results/form5.h"
#include "shell/fonts_qt.h"
#include "shell/form1.h"
#include "shell/pictures_qt.h"
#include "shell/style_qt.h"

// Joins the rules to their Qt windows. The platform is made first, because the game is built on it
// and adds its screens to the platform's table; the platform gets makeView as its way to a window
// for a screen. start runs the game before the timers.
App::App(SoundEngine* sound) : sound_(sound) {
  // makeView reads game_, which is still null here, so no window may be asked for until game_ is
  // set below.
  platform_ = std::make_unique<QtPlatform>([this](Screen s) { return makeView(s); },
                                           [this] {
                                             if (sound_) sound_->beep();
                                           });
  MediaPlayer& player = sound_ ? sound_->player() : static_cast<MediaPlayer&>(silent_);
  game_ = std::make_unique<Game>(*platform_, player);
  game_->addScreens(platform_->screens());
}

// Left to themselves the members would go in reverse order of declaration, game_ before platform_,
// and windows would briefly hold references to dead rules.
App::~App() {
  platform_.reset();  // windows first, while the rules they show still exist
  game_.reset();
}

void App::start() {
  game_->start();
  platform_->startTimers();
}

FormView* App::makeView(Screen s) {
  ScreenTable& table = platform_->screens();
  switch (s) {
    case Screen::Form1:
      return new Form1(game_->form1, table);
    case Screen::Form2:
      return new Form2(game_->form2, table);
    case Screen::Form3:
      return new Form3(game_->form3, table);
    case Screen::Form4:
      return new Form4(game_->form4, table);
    case Screen::Form5:
      return new Form5(game_->form5, table);
    case Screen::Form6:
      return new Form6(game_->form6, table);
  }
  // Reached only by a value outside the six screens above.
  return nullptr;
}

void setUpApplication() {
  QApplication::setQuitOnLastWindowClosed(false);  // the game ends only through endProgram
  QGuiApplication::setApplicationDisplayName(QString());
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.perukina.Perukina"));
  QApplication::setWindowIcon(QIcon(picture(Pic::TitleIcon)));
  QApplication::setStyle(new GameStyle);  // the focus and the active menu command, visible
  registerGameFonts();
  QApplication::setFont(gameFont(Face::Dialog, 9));
}
