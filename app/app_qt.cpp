// The game on Qt.
#include "app/app_qt.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLibrary>
#include <QPointer>
#include <QTimer>

#include "desk/desk_layout.h"
#include "desk/desk_window_qt.h"
#include "help/help_layout.h"
#include "help/help_window_qt.h"
#include "options/options_layout.h"
#include "options/options_window_qt.h"
#include "qt/fonts_qt.h"
#include "qt/pictures_qt.h"
#include "qt/style_qt.h"
#include "qt/windowhints_qt.h"
#include "race/race_layout.h"
#include "race/race_window_qt.h"
#include "results/results_layout.h"
#include "results/results_window_qt.h"
#include "title/title_layout.h"
#include "title/title_window_qt.h"

namespace {
// The menu bar's height at the game's size, with room to spare for a larger desktop font.
constexpr int kMenuBarHeight = 24;
}  // namespace

App::App(GameSound* sound) : sound_(sound) {
  platform_ = std::make_unique<QtPlatform>([this](Screen s) { return makeView(s); },
                                           [this] {
                                             if (sound_) sound_->beep();
                                           });
  if (sound_) player_.target = &sound_->player();
  game_ = std::make_unique<Game>(*platform_, player_);
  game_->addScreens(platform_->screens());
}

App::~App() {
  platform_.reset();  // windows first, while the rules they show still exist
  game_.reset();
}

void App::start() {
  // Every screen at its designed size, the desk with its menu bar, fits the monitor or the
  // whole game is drawn smaller.
  std::vector<QSize> sizes;
  for (const layout::Form* f : {&titleLayout(), &deskLayout(), &helpLayout(), &raceLayout(),
                                &resultsLayout(), &optionsLayout()}) {
    const bool menu = !f->menu.empty();
    sizes.emplace_back(f->clientWidth / kTwipsPerPixel,
                       f->clientHeight / kTwipsPerPixel + (menu ? kMenuBarHeight : 0));
  }
  platform_->fitGame(sizes);
  game_->start();
  platform_->startTimers();
}

namespace {
// Fires once, just after the first paint of a window has gone out: a paint event of the window
// or of any control in it marks it, and a zero timer runs after the paint and its flush. It
// watches the whole application, since an opaque client area leaves the window itself no paint.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget* window, std::function<void()> then)
      : QObject(qApp), window_(window), then_(std::move(then)) {
    qApp->installEventFilter(this);
  }
  void fire() {
    qApp->removeEventFilter(this);
    deleteLater();
    if (!then_) return;
    auto then = std::move(then_);
    then_ = nullptr;
    then();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && !queued_ && o->isWidgetType() &&
        static_cast<QWidget*>(o)->window() == window_) {
      queued_ = true;
      QTimer::singleShot(0, this, [this] { fire(); });
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;  // the title may close before it ever paints
  std::function<void()> then_;
  bool queued_ = false;
};
}  // namespace

void App::afterTitlePainted(std::function<void()> then) {
  QWidget* title = platform_->view(Screen::Title);
  if (!title) {
    QTimer::singleShot(0, std::move(then));
    return;
  }
  QPointer<FirstPaint> watch = new FirstPaint(title, std::move(then));
  // A title that never paints (an unmapped window, a closed one) must not keep the rest away.
  QTimer::singleShot(2000, watch, [watch] {
    if (watch) watch->fire();
  });
}

void App::attachSound(GameSound* sound) {
  sound_ = sound;
  player_.target = sound ? &sound->player() : nullptr;
}

ScreenWindow* App::makeView(Screen s) {
  ScreenTable& table = platform_->screens();
  switch (s) {
#define PERUKINA_MAKE_VIEW(type, folder) \
  case Screen::type:                     \
    return new type##Window(game_->folder, table);
    PERUKINA_SCREEN_LIST(PERUKINA_MAKE_VIEW)
#undef PERUKINA_MAKE_VIEW
  }
  return nullptr;
}

std::unique_ptr<GameSound> loadSoundModule() {
  // Never unloaded (a QLibrary leaves its library loaded when it goes): the engine's threads
  // and code live as long as the program.
  static QLibrary module(QCoreApplication::applicationDirPath() + "/perukina-sound");
  auto start = reinterpret_cast<StartSoundFn>(module.resolve(kStartSoundSymbol));
  if (!start) {
    qWarning("no sound: %s", qPrintable(module.errorString()));
    return nullptr;
  }
  return std::unique_ptr<GameSound>(start());
}

void setUpApplication() {
  installAccessibility();
  QApplication::setQuitOnLastWindowClosed(false);  // the game ends only through endProgram
  QGuiApplication::setApplicationDisplayName(QString());
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.perukina.Perukina"));
  QApplication::setWindowIcon(QIcon(picture(Pic::TitleIcon)));
  QApplication::setStyle(new GameStyle);  // the focus and the active menu command, visible
  ignoreAltTapsOfWindowManager();
  registerGameFonts();
  QApplication::setFont(gameFont(Face::Dialog, 9));
}
