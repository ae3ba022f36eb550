// Which display server the game draws on.
#include "core/display.h"

#include <cstdlib>

std::string chooseQtPlatform(const DisplaySession& session) {
  if (!session.qtPlatform.empty()) return "";
  if (!session.waylandDisplay.empty() && !session.x11Display.empty()) return "xcb";
  return "";
}

void chooseDisplay() {
  auto env = [](const char* name) {
    // getenv gives null for an unset variable, which std::string cannot take, so unset and empty
    // read alike.
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  const std::string platform =
      chooseQtPlatform({env("QT_QPA_PLATFORM"), env("WAYLAND_DISPLAY"), env("DISPLAY")});
  // The 1 lets xcb replace a variable that is set but empty; a filled one never gets here.
  if (!platform.empty()) setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}
