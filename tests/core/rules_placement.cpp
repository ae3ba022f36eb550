// Where a window opens on the monitor, and the scale at which the whole game fits.
#include <gtest/gtest.h>

#include <cmath>

#include "core/placement.h"

using namespace placement;

TEST(Place, DesignedPlaceWhenItFitsElseTheLeastMove) {
  // A monitor to the right of another, with a taskbar of 32 along its bottom; a frame of 1 at
  // the sides and bottom and 20 at the top.
  const Rect monitor{1920, 0, 1280, 720};
  const Rect available{1920, 0, 1280, 688};
  const Frame frame{1, 20, 1, 1};
  struct Case {
    Point designed;
    int width, height;
    Point expected;
  };
  const Case cases[] = {
      {{153, 142}, 546, 400, {2073, 142}},  // fits: exactly where designed
      {{153, 300}, 546, 400, {2073, 267}},  // past the taskbar: up just enough
      {{900, 142}, 546, 400, {2652, 142}},  // past the right edge: left just enough
      {{900, 300}, 546, 400, {2652, 267}},  // both at once
      {{-10, -5}, 546, 400, {1920, 0}},     // above and left of the monitor
      {{0, 0}, 1278, 667, {1920, 0}},       // exactly the area
      {{40, 10}, 1400, 800, {1920, 0}},     // larger than the area: its corner inside
      {{1200, 650}, 60, 20, {3120, 647}},   // near the corner: up only
  };
  for (const Case& c : cases) {
    const Point got = place(c.designed, c.width, c.height, monitor, available, frame);
    EXPECT_EQ(got, c.expected) << c.designed.x << "," << c.designed.y << " " << c.width << "x"
                               << c.height << " -> " << got.x << "," << got.y;
    if (c.width + 2 <= available.width && c.height + 21 <= available.height) {
      EXPECT_TRUE(available.contains({got.x, got.y, c.width + 2, c.height + 21}));
    }
  }
}

TEST(FitScale, OneFactorForTheLargestScreen) {
  // The screens' sizes in logical pixels (the desk with its menu bar is the largest).
  const std::vector<Size> screens{{461, 274}, {546, 400}, {451, 391}, {456, 395}, {329, 150}};
  const Frame frame{1, 20, 1, 1};
  struct Case {
    Rect available;
    double expected;
  };
  const Case cases[] = {
      {{0, 0, 960, 508}, 1.0},    // 1920x1080 at 2 with a taskbar: all fit
      {{0, 0, 683, 368}, 0.86},   // 1366x768 at 2: the desk's height decides
      {{0, 0, 500, 1000}, 0.91},  // a narrow one: the desk's width decides
      {{0, 0, 40, 30}, 0.25},     // nothing fits: the smallest the game is drawn
  };
  for (const Case& c : cases) {
    const double scale = fitScale(screens, c.available, frame);
    EXPECT_DOUBLE_EQ(scale, c.expected) << c.available.width << "x" << c.available.height;
    if (c.expected > 0.25) {
      for (const Size& s : screens) {
        EXPECT_LE(std::lround(s.width * scale) + 2, c.available.width);
        EXPECT_LE(std::lround(s.height * scale) + 21, c.available.height);
      }
    }
  }
}
