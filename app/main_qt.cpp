// ペルキナ: a betting game of six racers.
#include <QApplication>
#include <memory>

#include "app/app_qt.h"
#include "core/display.h"

int main(int argc, char** argv) {
  chooseDisplay();
  keepAccessibilityBridge();
  QApplication application(argc, argv);
  setUpApplication();
  std::unique_ptr<GameSound> sound;  // made before the game, so it goes after the windows
  App app(nullptr);
  app.start();
  // The title has no sound: the engine and its libraries load once the title has painted, and
  // its SoundFont on a thread of its own, long before the first race needs them.
  app.afterTitlePainted([&sound, &app] {
    sound = loadSoundModule();
    app.attachSound(sound.get());
  });
  return application.exec();
}
