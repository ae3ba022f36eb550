// Which of the desktop's display servers the game draws on.
#pragma once

#include <string>

// What the session offers, as its environment says.
struct DisplaySession {
  std::string qtPlatform;      // QT_QPA_PLATFORM: the player's own choice
  std::string waylandDisplay;  // WAYLAND_DISPLAY
  std::string x11Display;      // DISPLAY: an X server, XWayland on a Wayland desktop
};

// The Qt platform to ask for, or "" to leave Qt's own choice. The screens have designed
// positions and belong to one another, which only X11 lets a program keep, so a Wayland
// session that runs XWayland gets X11; the player's choice always wins, and a Wayland session
// without an X server runs natively.
std::string chooseQtPlatform(const DisplaySession& session);

// Reads the session from the environment and sets QT_QPA_PLATFORM to the choice; call it
// before the application object is made.
void chooseDisplay();
