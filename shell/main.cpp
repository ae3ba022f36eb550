// ペルキナ: a betting game of six racers.
#include <QApplication>
#include <QTimer>

#include "race/sound_qt.h"
#include "shell/app_qt.h"
#include "shell/display.h"

int main(int argc, char** argv) {
  chooseDisplay();
  QApplication application(argc, argv);
  setUpApplication();
  SoundEngine sound;
  App app(&sound);
  app.start();
  // The SoundFont loads on a thread of its own; it starts once the title has had time to paint,
  // long before the first race needs it.
  QTimer::singleShot(250, [&sound] { sound.startLoading(); });
  return application.exec();
}
