// ペルキナ: a betting game of six racers.
#include <QApplication>

#include "race/sound_qt.h"
#include "shell/app_qt.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  setUpApplication();
  SoundEngine sound;
  sound.startLoading();  // the SoundFont loads off this thread; no race step waits for it
  App app(&sound);
  app.start();
  return application.exec();
}
