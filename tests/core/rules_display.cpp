// The display server the game asks Qt for, in every kind of session.
#include <gtest/gtest.h>

#include "core/display.h"

TEST(ChooseQtPlatform, PrefersX11OnWaylandUnlessThePlayerChose) {
  struct Case {
    DisplaySession session;
    const char* expected;
  };
  const Case cases[] = {
      {{"", "wayland-0", ":0"}, "xcb"},      // Wayland with XWayland: X11
      {{"", "wayland-0", ""}, ""},           // Wayland alone: Qt's own choice, native
      {{"", "", ":0"}, ""},                  // an X11 desktop: Qt picks X11 anyway
      {{"", "", ""}, ""},                    // nothing: Qt says why it cannot start
      {{"wayland", "wayland-0", ":0"}, ""},  // the player's choice stands
      {{"offscreen", "wayland-0", ":0"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseQtPlatform(c.session), c.expected)
        << c.session.qtPlatform << "|" << c.session.waylandDisplay << "|" << c.session.x11Display;
  }
}
