// The race track: a long strip of sky, clouds and rolling hills, the finish heap at its right end.
#include <cstdint>

#include "tools/assets/pictures_kit.h"
#include "tools/assets/pictures_set.h"

namespace pix {
namespace {

constexpr int kW = 1316, kH = 76;

// A fixed little generator, so the strip comes out the same on every run.
class Dice {
 public:
  explicit Dice(uint32_t seed) : s_(seed) {}
  double between(double lo, double hi) {
    s_ = s_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * double(s_ >> 8) / double(1u << 24);
  }

 private:
  uint32_t s_;
};

// A black outline two pixels wide across and one pixel deep: the race stretches the strip
// to half its width at the least, and a one-pixel line on a slope would break up.
void outlined(Canvas& c, const Mask& m, QRgb colour) {
  const Mask g = m.grown(true);
  c.fill((g | g.shifted(1, 0) | g.shifted(-1, 0)) - m, kBlack);
  c.fill(m, colour);
}

void cloud(Canvas& c, double x, double y, double size) {
  Mask m = c.ellipse(x, y, size * 1.1, size * 0.55) |
           c.ellipse(x - size * 0.7, y + size * 0.15, size * 0.7, size * 0.4) |
           c.ellipse(x + size * 0.75, y + size * 0.2, size * 0.65, size * 0.35) |
           c.ellipse(x - size * 0.2, y - size * 0.3, size * 0.55, size * 0.45);
  c.fill(m.rows(0, int(y + size * 0.45)), kWhite);
}

// One layer of hills: humps side by side whose tops lie between `top` and `top + rise`.
void hills(Canvas& c, Dice& dice, double top, double rise, double minWidth, double maxWidth,
           QRgb colour, int right) {
  double x = dice.between(-maxWidth, 0);
  while (x < right) {
    const double w = dice.between(minWidth, maxWidth);
    const double peak = top + dice.between(0, rise);
    const double depth = kH + 40 - peak;
    outlined(c, c.ellipse(x + w / 2, peak + depth, w / 2 + 6, depth).columns(0, right), colour);
    x += w * dice.between(0.55, 0.85);
  }
}

// A tilted block of the finish heap, given by its four corners.
void block(Canvas& c, std::initializer_list<QPointF> corners, QRgb colour) {
  outlined(c, c.polygon(corners), colour);
}

}  // namespace

QImage drawTrack() {
  Canvas c(kW, kH, kCyan);
  Dice dice(1998);
  for (double x = 40; x < kW - 60; x += dice.between(110, 190))
    cloud(c, x, dice.between(8, 17), dice.between(10, 17));

  // Back to front: pale far hills, bright middle ones, dark near ones.
  hills(c, dice, 26, 10, 90, 160, kSpringGreen, kW);
  hills(c, dice, 40, 8, 60, 110, kLime, kW);
  hills(c, dice, 54, 6, 40, 80, kGreen, kW);

  // The finish: a yellow spire rising behind a heap of grey and lavender blocks.
  outlined(c, c.polygon({{1214, 70}, {1260, 2}, {1306, 70}}), kYellow);
  c.line(1260, 4, 1274, 70, kBlack);
  c.line(1261, 4, 1275, 70, kBlack);
  block(c, {{1192, 76}, {1196, 52}, {1218, 48}, {1224, 76}}, kGrey);
  block(c, {{1214, 76}, {1210, 44}, {1236, 38}, {1244, 60}, {1240, 76}}, kLavender);
  block(c, {{1236, 76}, {1240, 50}, {1262, 46}, {1268, 76}}, kGrey);
  block(c, {{1258, 76}, {1256, 40}, {1282, 36}, {1290, 58}, {1284, 76}}, kLavender);
  block(c, {{1282, 76}, {1288, 48}, {1316, 44}, {1316, 76}}, kGrey);
  block(c, {{1220, 54}, {1226, 36}, {1246, 34}, {1250, 50}}, kGrey);
  block(c, {{1248, 48}, {1254, 32}, {1274, 34}, {1270, 48}}, kLavender);
  block(c, {{1268, 44}, {1278, 30}, {1296, 34}, {1292, 50}}, kGrey);
  block(c, {{1198, 56}, {1204, 42}, {1222, 44}, {1218, 58}}, kLavender);
  block(c, {{1294, 52}, {1300, 36}, {1316, 36}, {1316, 54}}, kLavender);
  return c.image();
}

}  // namespace pix
