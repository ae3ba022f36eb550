// Where a screen's window opens and how large the game is drawn, from what the desktop offers:
// the monitor, its area left free by panels, and the frame the window manager puts round it.
#pragma once

#include <vector>

namespace placement {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool contains(const Rect& r) const {
    return r.x >= x && r.y >= y && r.right() <= right() && r.bottom() <= bottom();
  }
  bool operator==(const Rect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// The window manager's frame round a window's own area.
struct Frame {
  int left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

// Where the frame's top-left corner goes: the designed place (relative to the monitor's
// origin) when the framed window fits the available area there, else the nearest place that
// fits; a window larger than the area keeps its top-left corner inside it.
Point place(Point designed, int width, int height, const Rect& monitor, const Rect& available,
            const Frame& frame);

// The largest factor, at most 1, at which every one of these window sizes fits the available
// area with its frame; one factor for the whole game, so the screens keep their sizes to one
// another. Floored to a hundredth, so a window drawn at it never ends a pixel past the edge.
struct Size {
  int width = 0, height = 0;
};
double fitScale(const std::vector<Size>& windows, const Rect& available, const Frame& frame);

}  // namespace placement
