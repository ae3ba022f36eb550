// The game on Qt: the platform, the sound, and a window for every screen.
#pragma once

#include <functional>
#include <memory>

#include "app/game.h"
#include "core/game_sound.h"
#include "core/mediaplayer.h"
#include "qt/platform_qt.h"

class App {
 public:
  // With no sound engine the game is silent (tests) until one is attached.
  explicit App(GameSound* sound);
  ~App();

  Game& game() { return *game_; }
  QtPlatform& platform() { return *platform_; }
  // Shows the title screen and starts the timers.
  void start();
  // Runs `then` once, as soon as the title screen has painted for the first time (or after a
  // while if it never paints, as on a hidden display): what the title does not show waits.
  void afterTitlePainted(std::function<void()> then);
  // The music and the beep from now on; the engine outlives the game's windows.
  void attachSound(GameSound* sound);

 private:
  // The race's player: the sound engine's once attached, silent before.
  class LatePlayer : public MediaPlayer {
   public:
    MediaPlayer* target = nullptr;
    void setFileName(const std::string& path) override { to().setFileName(path); }
    void command(const std::string& name) override { to().command(name); }
    int mode() override { return to().mode(); }
    void close() override { to().close(); }

   private:
    MediaPlayer& to() { return target ? *target : silent_; }
    SilentPlayer silent_;
  };

  ScreenWindow* makeView(Screen s);

  GameSound* sound_;
  LatePlayer player_;
  std::unique_ptr<QtPlatform> platform_;
  std::unique_ptr<Game> game_;
};

// The sound module beside the program, loaded and started; none (a silent game) if it is missing.
std::unique_ptr<GameSound> loadSoundModule();

// Application-wide set-up that must come once, after QApplication: fonts, icon, desktop id.
void setUpApplication();
