// Memory over a long run, with the real windows offscreen: every screen loaded and closed
// many times, then many races in a row. Prints resident memory after the first and the last
// race; run it in the sanitizer build to have leaks reported.
//   growth [cycles, default 500] [races, default 200]
#include <unistd.h>
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_qt.h"

namespace {
long residentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  setUpApplication();
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 500;
  const int races = argc > 2 ? std::atoi(argv[2]) : 200;

  App app(nullptr);
  QtPlatform& platform = app.platform();
  platform.setBoxHandler(
      [](const std::string&, BoxStyle, const std::string&) { return BoxAnswer::Ok; });
  Game& game = app.game();
  ScreenTable& screens = platform.screens();
  game.start();
  screens.dispatch([&] { game.title.startGame(); });

  for (int i = 0; i < cycles; ++i) {
    for (Screen s : {Screen::Help, Screen::Options, Screen::Race, Screen::Results, Screen::Title}) {
      platform.showScreen(s);
      screens.pulse();
      platform.unloadScreen(s);
      settle();
    }
    platform.unloadScreen(Screen::Desk);
    platform.showScreen(Screen::Desk);
    settle();
  }

  long afterFirst = 0;
  for (int race = 0; race < races; ++race) {
    game.state.scrollRepeat = race % 51;
    game.desk.text3 = {"100", "100"};
    game.desk.text5 = std::to_string(race % 6 + 1);
    game.desk.text4 = {"1", "2"};
    if (game.state.purse < 200) game.desk.text3 = {"0", "0"};
    screens.dispatch([&] { game.desk.watchRace(); });
    settle();
    while (!screens.loaded(Screen::Results)) screens.pulse();
    settle();
    while (!game.results.comVisible) screens.pulse();
    screens.dispatch([&] { game.results.nextRace(); });
    settle();
    if (race == 0) afterFirst = residentKiB();
  }
  const long afterLast = residentKiB();
#if defined(__SANITIZE_ADDRESS__)
  const char* verdict = "; not judged here: the sanitizer holds freed memory back";
#else
  const char* verdict = "";
#endif
  std::printf(
      "growth: %d load/close cycles of every screen, %d races; resident %ld KiB after the "
      "first race, %ld KiB after the last (%+.1f %%)%s\n",
      cycles, races, afterFirst, afterLast, 100.0 * (afterLast - afterFirst) / afterFirst, verdict);
#if defined(__SANITIZE_ADDRESS__)
  return 0;  // the sanitizer keeps freed memory aside; here only its leak report counts
#else
  return afterLast > afterFirst * 1.05 ? 1 : 0;
#endif
}
