// The services game code takes from the platform: screens, boxes, randomness, sound, the end.
#pragma once

#include <optional>
#include <string>

#include "core/screen_list.h"

#define PERUKINA_SCREEN_ENUM(type, folder) type,
enum class Screen { PERUKINA_SCREEN_LIST(PERUKINA_SCREEN_ENUM) };
#undef PERUKINA_SCREEN_ENUM
#define PERUKINA_SCREEN_ONE(type, folder) +1
inline constexpr int kScreenCount = 0 PERUKINA_SCREEN_LIST(PERUKINA_SCREEN_ONE);
#undef PERUKINA_SCREEN_ONE
#define PERUKINA_SCREEN_VALUE(type, folder) Screen::type,
inline constexpr Screen kAllScreens[] = {PERUKINA_SCREEN_LIST(PERUKINA_SCREEN_VALUE)};
#undef PERUKINA_SCREEN_VALUE
inline constexpr int screenIndex(Screen s) {
  return static_cast<int>(s);
}

// The three button-and-icon sets the game uses.
enum class BoxStyle { Ok, OkWarning, YesNoQuestion };
enum class BoxAnswer { Ok, Yes, No };

// A line for a screen reader. A passing line may give way to a newer one while the reader is
// still busy; a kept line (a finish, a payout) is always said.
enum class Speech { Passing, Kept };

// A box given no title bears this one.
inline constexpr const char* kProgramTitle = "ペルキナ";

class Platform {
 public:
  virtual ~Platform() = default;

  // Loads the screen if needed (its load handler has run on return), shows it, not modal.
  virtual void showScreen(Screen s) = 0;
  // Window and controls gone; the screen's own variables stay.
  virtual void unloadScreen(Screen s) = 0;
  // Runs the load handler if needed and leaves the window hidden.
  virtual void loadScreen(Screen s) = 0;
  // A disabled screen takes no input, its menu bar included.
  virtual void setScreenEnabled(Screen s, bool enabled) = 0;

  // Modal; returns the button pressed.
  virtual BoxAnswer messageBox(const std::string& text, BoxStyle style,
                               const std::optional<std::string>& title = std::nullopt) = 0;

  // Uniform in [0, 1), single precision.
  virtual float nextRandom() = 0;
  // Restarts the sequence from a seed taken from the clock.
  virtual void reseedRandom() = 0;
  // One short sound; returns at once.
  virtual void beep() = 0;
  // Every screen closes, no handler runs, the program ends.
  virtual void endProgram() = 0;
  // The folder that holds the program file.
  virtual std::string programFolder() = 0;
  // Says a line of the game's own words to a screen reader; a platform without one is silent.
  virtual void say(const std::string& /*line*/, Speech /*kind*/) {}
};
