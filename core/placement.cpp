// Where a screen's window opens and how large the game is drawn.
#include "core/placement.h"

#include <algorithm>
#include <cmath>

namespace placement {

namespace {
// The least move along one axis that puts [start, start + length) inside [low, high).
int clampInto(int start, int length, int low, int high) {
  if (length >= high - low) return low;
  return std::clamp(start, low, high - length);
}
}  // namespace

Point place(Point designed, int width, int height, const Rect& monitor, const Rect& available,
            const Frame& frame) {
  const int outerWidth = width + frame.left + frame.right;
  const int outerHeight = height + frame.top + frame.bottom;
  // Each axis moved the least on its own is the least move of the whole.
  return {clampInto(monitor.x + designed.x, outerWidth, available.x, available.right()),
          clampInto(monitor.y + designed.y, outerHeight, available.y, available.bottom())};
}

double fitScale(const std::vector<Size>& windows, const Rect& available, const Frame& frame) {
  double scale = 1.0;
  const double roomX = available.width - frame.left - frame.right;
  const double roomY = available.height - frame.top - frame.bottom;
  for (const Size& w : windows) {
    if (w.width > 0) scale = std::min(scale, roomX / w.width);
    if (w.height > 0) scale = std::min(scale, roomY / w.height);
  }
  // Nothing fits an area smaller than the frame; the smallest readable game is still drawn.
  return std::max(0.25, std::floor(scale * 100.0 + 1e-9) / 100.0);
}

}  // namespace placement
